#pragma once
// A settings program run under the test's X server and driven as a user would: its windows
// found by title, clicks on the Baud Multiplier popup's combo box and Done, and where those
// sit. Shared by the tests that run a settings program as a program of its own.

#include <memory>
#include <ostream>
#include <set>
#include <string>

#include "X11Env.h"

namespace ui::test {

// A settings program and where its rings and clock jumper are.
struct SettingsProgram {
  const char* program;
  const char* photo;
  TRect clockRing;  // in the photograph
  TRect termRing;
  TRect clockJumper;  // in the popup of the clock ring, whose panel sits at its top-left corner
};

void PrintTo(const SettingsProgram& p, std::ostream* os);

const SettingsProgram& FullProgram();
const SettingsProgram& SlimProgram();

// Where things sit in the Baud Multiplier popup, in logical pixels from its content's corner.
struct ClockPopupLayout {
  static constexpr TPoint kComboButton{15 + 96 - 8, 20 + 10};
  static constexpr TPoint k8XRow{40, 20 + 21 + 1 + 13 + 6};  // the list's second row
  static constexpr TPoint kDone{156 + 20, 124 + 12};
};

// The viewable window with this title, or 0.
WindowId ViewableWindow(const Observer& observer, const std::string& title);

class SettingsProgramDriver {
 public:
  // Starts program (a file name in the programs' folder) on display.
  SettingsProgramDriver(Observer& observer, const std::string& display, const char* program);

  ProgramProcess& Process() { return *process_; }
  // For a failure's message.
  std::string Errors() const;

  // The main window, frame and all, covers a screen of this size: maximised, tiled, or
  // filling it alone.
  bool FillsScreen(WindowId main, TSize screen) const;
  // The drop-downs (menus, lists) shown now: the program's frameless windows straight on the
  // root. Some window managers make their own frames so too (i3 does), hence the class.
  std::set<WindowId> DropDowns() const;
  // Waits for a drop-down that was not there before.
  bool DropDownOpens(const std::set<WindowId>& before) const;

  // Clicks where the release is not held.
  void Click(TPoint p) const;
  // Start, 8 logical pixels above the help window's bottom edge and 24 high.
  static TPoint StartButton(TRect helpContent, int scale = 1);
  // A place of the Baud Multiplier popup (ClockPopupLayout) on the screen.
  static TPoint InPopup(TRect popupContent, TPoint logical, int scale = 1);
  // Clicks the combo box's button and waits for its list; returns whether it dropped down.
  bool OpenComboList(TRect popupContent, int scale = 1) const;
  void Click8X(TRect popupContent, int scale = 1) const;
  void ClickDone(TRect popupContent, int scale = 1) const;

 private:
  Observer& observer_;
  std::unique_ptr<ProgramProcess> process_;
};

}  // namespace ui::test
