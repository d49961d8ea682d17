// A settings program on a 3840 x 2160 screen whose desktop asks for twice the pixels (Xft.dpi
// 192), under openbox and metacity: its windows are twice the size they have at 96 dpi, the
// photograph is shown at twice its size, and the pointer works where things are seen: Start,
// the combo box, its list and Done of the first popup, and the termination ring, whose ring
// lights and whose popup opens.

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SettingsProgramDriver.h"
#include "X11Env.h"
#include "core/Resources.h"
#include "graphics/Jpeg.h"

namespace ui::test {
namespace {

constexpr int kScale = 2;
constexpr int kDeadlineMs = 20000;

TSize SizeOf(const TRect& r) { return {r.Width(), r.Height()}; }
TSize Twice(TSize s) { return {s.cx * kScale, s.cy * kScale}; }

class X11HighDensityTest : public X11Test, public ::testing::WithParamInterface<Desktop> {
 protected:
  TSize ScreenToRun() const override { return kHighDensityScreen; }

  void SetUp() override {
    X11Test::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    const Desktop& desktop = GetParam();
    if (!ProgramInstalled(desktop.manager->program)) {
      GTEST_SKIP() << desktop.manager->program << " is not installed";
    }
    // The resource on the root decides, as on a desktop that sets nothing else.
    for (const char* variable : {"BOARDAID_SCALE", "GDK_SCALE", "QT_SCALE_FACTOR"}) {
      unsetenv(variable);
    }
    auto data = FindResource(FullProgram().photo);
    ASSERT_TRUE(data.has_value());
    DecodeJpeg(Bytes(data->begin(), data->end()), photo_);
    ASSERT_TRUE(StartWindowManager(windowManager_, *desktop.manager));
  }
  void TearDown() override {
    program_.reset();
    X11Test::TearDown();
  }

  void StartProgram(const char* resources) {
    program_.reset();
    ASSERT_TRUE(WaitFor([&] { return ViewableWindow(*observer_, "Setup") == 0; }, kDeadlineMs))
        << "the last run's window stayed";
    observer_->SetResources(resources);
    program_ = std::make_unique<SettingsProgramDriver>(*observer_, displayName_,
                                                       FullProgram().program);
  }
  std::string Errors() const { return program_->Errors(); }
  // Where the photograph shows at twice its size: the place in content, on whole logical
  // pixels, where a spread of its pixels matches the blocks of the screen, but for the few that
  // fall under the rings.
  std::optional<TPoint> FindTwiceAsLargePhotograph(TRect content) const {
    auto shown = observer_->Capture(observer_->Root(), content);
    std::vector<TPoint> samples;
    for (int i = 1; i < 8; ++i) {
      for (int j = 1; j < 8; ++j) samples.push_back({photo_.Width() * i / 8, photo_.Height() * j / 8});
    }
    const size_t allowedMisses = 8;
    for (int y = 0; y + photo_.Height() * kScale <= shown->Height(); y += kScale) {
      for (int x = 0; x + photo_.Width() * kScale <= shown->Width(); x += kScale) {
        size_t misses = 0;
        for (const TPoint& s : samples) {
          const uint32_t seen = shown->Pixel(x + s.X * kScale, y + s.Y * kScale);
          misses += Distance(seen, photo_.Pixel(s.X, s.Y)) > 24;
          if (misses > allowedMisses) break;
        }
        if (misses <= allowedMisses) return TPoint{content.Left + x, content.Top + y};
      }
    }
    return std::nullopt;
  }

  struct Sizes {
    TSize help;
    TSize popup;
  };
  // Start-up until the Baud Multiplier popup that Start opens; scale is what the program is
  // expected to take from the desktop.
  Sizes StartUpToFirstPopup(int scale, WindowId* popupWindow);

  TBitmap photo_;
  std::unique_ptr<SettingsProgramDriver> program_;
};

X11HighDensityTest::Sizes X11HighDensityTest::StartUpToFirstPopup(int scale,
                                                                WindowId* popupWindow) {
  Sizes sizes;
  const WindowId main = observer_->WaitForShown("Setup", kDeadlineMs);
  EXPECT_NE(main, 0u) << "the main window did not appear" << Errors();
  const WindowId help = observer_->WaitForShown("Instructions for Settings utility", kDeadlineMs);
  EXPECT_NE(help, 0u) << "the help window did not appear" << Errors();
  if (main == 0 || help == 0) return sizes;
  EXPECT_TRUE(WaitFor([&] { return program_->FillsScreen(main, ScreenToRun()); }))
      << "the main window does not fill the screen";
  const TRect helpContent = observer_->OnRoot(help);
  sizes.help = SizeOf(helpContent);
  program_->Click(SettingsProgramDriver::StartButton(helpContent, scale));
  *popupWindow = observer_->WaitForShown("Baud Multiplier", kDeadlineMs);
  EXPECT_NE(*popupWindow, 0u) << "Start did not open the Baud Multiplier popup" << Errors();
  if (*popupWindow != 0) sizes.popup = SizeOf(observer_->OnRoot(*popupWindow));
  return sizes;
}

TEST_P(X11HighDensityTest, TwiceAsLargeAndAnsweringWhereThingsAreSeen) {
  WindowId popup = 0;
  StartProgram("Xft.dpi:\t96\n");
  const Sizes single = StartUpToFirstPopup(1, &popup);
  ASSERT_FALSE(HasFailure());

  StartProgram(kHighDensityResources);
  const Sizes scaled = StartUpToFirstPopup(kScale, &popup);
  ASSERT_FALSE(HasFailure());
  // The help window takes a share of the screen, which looks half as large to the program at
  // twice the scale; the popup's size is its own.
  EXPECT_EQ(scaled.help, single.help);
  EXPECT_EQ(scaled.popup, Twice(single.popup));

  // The combo box's button, then "8X" in its list, at twice their logical places: the drawn cap
  // moves onto the left pins; Done closes the popup.
  const TRect place = observer_->OnRoot(popup);
  const TRect& clockJumper = FullProgram().clockJumper;
  const TRect jumper = Bounds(place.Left + clockJumper.Left * kScale,
                              place.Top + clockJumper.Top * kScale, clockJumper.Width() * kScale,
                              clockJumper.Height() * kScale);
  const int maroonBefore = MaroonInLeftThird(*observer_, observer_->Root(), jumper);
  EXPECT_TRUE(program_->OpenComboList(place, kScale)) << "the combo box's list did not drop down";
  program_->Click8X(place, kScale);
  EXPECT_TRUE(WaitFor([&] { return MaroonInLeftThird(*observer_, observer_->Root(), jumper) > maroonBefore; }))
      << "the cap did not move onto the left pins";
  program_->ClickDone(place, kScale);
  EXPECT_TRUE(WaitFor([&] { return !observer_->Viewable(popup); })) << "Done left it open";
  ASSERT_FALSE(HasFailure());

  // The photograph at twice its size; pointing at the termination ring lights it and opens its
  // popup.
  const WindowId main = ViewableWindow(*observer_, "Setup");
  ASSERT_NE(main, 0u);
  std::optional<TPoint> photo;
  WaitFor([&] { return (photo = FindTwiceAsLargePhotograph(observer_->OnRoot(main))).has_value(); });
  ASSERT_TRUE(photo.has_value()) << "the photograph is not on the screen at twice its size";
  const TRect& termRing = FullProgram().termRing;
  const TRect ring = Bounds(photo->X + termRing.Left * kScale, photo->Y + termRing.Top * kScale,
                            termRing.Width() * kScale, termRing.Height() * kScale);
  auto idle = observer_->Capture(observer_->Root(), ring);
  observer_->MovePointer(ring.Left + ring.Width() / 2, ring.Top + ring.Height() / 2);
  const WindowId term = observer_->WaitForShown("Port Termination", kDeadlineMs);
  EXPECT_NE(term, 0u) << "no popup over the termination ring" << Errors();
  const TRect popupOuter = term != 0 ? observer_->OnRoot(observer_->TopLevelOf(term)) : TRect{};
  // The lit ring reaches the screen in its own time, before or after the popup.
  int brighter = 0;
  WaitFor([&] {
    auto lit = observer_->Capture(observer_->Root(), ring);
    brighter = 0;
    for (int y = 0; y < ring.Height(); ++y) {
      for (int x = 0; x < ring.Width(); ++x) {
        if (popupOuter.Contains({ring.Left + x, ring.Top + y})) continue;
        brighter += Distance(lit->Pixel(x, y), idle->Pixel(x, y)) > 8;
      }
    }
    return brighter > ring.Width() * ring.Height() / 20;
  });
  EXPECT_GT(brighter, ring.Width() * ring.Height() / 20) << "the ring did not light";
}

INSTANTIATE_TEST_SUITE_P(HighDensity, X11HighDensityTest, ::testing::ValuesIn(HighDensityDesktops()),
                         [](const auto& param) { return DesktopName(param.param); });

}  // namespace
}  // namespace ui::test
