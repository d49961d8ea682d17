// The program's windows as assistive technology sees them.

#include "controls/Application.h"

namespace ui {

// Drop-down menus and lists belong to the control that opened them, not to the program.
std::vector<TAccessible*> TApplication::AccChildren() const {
  std::vector<TAccessible*> windows;
  for (TCustomForm* form : screen_.forms_) {
    if (form->Visible() && form->SurfaceKindForForm() != SurfaceKind::Popup) {
      windows.push_back(form);
    }
  }
  return windows;
}

}  // namespace ui
