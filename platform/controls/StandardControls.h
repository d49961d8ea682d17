#pragma once
// Makes the standard classes known to the form description reader.

namespace ui {

// Registers the form, panel and menu classes and every standard control, so that
// descriptions can name them.
void RegisterStandardControls();

}  // namespace ui
