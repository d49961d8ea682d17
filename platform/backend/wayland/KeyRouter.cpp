/*
 * Holds three ids, the surface with the compositor's keyboard, the popup the program routed keys
 * to and the focus last reported, and turns each change into focus reports for the caller.
 * Keyboard moves, focus requests and the hiding of a popup end in MoveFocus, the one place that
 * produces reports. An id of 0 stands for no surface, and an id that was not added yields no
 * report.
 */
#include "backend/wayland/KeyRouter.h"

#include <algorithm>

namespace ui::wl {

void KeyRouter::Add(SurfaceId surface, Role role, SurfaceId top) {
  entries_[surface] = {role, role == Role::TopLevel ? 0 : top};
}

// Clears the focus without reporting it. A focused popup hands the focus to its window only in
// Shown(surface, false), so that call has to come first.
void KeyRouter::Remove(SurfaceId surface) {
  if (route_ == surface) route_ = 0;
  if (focus_ == surface) focus_ = 0;
  if (keyboard_ == surface) keyboard_ = 0;
  entries_.erase(surface);
}

FocusReports KeyRouter::Shown(SurfaceId surface, bool shown) {
  auto it = entries_.find(surface);
  if (it == entries_.end()) return {};
  it->second.shown = shown;
  if (shown) return {};
  if (route_ == surface) route_ = 0;
  // Keys typed while a popup goes away reach the window that takes over.
  if (focus_ == surface && it->second.role == Role::Popup) {
    // With popup 5 focused in window 2, hiding 5 while the keyboard is in 2 reports 5 lost, then 2
    // gained. With the keyboard elsewhere, only the loss is reported.
    const SurfaceId top = it->second.top;
    return MoveFocus(KeyboardTop() == top ? top : 0);
  }
  return {};
}

SurfaceId KeyRouter::TopOf(SurfaceId surface) const {
  auto it = entries_.find(surface);
  if (it == entries_.end()) return 0;
  return it->second.role == Role::TopLevel ? surface : it->second.top;
}

SurfaceId KeyRouter::KeyboardTop() const { return TopOf(keyboard_); }

SurfaceId KeyRouter::TargetIn(SurfaceId top) const {
  auto it = entries_.find(route_);
  // A routed popup that is hidden or belongs to another window does not count, and the window
  // itself gets the keys.
  if (it != entries_.end() && it->second.top == top && it->second.shown) return route_;
  return top;
}

bool KeyRouter::GrabbingPopupShown() const {
  return std::any_of(entries_.begin(), entries_.end(), [](const auto& entry) {
    return entry.second.role == Role::GrabbingPopup && entry.second.shown;
  });
}

FocusReports KeyRouter::MoveFocus(SurfaceId to) {
  if (to == focus_) return {};
  FocusReports reports;
  if (focus_ != 0) reports.push_back({focus_, false});
  if (to != 0) reports.push_back({to, true});
  focus_ = to;
  return reports;
}

FocusReports KeyRouter::KeyboardEntered(SurfaceId surface) {
  auto it = entries_.find(surface);
  if (it == entries_.end()) return {};
  // Recorded before the role is looked at, so that KeyboardTop also finds the window behind a
  // grabbing popup.
  keyboard_ = surface;
  // A grabbing popup has the keys on behalf of the window it drops from.
  if (it->second.role != Role::TopLevel) return {};
  return MoveFocus(TargetIn(surface));
}

FocusReports KeyRouter::KeyboardLeft(SurfaceId surface) {
  if (keyboard_ == surface) keyboard_ = 0;
  auto it = entries_.find(surface);
  if (it == entries_.end() || it->second.role != Role::TopLevel) return {};
  // The keyboard is on its way to the menu or list that just dropped down.
  if (GrabbingPopupShown()) return {};
  if (focus_ == 0 || TopOf(focus_) != surface) return {};
  return MoveFocus(0);
}

FocusReports KeyRouter::FocusRequested(SurfaceId surface) {
  auto it = entries_.find(surface);
  if (it == entries_.end()) return {};
  switch (it->second.role) {
    case Role::TopLevel:
      // Without this, the next KeyboardEntered for the window would send the focus back to the
      // popup.
      if (route_ != 0 && TopOf(route_) == surface) route_ = 0;
      return KeyboardTop() == surface ? MoveFocus(surface) : FocusReports{};
    case Role::Popup:
      // Kept even if nothing can be reported now: TargetIn consults it when the keyboard next
      // enters the window.
      route_ = surface;
      return KeyboardTop() == it->second.top && it->second.shown ? MoveFocus(surface)
                                                                 : FocusReports{};
    case Role::GrabbingPopup:
      break;
  }
  return {};
}

SurfaceId KeyRouter::KeyTarget() const {
  if (focus_ != 0) return focus_;
  return KeyboardTop();
}

}  // namespace ui::wl
