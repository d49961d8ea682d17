#pragma once
// The Windows families that forms and rich text name, each with the free family of matching
// metrics that stands in for it. Texts were laid out for the Windows faces; a stand-in with
// other widths would clip them or leave gaps, so the choice is made here, by measure, and not
// left to whatever the system's font configuration falls back to.

#include <string>
#include <string_view>
#include <vector>

namespace ui {

struct FontSubstitute {
  const char* windowsFamily;
  const char* freeFamily;
};

// Every substitution the platform makes, in no particular order.
const std::vector<FontSubstitute>& FontSubstitutes();

// The family to ask the font configuration for when a font is named name: its stand-in when
// the name is one of the Windows families (compared without regard to case), else the name.
std::string SubstituteFamily(std::string_view name);

}  // namespace ui
