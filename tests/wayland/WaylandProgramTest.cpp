// Each settings program as a user meets it on a Wayland desktop (sway, headless), at scale 1
// and at twice the pixels: the main window fills the screen with the photograph centred and
// the rings over the jumpers; the help window comes up by itself above it; "Start" opens the
// Baud Multiplier popup beside its ring, picking 8X moves the drawn cap and "Done" closes it;
// pointing at the termination ring opens its popup, a click pins it; the Settings menu closes
// it from the keyboard; Escape closes the support window; File, Exit ends the program. Popups
// are not windows sway lists: they are found on the screen, as the blocks of button face
// they are.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "support/ColourDistance.h"
#include "SwayRig.h"
#include "controls/MenuBar.h"
#include "core/Resources.h"
#include "graphics/Bitmap.h"
#include "graphics/Color.h"
#include "graphics/Jpeg.h"

namespace ui {
inline void PrintTo(const TRect& r, std::ostream* os) {
  *os << "(" << r.Left << ", " << r.Top << ") " << r.Width() << " x " << r.Height();
}
inline void PrintTo(const TPoint& p, std::ostream* os) { *os << "(" << p.X << ", " << p.Y << ")"; }
}  // namespace ui

namespace ui::test {
namespace {

constexpr TSize kScreen{1280, 1024};  // in the layout's units, at every scale
// The frame the backend draws around a ring's popup.
constexpr FrameExtents kFrame{3, 19, 3, 3};

struct ProgramCase {
  const char* program;
  const char* photo;    // as drawn at scale 1
  const char* photo2x;  // at scale 2
  TRect clockRing;      // in the photograph
  TRect termRing;
  TRect clockJumper;  // in the popup of the clock ring, whose panel sits at its top-left corner
};

const ProgramCase kPrograms[] = {
    {"BoardAidFull.exe", "full-board.jpg", "full-board@2x.jpg", Bounds(248, 88, 337, 25),
     Bounds(128, 44, 17, 213), Bounds(163, 27, 43, 18)},
    {"BoardAidSlim.exe", "slim-board.jpg", "slim-board@2x.jpg", Bounds(566, 218, 28, 20),
     Bounds(94, 147, 30, 173), Bounds(147, 19, 34, 18)}};

void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.program; }

// How many lines of text begin with prefix.
int LinesOf(const std::string& text, const std::string& prefix) {
  int n = 0;
  for (size_t at = 0; at < text.size();) {
    if (text.compare(at, prefix.size(), prefix) == 0) ++n;
    const size_t end = text.find('\n', at);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return n;
}

class WaylandProgramTest : public ::testing::TestWithParam<std::tuple<ProgramCase, int>> {
 protected:
  void SetUp() override {
    if (std::string missing = MissingTools(); !missing.empty()) GTEST_SKIP() << missing;
    sway_ = std::make_unique<Sway>(kScreen, Scale());
    ASSERT_TRUE(sway_->Started()) << "sway did not start: " << sway_->Log();
    auto data = FindResource(Scale() == 1 ? Program().photo : Program().photo2x);
    ASSERT_TRUE(data.has_value());
    DecodeJpeg(Bytes(data->begin(), data->end()), photo_);
    program_ = std::make_unique<WaylandProgram>(
        sway_->Display(), std::string(BOARDAID_PROGRAM_DIR) + "/" + Program().program);
  }

  const ProgramCase& Program() const { return std::get<0>(GetParam()); }
  int Scale() const { return std::get<1>(GetParam()); }
  std::string Errors() const { return "; the program's errors: " + program_->ErrorOutput(); }

  Screenshot Shot() const {
    std::optional<Screenshot> shot = sway_->Shoot();
    EXPECT_TRUE(shot.has_value()) << "grim took no screenshot";
    return shot.value_or(Screenshot{});
  }
  // The screen's pixel at a point of the layout (its top-left device pixel).
  uint32_t At(const Screenshot& shot, TPoint p) const {
    if (p.X < 0 || p.Y < 0 || p.X * Scale() >= shot.width || p.Y * Scale() >= shot.height) {
      return 0;
    }
    return shot.At(p.X * Scale(), p.Y * Scale());
  }
  bool Face(uint32_t pixel) const { return pixel == ColorToRGB(clBtnFace); }

  // The block of one colour over the main window's client area (below its menu bar): the rows
  // and columns where at least this much of it lies, in layout units.
  std::optional<TRect> BlockOf(TColor color, int inRow = 40, int inColumn = 40) const {
    const Screenshot shot = Shot();
    if (shot.width == 0) return std::nullopt;
    const uint32_t wanted = ColorToRGB(color);
    const TRect area{main_.Left, main_.Top + TMenuBar::kHeight, main_.Right, main_.Bottom};
    const int s = Scale();
    std::vector<int> rows(static_cast<size_t>(shot.height)), columns(static_cast<size_t>(shot.width));
    for (int y = area.Top * s; y < std::min(shot.height, area.Bottom * s); ++y) {
      for (int x = area.Left * s; x < std::min(shot.width, area.Right * s); ++x) {
        if (shot.At(x, y) == wanted) {
          ++rows[static_cast<size_t>(y)];
          ++columns[static_cast<size_t>(x)];
        }
      }
    }
    auto first = [&](const std::vector<int>& counts, int dense) {
      auto it = std::find_if(counts.begin(), counts.end(), [&](int n) { return n >= dense; });
      return it == counts.end() ? -1 : static_cast<int>(it - counts.begin());
    };
    auto last = [&](const std::vector<int>& counts, int dense) {
      auto it = std::find_if(counts.rbegin(), counts.rend(), [&](int n) { return n >= dense; });
      return it == counts.rend() ? -1 : static_cast<int>(counts.rend() - it);
    };
    const int top = first(rows, inRow * s), left = first(columns, inColumn * s);
    if (top < 0 || left < 0) return std::nullopt;
    return TRect{left / s, top / s, last(columns, inColumn * s) / s, last(rows, inRow * s) / s};
  }
  // A ring's popup: the caption of the frame the backend draws around it, and the button face
  // below; where is its content, which starts just under the caption.
  bool PopupShown(TRect* where) const {
    // The caption is a band a few pixels high: its columns hold little of its colour.
    std::optional<TRect> caption = BlockOf(clActiveCaption, 40, 8);
    std::optional<TRect> face = BlockOf(clBtnFace);
    if (!caption || caption->Width() < 150 || !face || face->Bottom < caption->Bottom + 100) {
      return false;
    }
    *where = {caption->Left, caption->Bottom + 1, caption->Right, face->Bottom - kFrame.bottom};
    return true;
  }
  bool NoPopup() const { return !BlockOf(clActiveCaption, 40, 8).has_value(); }

  int MaroonInLeftThird(TRect rect) const {
    const Screenshot shot = Shot();
    int count = 0;
    for (int y = rect.Top * Scale(); y < rect.Bottom * Scale(); ++y) {
      for (int x = rect.Left * Scale(); x < (rect.Left + rect.Width() / 3) * Scale(); ++x) {
        count += shot.At(x, y) == 0x000080;
      }
    }
    return count;
  }
  bool Focused(const std::string& title) const {
    std::optional<SwayWindow> w = sway_->Window(title);
    return w && w->focused;
  }
  // Opens a menu of the main window with Alt and its letter, and chooses the entry by its
  // letter; returns once the menu has dropped down and the entry is typed. spot lies in the
  // menu's drop-down, just below the bar, on the main window's plain background while the
  // menu is closed.
  bool ChooseFromMenu(const std::string& menu, const std::string& entry, TPoint spot) const {
    const uint32_t closed = At(Shot(), spot);
    if (!sway_->Type({"-M", "alt", menu, "-m", "alt"})) return false;
    if (!WaitUntil([&] { return At(Shot(), spot) != closed; })) return false;
    return sway_->Type({entry});
  }
  // The same, returning once the menu has gone again.
  bool ChooseFromMenuAndWait(const std::string& menu, const std::string& entry, TPoint spot) const {
    const uint32_t closed = At(Shot(), spot);
    return ChooseFromMenu(menu, entry, spot) &&
           WaitUntil([&] { return At(Shot(), spot) == closed; });
  }
  // Where the photograph shows: the place near where it should be where a spread of its
  // pixels match, but for the few under the rings.
  std::optional<TPoint> FindPhotograph(TPoint expected) const {
    const Screenshot shot = Shot();
    std::vector<TPoint> samples;
    for (int i = 1; i < 8; ++i) {
      for (int j = 1; j < 8; ++j) samples.push_back({photo_.Width() * i / 8, photo_.Height() * j / 8});
    }
    const int s = Scale();
    for (int dy = -8; dy <= 8; ++dy) {
      for (int dx = -8; dx <= 8; ++dx) {
        const TPoint at{(expected.X + dx) * s, (expected.Y + dy) * s};
        if (at.X < 0 || at.Y < 0 || at.X + photo_.Width() > shot.width ||
            at.Y + photo_.Height() > shot.height) {
          continue;
        }
        auto matching = std::count_if(samples.begin(), samples.end(), [&](TPoint p) {
          return Distance(shot.At(at.X + p.X, at.Y + p.Y), photo_.Pixel(p.X, p.Y)) <= 2;
        });
        if (matching >= static_cast<long>(samples.size()) - 4) {
          return TPoint{expected.X + dx, expected.Y + dy};
        }
      }
    }
    return std::nullopt;
  }

  std::unique_ptr<Sway> sway_;
  std::unique_ptr<WaylandProgram> program_;
  TBitmap photo_;
  TRect main_;  // the main window's content, once shown
};

TEST_P(WaylandProgramTest, AsAUserMeetsIt) {
  const ProgramCase& c = Program();
  // The main window fills the screen, and the help window comes up above it, with the focus.
  ASSERT_TRUE(WaitUntil([&] { return sway_->Window("Setup").has_value(); }))
      << "the main window did not appear" << Errors();
  ASSERT_TRUE(WaitUntil([&] { return Focused("Instructions for Settings utility"); }))
      << "the help window did not appear with the focus" << Errors();
  main_ = sway_->Window("Setup")->content;
  EXPECT_EQ(sway_->Window("Setup")->outer, Bounds(0, 0, kScreen.cx, kScreen.cy))
      << "the main window, frame and all, does not fill the screen";
  const SwayWindow help = *sway_->Window("Instructions for Settings utility");
  EXPECT_TRUE(help.floating) << "the help window is tiled, not above the main window";

  // Start opens the clock ring's popup; the help window goes.
  sway_->Click({help.content.Left + help.content.Width() / 2, help.content.Bottom - 8 - 12});
  ASSERT_TRUE(WaitUntil([&] { return !sway_->Window("Instructions for Settings utility"); }))
      << "Start left the help window open" << Errors();
  TRect popup;
  ASSERT_TRUE(WaitUntil([&] { return PopupShown(&popup); }))
      << "Start did not open the Baud Multiplier popup" << Errors();
  // It is moved by its caption.
  const TPoint grip{popup.Left + 40, popup.Top - 8};
  const TRect dropped = popup.Offset(-60, 30);
  ASSERT_TRUE(sway_->Drag(grip, {grip.X - 60, grip.Y + 30}));
  EXPECT_TRUE(WaitUntil([&] { return PopupShown(&popup) && popup == dropped; }))
      << "dragged by its caption, it is at " << popup.Left << ", " << popup.Top << Errors();

  // Pick 8X in the combo box: the drawn cap moves onto the left pins.
  const TRect jumper = c.clockJumper.Offset(popup.Left, popup.Top);
  const int maroonBefore = MaroonInLeftThird(jumper);
  const TPoint row8X{popup.Left + 40, popup.Top + 20 + 21 + 1 + 13 + 6};
  const uint32_t underList = At(Shot(), row8X);
  sway_->Click({popup.Left + 15 + 96 - 8, popup.Top + 20 + 10});  // the combo box's button
  ASSERT_TRUE(WaitUntil([&] { return At(Shot(), row8X) != underList; }))
      << "the combo box's list did not drop down" << Errors();
  sway_->Click(row8X);
  EXPECT_TRUE(WaitUntil([&] { return MaroonInLeftThird(jumper) > maroonBefore; }))
      << "the cap did not move onto the left pins" << Errors();

  sway_->Click({popup.Left + 156 + 20, popup.Top + 124 + 12});  // "Done"
  ASSERT_TRUE(WaitUntil([&] { return NoPopup(); })) << "Done left it open" << Errors();

  // The photograph is centred under the menu bar.
  const int photoWidth = photo_.Width() / Scale(), photoHeight = photo_.Height() / Scale();
  const TPoint centred{main_.Left + (main_.Width() - photoWidth) / 2,
                       main_.Top + TMenuBar::kHeight + (main_.Height() - photoHeight) / 2};
  std::optional<TPoint> photo = FindPhotograph(centred);
  ASSERT_TRUE(photo.has_value()) << "the photograph is not on the screen";
  EXPECT_EQ(*photo, centred) << "not centred";


  // Pointing at the termination ring opens its popup; a click on the ring pins it.
  const TPoint termRing{photo->X + c.termRing.Left + c.termRing.Width() / 2,
                        photo->Y + c.termRing.Top + c.termRing.Height() / 2};
  sway_->MovePointer(termRing);
  TRect term;
  ASSERT_TRUE(WaitUntil([&] { return PopupShown(&term); }))
      << "no popup over the termination ring" << Errors();
  const TRect termOuter{term.Left - kFrame.left, term.Top - kFrame.top, term.Right + kFrame.right,
                        term.Bottom + kFrame.bottom};
  TPoint ringSpot = termRing;
  for (int y = photo->Y + c.termRing.Bottom - 4; y > photo->Y + c.termRing.Top; --y) {
    ringSpot.Y = y;
    if (!termOuter.Contains(ringSpot)) break;
  }
  ASSERT_FALSE(termOuter.Contains(ringSpot)) << "the popup covers the whole ring";
  sway_->Click(ringSpot);

  // Pinned, it stays open while the pointer works elsewhere in the main window; with the
  // pointer back on its ring, the Settings menu's entry closes it from the keyboard.
  sway_->Click({main_.Right - 4, main_.Bottom - 4});
  sway_->MovePointer(ringSpot);
  EXPECT_TRUE(PopupShown(&term)) << "the pinned popup closed" << Errors();
  ASSERT_TRUE(ChooseFromMenuAndWait("s", "p", {main_.Left + 44, main_.Top + TMenuBar::kHeight + 6}))
      << "the Settings menu did not drop down" << Errors();
  EXPECT_TRUE(WaitUntil([&] { return NoPopup(); })) << "the entry left it open" << Errors();

  // Escape closes the support window, which has the focus.
  ASSERT_TRUE(ChooseFromMenuAndWait("h", "t", {main_.Left + 96, main_.Top + TMenuBar::kHeight + 6}))
      << "the Help menu did not drop down" << Errors();
  ASSERT_TRUE(WaitUntil([&] { return Focused("Technical Support"); }))
      << "no support window with the focus" << Errors();
  sway_->Type({"-k", "Escape"});
  EXPECT_TRUE(WaitUntil([&] { return !sway_->Window("Technical Support"); }))
      << "Escape left it open" << Errors();

  ASSERT_TRUE(WaitUntil([&] { return Focused("Setup"); })) << "the main window has no focus";
  ASSERT_TRUE(ChooseFromMenu("f", "e", {main_.Left + 14, main_.Top + TMenuBar::kHeight + 6}))
      << "the File menu did not drop down" << Errors();
  std::optional<int> status = program_->WaitForEnd(15000);
  ASSERT_TRUE(status.has_value()) << "File, Exit did not end the program";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
      << "ended with " << *status << Errors();
}

INSTANTIATE_TEST_SUITE_P(
    Sway, WaylandProgramTest,
    ::testing::Combine(::testing::ValuesIn(kPrograms), ::testing::Values(1, 2)),
    [](const auto& param) {
      std::string program = std::get<0>(param.param).program;
      return program.substr(0, program.find('.')) + "_Scale" +
             std::to_string(std::get<1>(param.param));
    });

// A compositor that goes away ends the program, with one line saying so and no crash on the
// way out.
TEST(WaylandCompositorLossTest, ALostCompositorEndsTheProgramWithOneLine) {
  if (std::string missing = MissingTools(); !missing.empty()) GTEST_SKIP() << missing;
  auto sway = std::make_unique<Sway>(kScreen, 1);
  ASSERT_TRUE(sway->Started()) << "sway did not start: " << sway->Log();
  WaylandProgram program(sway->Display(), std::string(BOARDAID_PROGRAM_DIR) + "/BoardAidFull.exe");
  ASSERT_TRUE(WaitUntil([&] { return sway->Window("Instructions for Settings utility").has_value(); }))
      << "the program did not come up; " << program.ErrorOutput();
  sway.reset();
  std::optional<int> status = program.WaitForEnd(15000);
  ASSERT_TRUE(status.has_value()) << "the program did not end";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << *status;
  // Why, in the system's words (a broken pipe, a reset connection), in one line; a sanitizer
  // build's own report may follow it.
  const std::string errors = program.ErrorOutput();
  EXPECT_EQ(errors.rfind("BoardAidFull: The connection to the Wayland compositor was lost (", 0), 0u)
      << errors;
  EXPECT_EQ(LinesOf(errors, "BoardAidFull: "), 1) << errors;
}

// The selector on sway: a double click on the upper photograph starts the full-height board's
// settings program, natively too, and the selector ends.
class WaylandSelectorTest : public ::testing::TestWithParam<int> {};

TEST_P(WaylandSelectorTest, ADoubleClickOnTheUpperPhotographStartsItsSettingsProgram) {
  if (std::string missing = MissingTools(); !missing.empty()) GTEST_SKIP() << missing;
  Sway sway(kScreen, GetParam());
  ASSERT_TRUE(sway.Started()) << "sway did not start: " << sway.Log();
  WaylandProgram selector(sway.Display(), std::string(BOARDAID_PROGRAM_DIR) + "/BoardAidPick.exe");
  std::optional<SwayWindow> window;
  ASSERT_TRUE(WaitUntil([&] { return (window = sway.Window("Setup Selector")).has_value(); }))
      << "the selector's window did not appear; " << selector.ErrorOutput();
  const TPoint upper{window->content.Left + 3 + 343 / 2, window->content.Top + 3 + 202 / 2};
  // The first click may come before the selector has painted: it counts all the same.
  sway.Click(upper);
  sway.Click(upper);
  std::optional<int> status = selector.WaitForEnd(10000);
  ASSERT_TRUE(status.has_value()) << "the selector did not end; " << selector.ErrorOutput();
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
  std::optional<SwayWindow> settings;
  ASSERT_TRUE(WaitUntil([&] { return (settings = sway.Window("Setup")).has_value(); }))
      << "no window of the settings program";
  EXPECT_EQ(settings->appId, "BoardAidFull");
  EXPECT_EQ(settings->outer, Bounds(0, 0, kScreen.cx, kScreen.cy));
  // The settings program runs on, in the session the selector left; sway's end ends it.
}

INSTANTIATE_TEST_SUITE_P(Sway, WaylandSelectorTest, ::testing::Values(1, 2),
                         [](const auto& param) { return "Scale" + std::to_string(param.param); });

}  // namespace
}  // namespace ui::test
