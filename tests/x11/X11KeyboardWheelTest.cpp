// Each settings program under a window manager, driven as a user who reads the help with the
// mouse wheel and then works the menus from the keyboard: the wheel scrolls the help text down
// and back; Alt+S and Enter, typed while the help window has the keyboard, run the first
// Settings entry, which opens the Baud Multiplier popup; Alt+F and E end the program.

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "X11Env.h"
#include "support/SamePixels.h"

namespace ui::test {
namespace {

using ui::testing::SamePixels;

// Dark letters on the text box's light face: the photograph beneath, seen while the help
// window is mapped but not yet painted, has dark pixels too, but few light ones.
bool ShowsText(const TBitmap& pixels) {
  int dark = 0, light = 0;
  for (int y = 0; y < pixels.Height(); ++y) {
    for (int x = 0; x < pixels.Width(); ++x) {
      const uint32_t p = pixels.Pixel(x, y);
      const int low = std::min({p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF});
      dark += (p & 0xFF) < 0x60;
      light += low >= 0xC0;
    }
  }
  return dark > 50 && 2 * light > pixels.Width() * pixels.Height();
}

class X11KeyboardWheelTest : public X11WmTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    X11WmTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    program_.Start({std::string(BOARDAID_PROGRAM_DIR) + "/" + GetParam()});
  }
  void TurnWheel(unsigned button) const {
    observer_->ButtonEvent(button, true);
    observer_->ButtonEvent(button, false);
  }

  ChildProcess program_;
};

TEST_P(X11KeyboardWheelTest, TheWheelScrollsTheHelpAndTheMenusWorkFromTheKeyboard) {
  WindowId help = observer_->WaitForShown("Instructions for Settings utility");
  ASSERT_NE(help, 0u) << "the help window did not appear";
  // The text lies below the window's heading, left of the scroll bar.
  const TRect content = observer_->OnRoot(help);
  const TRect text = Bounds(content.Left + 4, content.Top + 30, content.Width() - 30, 40);
  auto shown = [&] { return observer_->Capture(observer_->Root(), text); };
  ASSERT_TRUE(WaitFor([&] { return ShowsText(*shown()); })) << "no help text on show";
  const auto top = shown();

  observer_->MovePointer(text.Left + text.Width() / 2, text.Top + text.Height() / 2);
  TurnWheel(5);
  EXPECT_TRUE(WaitFor([&] { return !SamePixels(*shown(), *top); })) << "down did not scroll";
  TurnWheel(4);
  EXPECT_TRUE(WaitFor([&] { return SamePixels(*shown(), *top); })) << "up did not come back";

  // The help window has the keyboard; the main window's menu answers it. The pointer rests on
  // the main window, beside the photograph, where the drop-down's grab reports it anew.
  WindowId main = observer_->WaitForShown("Setup");
  ASSERT_NE(main, 0u);
  const TRect mainContent = observer_->OnRoot(main);
  observer_->MovePointer(mainContent.Left + 20, mainContent.Top + mainContent.Height() / 2);
  ASSERT_TRUE(WaitFor([&] { return observer_->HasKeyboard(help); }))
      << "the help window did not take the keyboard; " << observer_->FocusTitle() << " has it";
  observer_->Type(XK_s, {XK_Alt_L});
  observer_->Type(XK_Return);
  const WindowId popup = observer_->WaitForShown("Baud Multiplier");
  ASSERT_NE(popup, 0u) << "Alt+S, Enter did not open the popup";

  // The popup takes the keyboard, and hands the main window's menu keys on.
  ASSERT_TRUE(WaitFor([&] { return observer_->HasKeyboard(popup); }))
      << "the popup did not take the keyboard; " << observer_->FocusTitle() << " has it";
  observer_->Type(XK_f, {XK_Alt_L});
  observer_->Type(XK_e);
  EXPECT_TRUE(program_.Ended(5000)) << "Alt+F, E did not end the program";
}

INSTANTIATE_TEST_SUITE_P(Programs, X11KeyboardWheelTest,
                         ::testing::Values("BoardAidFull.exe", "BoardAidSlim.exe"),
                         [](const auto& param) { return std::string(param.param).substr(0, 12); });

}  // namespace
}  // namespace ui::test
