// Each settings program as a user meets it, run as a program of its own under a window manager:
// it opens maximised with the photograph centred and the rings over the jumpers, the help window
// comes up by itself, "Start" opens the Baud Multiplier popup, picking 8X moves the drawn cap,
// "Done" closes the popup, and pointing at the termination ring opens its popup.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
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
  // Where the photograph shows on the screen: the place in the window where a spread of its
  // pixels match, but for the few that fall under the rings.
  std::optional<TPoint> FindPhotograph(TRect content) const {
    auto shown = observer_->Capture(observer_->Root(), content);
    std::vector<TPoint> samples;
    for (int i = 1; i < 8; ++i) {
      for (int j = 1; j < 8; ++j)
        samples.push_back({photo_.Width() * i / 8, photo_.Height() * j / 8});
    }
    for (int y = 0; y + photo_.Height() <= shown->Height(); ++y) {
      for (int x = 0; x + photo_.Width() <= shown->Width(); ++x) {
        auto matching = std::count_if(samples.begin(), samples.end(), [&](TPoint s) {
          return Distance(shown->Pixel(x + s.X, y + s.Y), photo_.Pixel(s.X, s.Y)) <= 2;
        });
        if (matching >= static_cast<long>(samples.size()) - 4)
          return TPoint{content.Left + x, content.Top + y};
      }
    }
    return std::nullopt;
  }
  // Pixels of the cap's maroon in the left third of the rectangle.
  int MaroonInLeftThird(TRect onScreen) const {
    auto shown = observer_->Capture(observer_->Root(), onScreen);
    int count = 0;
    for (int y = 0; y < shown->Height(); ++y) {
      for (int x = 0; x < shown->Width() / 3; ++x) count += shown->Pixel(x, y) == 0x000080;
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

  TRect helpContent = observer_->OnRoot(help);
  Click({helpContent.Left + helpContent.Width() / 2, helpContent.Bottom - 8 - 12});
  WindowId clock = WaitForWindow("Baud Multiplier");
  ASSERT_NE(clock, 0u) << "Start did not open the Baud Multiplier popup";
  EXPECT_TRUE(WaitFor([&] { return !observer_->Viewable(help); }));

  TRect popup = observer_->OnRoot(clock);
  TRect jumper = Bounds(popup.Left + c.clockJumper.Left, popup.Top + c.clockJumper.Top,
                        c.clockJumper.Width(), c.clockJumper.Height());
  const int maroonBefore = MaroonInLeftThird(jumper);
  const TPoint secondRow{popup.Left + 40, popup.Top + 20 + 21 + 1 + 13 + 6};  // "8X"
  const std::vector<WindowId> before = observer_->RootChildren();
  Click({popup.Left + 15 + 96 - 8, popup.Top + 20 + 10});  // the combo box's button
  // The list drops down as a new top-level window over the place of its second row.
  ASSERT_TRUE(WaitFor([&] {
    for (WindowId window : observer_->RootChildren()) {
      if (std::find(before.begin(), before.end(), window) == before.end() &&
          observer_->Viewable(window) && observer_->OnRoot(window).Contains(secondRow))
        return true;
    }
    return false;
  })) << "the combo box's list did not drop down";
  Click(secondRow);
  EXPECT_TRUE(WaitFor([&] { return MaroonInLeftThird(jumper) > maroonBefore; }))
      << "the cap did not move onto the left pins";

  Click({popup.Left + 156 + 20, popup.Top + 124 + 12});  // "Done"
  EXPECT_TRUE(WaitFor([&] { return !observer_->Viewable(clock); })) << "Done left it open";

  // The mouse moved off the ring when it went to "Done"; the ring returns to its idle look.
  TRect content = observer_->OnRoot(main);
  // Where the popup was, the window repaints shortly after it went.
  std::optional<TPoint> found;
  WaitFor([&] { return (found = FindPhotograph(content)).has_value(); });
  ASSERT_TRUE(found.has_value()) << "the photograph is not on the screen";
  const TPoint photo = *found;
  const int leftMargin = photo.X - content.Left;
  const int rightMargin = content.Right - (photo.X + photo_.Width());
  EXPECT_LE(std::abs(leftMargin - rightMargin), 16) << "not centred";
  // With no window over it now, each ring shows blended onto the photograph inside its
  // rectangle, and the photograph is untouched just outside it.
  auto shown = observer_->Capture(observer_->Root(),
                                  Bounds(photo.X, photo.Y, photo_.Width(), photo_.Height()));
  auto differs = [&](int x, int y) {
    return Distance(shown->Pixel(x, y), photo_.Pixel(x, y)) > 24;
  };
  for (TRect ring : {c.clockRing, c.termRing}) {
    int inside = 0;
    for (int y = ring.Top; y < ring.Bottom; ++y) {
      for (int x = ring.Left; x < ring.Right; ++x) inside += differs(x, y);
    }
    EXPECT_GE(inside, ring.Width() * ring.Height() / 10) << "ring at " << ring.Left << ", " << ring.Top;
    int outside = 0;
    for (int x = ring.Left; x < ring.Right; ++x) outside += differs(x, ring.Top - 3) + differs(x, ring.Bottom + 2);
    for (int y = ring.Top; y < ring.Bottom; ++y) outside += differs(ring.Left - 3, y) + differs(ring.Right + 2, y);
    EXPECT_EQ(outside, 0) << "ring at " << ring.Left << ", " << ring.Top;
  }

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
