/*
 * Translates the program's own roles, states and relations into the numbers and names of AT-SPI2,
 * and works out which interfaces an object offers. Two switch tables hold number and name side by
 * side, and small functions pick one half of a row, so the two cannot drift apart. The functions
 * keep no state of their own.
 */
#include "accessibility/AtspiCodes.h"

namespace ui::atspi {

namespace {
struct RoleCode {
  uint32_t number;
  const char* name;
};

// There is no default label, so a compiler can warn when a new role lacks its row. Unknown, and a
// value outside the list, end in the last line.
RoleCode CodeOf(AccRole role) {
  switch (role) {
    case AccRole::Application: return {75, "application"};
    case AccRole::Frame: return {23, "frame"};
    case AccRole::Dialog: return {16, "dialog"};
    case AccRole::Panel: return {39, "panel"};
    case AccRole::Filler: return {20, "filler"};
    case AccRole::PushButton: return {43, "push button"};
    case AccRole::Label: return {29, "label"};
    case AccRole::CheckBox: return {7, "check box"};
    case AccRole::RadioButton: return {44, "radio button"};
    case AccRole::ComboBox: return {11, "combo box"};
    case AccRole::List: return {31, "list"};
    case AccRole::ListItem: return {32, "list item"};
    case AccRole::Text: return {61, "text"};
    case AccRole::MenuBar: return {34, "menu bar"};
    case AccRole::Menu: return {33, "menu"};
    case AccRole::MenuItem: return {35, "menu item"};
    case AccRole::CheckMenuItem: return {8, "check menu item"};
    case AccRole::Separator: return {50, "separator"};
    case AccRole::StatusBar: return {54, "status bar"};
    case AccRole::Image: return {27, "image"};
    case AccRole::ImageMap: return {100, "image map"};
    case AccRole::ScrollBar: return {48, "scroll bar"};
    case AccRole::Alert: return {2, "alert"};
    case AccRole::Unknown: break;
  }
  return {67, "unknown"};
}

struct StateCode {
  uint32_t number;
  const char* name;
};

StateCode CodeOf(AccState state) {
  switch (state) {
    case AccState::Active: return {1, "active"};
    case AccState::Checkable: return {41, "checkable"};
    case AccState::Checked: return {4, "checked"};
    case AccState::Collapsed: return {5, "collapsed"};
    case AccState::Editable: return {7, "editable"};
    case AccState::Enabled: return {8, "enabled"};
    case AccState::Expandable: return {9, "expandable"};
    case AccState::Expanded: return {10, "expanded"};
    case AccState::Focusable: return {11, "focusable"};
    case AccState::Focused: return {12, "focused"};
    case AccState::HasPopup: return {42, "has-popup"};
    case AccState::Modal: return {16, "modal"};
    case AccState::MultiLine: return {17, "multi-line"};
    case AccState::SingleLine: return {26, "single-line"};
    case AccState::ReadOnly: return {43, "read-only"};
    case AccState::Selectable: return {22, "selectable"};
    case AccState::Selected: return {23, "selected"};
    case AccState::Sensitive: return {24, "sensitive"};
    case AccState::Showing: return {25, "showing"};
    case AccState::Visible: return {30, "visible"};
  }
  // 0 is the protocol's invalid state. StateWords would set it as bit 0 of the first word, so a
  // new state needs its row above.
  return {0, "invalid"};
}
}  // namespace

uint32_t RoleNumber(AccRole role) { return CodeOf(role).number; }

bool IsWindowRole(AccRole role) {
  return role == AccRole::Frame || role == AccRole::Dialog || role == AccRole::Alert;
}
std::string RoleName(AccRole role) { return CodeOf(role).name; }
uint32_t StateNumber(AccState state) { return CodeOf(state).number; }
std::string StateName(AccState state) { return CodeOf(state).name; }

// State n goes to bit n % 32 of word n / 32: Focused (12) is bit 12 of the first word, ReadOnly
// (43) is bit 11 of the second.
std::array<uint32_t, 2> StateWords(AccStates states) {
  std::array<uint32_t, 2> words{0, 0};
  // Walks the program's own numbering up to Visible: a state declared after it would be left out
  // of the words.
  for (unsigned i = 0; i <= static_cast<unsigned>(AccState::Visible); ++i) {
    auto state = static_cast<AccState>(i);
    if (!states.Has(state)) continue;
    uint32_t n = StateNumber(state);
    words[n / 32] |= 1u << (n % 32);
  }
  return words;
}

uint32_t RelationNumber(AccRelationKind kind) {
  switch (kind) {
    case AccRelationKind::LabelFor: return 1;
    case AccRelationKind::LabelledBy: return 2;
    case AccRelationKind::MemberOf: return 5;
  }
  return 0;
}

// Both the GetInterfaces reply and the lookup made for incoming calls use this list, so the two
// agree.
std::vector<std::string> InterfacesOf(TAccessible& object) {
  std::vector<std::string> names{"org.a11y.atspi.Accessible"};
  // The root stands for the program and not for something on the screen, so it gets no Component
  // and stops here.
  if (object.AccRoleOf() == AccRole::Application) {
    names.push_back("org.a11y.atspi.Application");
    return names;
  }
  names.push_back("org.a11y.atspi.Component");
  if (!object.AccActions().empty()) names.push_back("org.a11y.atspi.Action");
  if (object.AccText() != nullptr) names.push_back("org.a11y.atspi.Text");
  // Tests the optional, not its length: a list with nothing selected still offers Selection.
  if (object.AccSelectedChildren()) names.push_back("org.a11y.atspi.Selection");
  return names;
}

}  // namespace ui::atspi
