#include "graphics/FontSubstitutes.h"

#include <algorithm>
#include <cctype>

namespace ui {

namespace {

bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

// The 8-point dialog font (MS Sans Serif at height -11) is 13 pixels from top to bottom and its
// 52 letters average 6 pixels; Liberation Sans at that height measures 13 and 6 in our text
// engine, DejaVu Sans 14 and 7. Liberation's three families keep the advance widths of Arial,
// Times New Roman and Courier New; DejaVu Sans follows Verdana's proportions, and its condensed
// cut those of Tahoma, the narrower sibling of Verdana.
const std::vector<FontSubstitute>& FontSubstitutes() {
  static const std::vector<FontSubstitute> table{
      {"MS Sans Serif", "Liberation Sans"},
      {"Microsoft Sans Serif", "Liberation Sans"},
      {"MS Shell Dlg", "Liberation Sans"},
      {"Arial", "Liberation Sans"},
      {"Tahoma", "DejaVu Sans Condensed"},
      {"MS Shell Dlg 2", "DejaVu Sans Condensed"},
      {"Verdana", "DejaVu Sans"},
      {"Times New Roman", "Liberation Serif"},
      {"MS Serif", "Liberation Serif"},
      {"Courier New", "Liberation Mono"},
      {"Courier", "Liberation Mono"},
  };
  return table;
}

std::string SubstituteFamily(std::string_view name) {
  for (const FontSubstitute& s : FontSubstitutes()) {
    if (SameName(name, s.windowsFamily)) return s.freeFamily;
  }
  return std::string(name);
}

}  // namespace ui
