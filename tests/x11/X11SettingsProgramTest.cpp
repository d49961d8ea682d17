// Each settings program as a user meets it, run as a program of its own under a window manager:
// it opens maximised with the photograph centred and the rings over the jumpers, the help window
// comes up by itself, "Start" opens the Baud Multiplier popup, picking 8X moves the drawn cap,
// "Done" closes the popup, and pointing at the termination ring opens its popup.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "X11Env.h"
#include "core/Resources.h"
#include "graphics/Jpeg.h"

namespace ui::test {
namespace {

struct ProgramCase {
  const char* program;
  const char* photo;
  TRect clockRing;  // in the photograph
  TRect termRing;
  TRect clockJumper;  // in the popup of the clock ring, whose panel sits at its top-left corner
};

void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.program; }

bool WaitFor(const std::function<bool()>& done, int timeoutMs = 5000) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

int Distance(uint32_t a, uint32_t b) {
  int most = 0;
  for (int shift : {0, 8, 16}) {
    most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                   static_cast<int>((b >> shift) & 0xFF)));
  }
  return most;
}

class X11SettingsProgramTest : public X11WmTest,
                               public ::testing::WithParamInterface<ProgramCase> {
 protected:
  void SetUp() override {
    X11WmTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    auto data = FindResource(GetParam().photo);
    ASSERT_TRUE(data.has_value());
    DecodeJpeg(Bytes(data->begin(), data->end()), photo_);
    program_.Start({std::string(BOARDAID_PROGRAM_DIR) + "/" + GetParam().program});
  }

  uint32_t OnScreen(TPoint p) const { return observer_->Pixel(observer_->Root(), p.X, p.Y); }
  void Click(TPoint p) const {
    observer_->MovePointer(p.X, p.Y);
    observer_->ButtonEvent(1, true);
    observer_->ButtonEvent(1, false);
  }
  WindowId WaitForWindow(const std::string& title) const {
    WindowId window = 0;
    WaitFor([&] {
      window = observer_->FindByTitle(title);
      return window != 0 && observer_->Viewable(window);
    });
    return window != 0 && observer_->Viewable(window) ? window : 0;
  }
  // Where the photograph's top-left corner is on the screen: the first place along the middle
  // row and column of the window where the white background ends.
  TPoint FindPhotograph(TRect content) const {
    const uint32_t white = 0xFFFFFF;
    int left = content.Left;
    while (left < content.Right && OnScreen({left, content.Top + content.Height() / 2}) == white)
      ++left;
    int top = content.Top;
    while (top < content.Bottom && OnScreen({content.Left + content.Width() / 2, top}) == white)
      ++top;
    return {left, top};
  }
  // Pixels of the rectangle's middle row that are the cap's maroon, in its left third.
  int MaroonInLeftThird(TRect onScreen) const {
    int count = 0;
    for (int x = onScreen.Left; x < onScreen.Left + onScreen.Width() / 3; ++x) {
      for (int y = onScreen.Top; y < onScreen.Bottom; ++y) {
        if (OnScreen({x, y}) == 0x000080) ++count;
      }
    }
    return count;
  }

  TBitmap photo_;
  ChildProcess program_;
};

TEST_P(X11SettingsProgramTest, AsAUserMeetsIt) {
  const ProgramCase& c = GetParam();
  WindowId main = WaitForWindow("Setup");
  ASSERT_NE(main, 0u) << "the main window did not appear";
  std::vector<std::string> states;
  ASSERT_TRUE(WaitFor([&] {
    states = observer_->AtomNames(main, "_NET_WM_STATE");
    return std::count(states.begin(), states.end(), "_NET_WM_STATE_MAXIMIZED_VERT") +
               std::count(states.begin(), states.end(), "_NET_WM_STATE_MAXIMIZED_HORZ") ==
           2;
  })) << "not maximised";

  // The help window comes up by itself shortly after start-up; by then the first paint is done.
  WindowId help = WaitForWindow("Instructions for Settings utility");
  ASSERT_NE(help, 0u) << "the help window did not appear";

  TRect content = observer_->OnRoot(main);
  TPoint photo = FindPhotograph(content);
  auto onPhoto = [&](int x, int y) { return OnScreen({photo.X + x, photo.Y + y}); };
  // Away from the rings, the screen shows the photograph itself.
  for (TPoint p : {TPoint{300, 3}, TPoint{5, photo_.Height() - 3}, TPoint{590, 200}}) {
    EXPECT_LE(Distance(onPhoto(p.X, p.Y), photo_.Pixel(p.X, p.Y)), 2) << p.X << ", " << p.Y;
  }
  const int leftMargin = photo.X - content.Left;
  const int rightMargin = content.Right - (photo.X + photo_.Width());
  EXPECT_LE(std::abs(leftMargin - rightMargin), 16);
  // Each ring is blended onto the photograph where its ellipse meets the rectangle's edges.
  for (TRect ring : {c.clockRing, c.termRing}) {
    const int midX = ring.Left + ring.Width() / 2, midY = ring.Top + ring.Height() / 2;
    int changed = 0;
    for (TPoint p : {TPoint{ring.Left + 1, midY}, TPoint{ring.Right - 2, midY},
                     TPoint{midX, ring.Top + 1}, TPoint{midX, ring.Bottom - 2}}) {
      if (Distance(onPhoto(p.X, p.Y), photo_.Pixel(p.X, p.Y)) > 24) ++changed;
    }
    EXPECT_GE(changed, 3) << "ring at " << ring.Left << ", " << ring.Top;
  }

  TRect helpContent = observer_->OnRoot(help);
  Click({helpContent.Left + helpContent.Width() / 2, helpContent.Bottom - 8 - 12});
  WindowId clock = WaitForWindow("Baud Multiplier");
  ASSERT_NE(clock, 0u) << "Start did not open the Baud Multiplier popup";
  EXPECT_TRUE(WaitFor([&] { return !observer_->Viewable(help); }));

  TRect popup = observer_->OnRoot(clock);
  TRect jumper = Bounds(popup.Left + c.clockJumper.Left, popup.Top + c.clockJumper.Top,
                        c.clockJumper.Width(), c.clockJumper.Height());
  const int maroonBefore = MaroonInLeftThird(jumper);
  Click({popup.Left + 15 + 96 - 8, popup.Top + 20 + 10});  // the combo box's button
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Click({popup.Left + 40, popup.Top + 20 + 21 + 1 + 13 + 6});  // "8X", the second row
  EXPECT_TRUE(WaitFor([&] { return MaroonInLeftThird(jumper) > maroonBefore; }))
      << "the cap did not move onto the left pins";

  Click({popup.Left + 156 + 20, popup.Top + 124 + 12});  // "Done"
  EXPECT_TRUE(WaitFor([&] { return !observer_->Viewable(clock); })) << "Done left it open";

  observer_->MovePointer(photo.X + c.termRing.Left + c.termRing.Width() / 2,
                         photo.Y + c.termRing.Top + c.termRing.Height() / 2);
  EXPECT_NE(WaitForWindow("Port Termination"), 0u) << "no popup over the termination ring";
}

INSTANTIATE_TEST_SUITE_P(
    Programs, X11SettingsProgramTest,
    ::testing::Values(ProgramCase{"BoardAidFull.exe", "full-board.jpg",
                                  Bounds(248, 88, 337, 25), Bounds(128, 44, 17, 213),
                                  Bounds(163, 27, 43, 18)},
                      ProgramCase{"BoardAidSlim.exe", "slim-board.jpg",
                                  Bounds(566, 218, 28, 20), Bounds(94, 147, 30, 173),
                                  Bounds(147, 19, 34, 18)}),
    [](const auto& param) { return std::string(param.param.program).substr(0, 12); });

}  // namespace
}  // namespace ui::test
