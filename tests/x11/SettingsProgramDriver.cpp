/*
 * Starts a settings program as its own process and drives it from outside through an X observer.
 * Clicks go to screen points worked out from a window's content rectangle, a logical offset and a
 * scale. Drop-downs are recognised by comparing the set of shown ones before and after a click, so
 * the earlier set has to be taken first.
 */
#include "SettingsProgramDriver.h"

#include <algorithm>

#include <X11/Xlib.h>

namespace ui::test {

// GoogleTest finds this by argument-dependent lookup and prints the program's name for a parameter
// instead of its raw bytes.
void PrintTo(const SettingsProgram& p, std::ostream* os) { *os << p.program; }

const SettingsProgram& FullProgram() {
  static const SettingsProgram full{"BoardAidFull.exe", "full-board.jpg",
                                    Bounds(248, 88, 337, 25), Bounds(128, 44, 17, 213),
                                    Bounds(163, 27, 43, 18)};
  return full;
}

const SettingsProgram& SlimProgram() {
  static const SettingsProgram slim{"BoardAidSlim.exe", "slim-board.jpg",
                                    Bounds(566, 218, 28, 20), Bounds(94, 147, 30, 173),
                                    Bounds(147, 19, 34, 18)};
  return slim;
}

// The observer is kept by reference and must outlive the driver.
SettingsProgramDriver::SettingsProgramDriver(Observer& observer, const std::string& display,
                                             const char* program)
    : observer_(observer),
      process_(std::make_unique<ProgramProcess>(
          display, std::string(BOARDAID_PROGRAM_DIR) + "/" + program)) {}

std::string SettingsProgramDriver::Errors() const {
  return "; the program's errors: " + process_->ErrorOutput();
}

WindowId ViewableWindow(const Observer& observer, const std::string& title) {
  WindowId window = observer.FindByTitle(title);
  return window != 0 && observer.Viewable(window) ? window : 0;
}

bool SettingsProgramDriver::FillsScreen(WindowId main, TSize screen) const {
  TRect outer = observer_.OnRoot(observer_.TopLevelOf(main));
  // The bottom tenth may stay uncovered: on a screen 480 high, a bottom edge at 432 is enough.
  return outer.Left <= 0 && outer.Right >= screen.cx && outer.Top <= 0 &&
         outer.Bottom >= screen.cy * 9 / 10;
}

std::set<WindowId> SettingsProgramDriver::DropDowns() const {
  std::set<WindowId> found;
  for (WindowId w : observer_.RootChildren()) {
    XWindowAttributes a;
    if (XGetWindowAttributes(observer_.Dpy(), w, &a) && a.override_redirect &&
        a.map_state == IsViewable &&
        observer_.Text(w, "WM_CLASS").find("BoardAid") != std::string::npos) {
      found.insert(w);
    }
  }
  return found;
}

bool SettingsProgramDriver::DropDownOpens(const std::set<WindowId>& before) const {
  return WaitFor([&] {
    auto now = DropDowns();
    return std::any_of(now.begin(), now.end(), [&](WindowId w) { return !before.count(w); });
  });
}

void SettingsProgramDriver::Click(TPoint p) const {
  EXPECT_TRUE(observer_.Click(p)) << "the release is held";
}

TPoint SettingsProgramDriver::StartButton(TRect helpContent, int scale) {
  // The rectangle is already in screen pixels, so only the distance to the button's centre is
  // scaled: with Bottom 300 and scale 2, y is 260.
  return {helpContent.Left + helpContent.Width() / 2, helpContent.Bottom - (8 + 12) * scale};
}

// With the content's corner at 100,50 and scale 2, the logical point 176,136 becomes 452,322.
TPoint SettingsProgramDriver::InPopup(TRect popupContent, TPoint logical, int scale) {
  return {popupContent.Left + logical.X * scale, popupContent.Top + logical.Y * scale};
}

bool SettingsProgramDriver::OpenComboList(TRect popupContent, int scale) const {
  // Taken after the click, this set could already hold the new list, and the wait would then miss
  // it.
  const auto before = DropDowns();
  Click(InPopup(popupContent, ClockPopupLayout::kComboButton, scale));
  return DropDownOpens(before);
}

void SettingsProgramDriver::Click8X(TRect popupContent, int scale) const {
  Click(InPopup(popupContent, ClockPopupLayout::k8XRow, scale));
}

void SettingsProgramDriver::ClickDone(TRect popupContent, int scale) const {
  Click(InPopup(popupContent, ClockPopupLayout::kDone, scale));
}

}  // namespace ui::test
