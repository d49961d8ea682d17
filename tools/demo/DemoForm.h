#pragma once
// A form with every standard control on it, for looking at them (a screenshot under X11) and
// for a test that they all paint side by side.

#include "controls/Form.h"

namespace ui {

// Puts the controls on form (a fresh one); does not show it.
void BuildDemoForm(TForm* form);

}  // namespace ui
