#pragma once
// Which of our surfaces has the keyboard, as the program sees it. The compositor gives the
// keyboard to top-levels and to grabbing popups only; a ring's popup, which never grabs, gets
// it from us: while the program has put its focus there, keys the compositor sends to its
// top-level go to the popup. A grabbing popup (a menu, a drop-down list) takes the keyboard
// without the program's focus moving, as an X drop-down does. Pure bookkeeping, so that it is
// tested without a compositor.

#include <map>
#include <vector>

#include "backend/Backend.h"

namespace ui::wl {

enum class Role { TopLevel, Popup, GrabbingPopup };

struct FocusReport {
  SurfaceId surface;
  bool focused;
  friend bool operator==(const FocusReport&, const FocusReport&) = default;
};
using FocusReports = std::vector<FocusReport>;

class KeyRouter {
 public:
  // top is the top-level a popup belongs to; 0 for a top-level.
  void Add(SurfaceId surface, Role role, SurfaceId top);
  void Remove(SurfaceId surface);
  FocusReports Shown(SurfaceId surface, bool shown);

  // The compositor moved its keyboard focus.
  FocusReports KeyboardEntered(SurfaceId surface);
  FocusReports KeyboardLeft(SurfaceId surface);
  // The program asks for the focus. A top-level other than the compositor's choice cannot
  // take it: that is the compositor's to give.
  FocusReports FocusRequested(SurfaceId surface);

  // Where a key the compositor sends now goes; 0 for none of ours.
  SurfaceId KeyTarget() const;
  // The top-level the compositor's keyboard focus is in, through a grabbing popup of it; 0
  // for none of ours.
  SurfaceId KeyboardTop() const;

 private:
  struct Entry {
    Role role;
    SurfaceId top;
    bool shown = false;
  };
  SurfaceId TopOf(SurfaceId surface) const;
  // What in top gets the keys: the popup the program routed them to, or top itself.
  SurfaceId TargetIn(SurfaceId top) const;
  bool GrabbingPopupShown() const;
  FocusReports MoveFocus(SurfaceId to);

  std::map<SurfaceId, Entry> entries_;
  SurfaceId keyboard_ = 0;  // the compositor's focus
  SurfaceId route_ = 0;     // the ungrabbed popup the program put its focus on
  SurfaceId focus_ = 0;     // the focus as last reported to the program
};

}  // namespace ui::wl
