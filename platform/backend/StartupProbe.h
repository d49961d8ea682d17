#pragma once
// What only the start-up measurement asks of the window system (controls/FrameMark.h): whether
// every shown surface is on the screen with its pixels, mapped, presented since, and that
// presentation done by the window system. A backend that can tell registers the question while
// it lives; without one the answer is yes. It is no part of the Backend interface, which serves
// the programs.

#include <functional>

namespace ui {

inline std::function<bool()>& ShownSurfacesPaintedCheck() {
  static std::function<bool()> check;
  return check;
}

inline bool ShownSurfacesPainted() {
  const std::function<bool()>& check = ShownSurfacesPaintedCheck();
  return !check || check();
}

}  // namespace ui
