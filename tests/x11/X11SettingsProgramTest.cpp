// Each settings program as a user meets it, run as a program of its own on desktops of several
// kinds: under each window manager from the start, under none, with one that comes up after
// the program, and with one killed and started again while popups are open. On every one the
// program fills the screen with the photograph centred and the rings over the jumpers; the help
// window comes up by itself above it; "Start" opens the Baud Multiplier popup above the main
// window, picking 8X moves the drawn cap, "Done" closes it and the Help menu's keys typed at
// once reach the main window; pointing at the termination
// ring opens and activates its popup, a click pins it; the Settings menu closes it from the
// keyboard with the pointer resting on the ring; Escape closes the support window; File, Exit
// ends the program cleanly, and no error box ever shows.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <tuple>

#include <sys/wait.h>

#include "SetupCtrls/FocusMark.h"
#include "SettingsProgramDriver.h"
#include "X11Env.h"
#include "controls/MenuBar.h"
#include "core/Resources.h"
#include "graphics/Jpeg.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace ui::test {
namespace {

const SettingsProgram kPrograms[] = {FullProgram(), SlimProgram()};

class X11SettingsProgramTest
    : public X11Test,
      public ::testing::WithParamInterface<std::tuple<SettingsProgram, Desktop>> {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    const Desktop& desktop = std::get<1>(GetParam());
    if (desktop.manager != nullptr && !ProgramInstalled(desktop.manager->program)) {
      GTEST_SKIP() << desktop.manager->program << " is not installed";
    }
    auto data = FindResource(std::get<0>(GetParam()).photo);
    ASSERT_TRUE(data.has_value());
    DecodeJpeg(Bytes(data->begin(), data->end()), photo_);
    if (desktop.arrival == Arrival::FromTheStart ||
        desktop.arrival == Arrival::KilledAndRestarted) {
      ASSERT_TRUE(StartWindowManager(windowManager_, *desktop.manager))
          << desktop.manager->name << " did not start";
    }
    program_ = std::make_unique<SettingsProgramDriver>(*observer_, displayName_,
                                                       std::get<0>(GetParam()).program);
  }
  void TearDown() override {
    program_.reset();
    X11Test::TearDown();
  }

  const SettingsProgram& Program() const { return std::get<0>(GetParam()); }
  const Desktop& OnDesktop() const { return std::get<1>(GetParam()); }
  std::string Errors() const { return program_->Errors(); }

  bool Managed(WindowId window) const { return observer_->TopLevelOf(window) != window; }
  // In a window manager's frame and on the screen again: a manager that takes on windows
  // already shown maps its frames after it has put them in, and until then a click there
  // reaches the root.
  bool TakenOn(WindowId window) const { return Managed(window) && observer_->Viewable(window); }
  bool OnTopOf(WindowId upper, WindowId lower) const {
    auto order = observer_->RootChildren();
    auto u = std::find(order.begin(), order.end(), observer_->TopLevelOf(upper));
    auto l = std::find(order.begin(), order.end(), observer_->TopLevelOf(lower));
    return u != order.end() && l != order.end() && u > l;
  }
  bool Focused(WindowId window) const {
    WindowId focus = observer_->Focus();
    return focus != 0 && observer_->TopLevelOf(focus) == observer_->TopLevelOf(window);
  }
  bool FillsScreen(WindowId main) const { return program_->FillsScreen(main, ScreenToRun()); }
  // Opens a menu of the main window with Alt and its letter, and chooses the entry by letter.
  // Returns once the menu has gone again: the next menu may drop down in the same window, and
  // would not be told from this one while it is still up.
  bool ChooseFromMenu(KeySym menu, KeySym entry) const {
    auto before = program_->DropDowns();
    observer_->Type(menu, {XK_Alt_L});
    if (!program_->DropDownOpens(before)) return false;
    observer_->Type(entry);
    return WaitFor([&] {
      auto now = program_->DropDowns();
      return std::all_of(now.begin(), now.end(), [&](WindowId w) { return before.count(w); });
    });
  }
  // Gives the main window the keyboard by a click on a spot of it that holds nothing.
  ::testing::AssertionResult ActivateMain(WindowId main, bool managerJustCame = false) const {
    TRect content = observer_->OnRoot(main);
    const TPoint spot{content.Right - 4, content.Bottom - 4};
    if (!observer_->ClickRead(main, spot, managerJustCame ? 3 : 1)) {
      return ::testing::AssertionFailure() << "the program did not read the click";
    }
    if (!WaitFor([&] { return Focused(main); })) {
      return ::testing::AssertionFailure()
             << "the click did not give it the focus; '"
             << observer_->Text(observer_->Focus(), "WM_NAME") << "' has it";
    }
    return ::testing::AssertionSuccess();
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
  // Whether a box with the program's name for caption (where its error reports go) is up.
  bool ErrorBoxShown() const {
    std::string name = Program().program;
    return ViewableWindow(*observer_, name.substr(0, name.find('.'))) != 0;
  }

  // From start-up to the first popup closed by "Done"; returns the main window.
  WindowId StartUpAndFirstPopup();
  void CheckPhotographAndRings(WindowId main, TPoint* photo);
  void KillAndRestartWindowManager(WindowId main, WindowId popup);

  TBitmap photo_;
  std::unique_ptr<SettingsProgramDriver> program_;
};

WindowId X11SettingsProgramTest::StartUpAndFirstPopup() {
  const SettingsProgram& c = Program();
  WindowId main = observer_->WaitForShown("Setup");
  EXPECT_NE(main, 0u) << "the main window did not appear" << Errors();
  if (main == 0) return 0;
  // The help window comes up by itself shortly after start-up; by then the first paint is done.
  WindowId help = observer_->WaitForShown("Instructions for Settings utility");
  EXPECT_NE(help, 0u) << "the help window did not appear" << Errors();
  if (help == 0) return 0;
  if (OnDesktop().arrival == Arrival::AfterTheProgram) {
    EXPECT_TRUE(StartWindowManager(windowManager_, *OnDesktop().manager));
    EXPECT_TRUE(WaitFor([&] { return TakenOn(main) && TakenOn(help); }))
        << "the late window manager did not take the windows on";
  }
  EXPECT_TRUE(WaitFor([&] { return FillsScreen(main); }))
      << "the main window does not fill the screen";
  EXPECT_TRUE(WaitFor([&] { return OnTopOf(help, main); })) << "help below the main window";

  TRect helpContent = observer_->OnRoot(help);
  const TPoint start = SettingsProgramDriver::StartButton(helpContent);
  if (OnDesktop().arrival == Arrival::AfterTheProgram) {
    observer_->ClickRead(main, start, 3);
  } else {
    program_->Click(start);
  }
  WindowId clock = observer_->WaitForShown("Baud Multiplier");
  EXPECT_NE(clock, 0u) << "Start did not open the Baud Multiplier popup" << Errors();
  if (clock == 0) return 0;
  EXPECT_TRUE(WaitFor([&] { return !observer_->Viewable(help); }));
  EXPECT_TRUE(WaitFor([&] { return OnTopOf(clock, main); })) << "popup below the main window";

  TRect popup = observer_->OnRoot(clock);
  // A compositing manager keeps each window's own pixels apart from the screen. mutter's
  // screen now and then keeps showing the popup as it was before the list dropped down, while
  // the window itself holds the new picture. There the window's own pixels tell whether the
  // cap moved.
  const bool ownPixels = OnDesktop().manager != nullptr && OnDesktop().manager->composites;
  const WindowId shown = ownPixels ? clock : observer_->Root();
  const TPoint origin = ownPixels ? TPoint{0, 0} : TPoint{popup.Left, popup.Top};
  TRect jumper = Bounds(origin.X + c.clockJumper.Left, origin.Y + c.clockJumper.Top,
                        c.clockJumper.Width(), c.clockJumper.Height());
  const int maroonBefore = MaroonInLeftThird(*observer_, shown, jumper);
  EXPECT_TRUE(program_->OpenComboList(popup)) << "the combo box's list did not drop down";
  program_->Click8X(popup);
  EXPECT_TRUE(WaitFor([&] { return MaroonInLeftThird(*observer_, shown, jumper) > maroonBefore; }))
      << "the cap did not move onto the left pins";

  // Keys typed the moment the popup goes reach the main window, which takes over from it.
  program_->ClickDone(popup);
  observer_->Type(XK_h, {XK_Alt_L});
  observer_->Type(XK_t);
  EXPECT_TRUE(WaitFor([&] { return !observer_->Viewable(clock); })) << "Done left it open";
  const WindowId support = observer_->WaitForShown("Technical Support");
  EXPECT_NE(support, 0u) << "the keys typed as the popup closed were lost" << Errors();
  if (support == 0) return 0;
  EXPECT_TRUE(WaitFor([&] { return Focused(support); })) << "the support window is not active";
  observer_->Type(XK_Escape);
  EXPECT_TRUE(WaitFor([&] { return !observer_->Viewable(support); })) << "Escape left it open";
  return main;
}

// With no window over it now, each ring shows blended onto the centred photograph inside its
// rectangle, and the photograph is untouched just outside it.
void X11SettingsProgramTest::CheckPhotographAndRings(WindowId main, TPoint* photo) {
  const SettingsProgram& c = Program();
  // Centred on the outside of the window, as the window manager frames it now (a maximised
  // window's own frame, not that of a normal window), or on the window alone without one.
  // Where the popup was, the window repaints shortly after it went; a window manager that
  // came late may still be maximising the window, in its own time: the window, its frame and
  // the photograph are looked at again until the photograph is centred or the time is up.
  TRect content;
  TPoint centred;
  std::optional<TPoint> found;
  WaitFor([&] {
    content = observer_->OnRoot(main);
    std::vector<long> frame = observer_->Longs(main, "_NET_FRAME_EXTENTS");
    if (frame.size() != 4) frame.assign(4, 0);
    const int outerWidth = content.Width() + static_cast<int>(frame[0] + frame[1]);
    const int outerHeight = content.Height() + static_cast<int>(frame[2] + frame[3]);
    centred = {content.Left + (outerWidth - photo_.Width()) / 2,
               content.Top + TMenuBar::kHeight + (outerHeight - photo_.Height()) / 2};
    found = FindPhotograph(content);
    return found == centred;
  });
  ASSERT_TRUE(found.has_value()) << "the photograph is not on the screen";
  *photo = *found;
  EXPECT_EQ(photo->X, centred.X) << "not centred";
  EXPECT_EQ(photo->Y, centred.Y) << "not centred";
  auto shown = observer_->Capture(observer_->Root(),
                                  Bounds(photo->X, photo->Y, photo_.Width(), photo_.Height()));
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
}

void X11SettingsProgramTest::KillAndRestartWindowManager(WindowId main, WindowId popup) {
  windowManager_.Kill();
  ASSERT_TRUE(WaitFor([&] { return !Managed(main) && !Managed(popup); }))
      << "the windows did not come back to the root";
  // A popup whose map the manager had not carried out is mapped again by the program.
  EXPECT_TRUE(WaitFor([&] { return observer_->Viewable(popup); }))
      << "the popup went with the window manager";
  EXPECT_TRUE(WaitFor([&] { return FillsScreen(main); })) << "alone, the main window shrank";
  EXPECT_TRUE(WaitFor([&] { return OnTopOf(popup, main); })) << "alone, the popup went below";
  ASSERT_TRUE(StartWindowManager(windowManager_, *OnDesktop().manager))
      << OnDesktop().manager->name << " did not start again";
  EXPECT_TRUE(WaitFor([&] { return TakenOn(main) && TakenOn(popup); }))
      << "the windows were not taken on again";
  EXPECT_TRUE(WaitFor([&] { return FillsScreen(main); }));
  EXPECT_TRUE(WaitFor([&] { return OnTopOf(popup, main); })) << "popup below the main window";
  EXPECT_TRUE(program_->Process().Running()) << "the program ended" << Errors();
}

TEST_P(X11SettingsProgramTest, AsAUserMeetsIt) {
  const SettingsProgram& c = Program();
  const WindowId main = StartUpAndFirstPopup();
  ASSERT_NE(main, 0u);
  ASSERT_FALSE(HasFailure());
  TPoint photo;
  CheckPhotographAndRings(main, &photo);
  ASSERT_FALSE(HasFailure());

  // Pointing at the termination ring opens its popup as the active window; a click pins it.
  const TPoint termRing{photo.X + c.termRing.Left + c.termRing.Width() / 2,
                        photo.Y + c.termRing.Top + c.termRing.Height() / 2};
  observer_->MovePointer(termRing.X, termRing.Y);
  const WindowId term = observer_->WaitForShown("Port Termination");
  ASSERT_NE(term, 0u) << "no popup over the termination ring" << Errors();
  EXPECT_TRUE(WaitFor([&] { return Focused(term); })) << "the hovered popup is not active";
  EXPECT_TRUE(WaitFor([&] { return OnTopOf(term, main); })) << "popup below the main window";
  // The popup may cover the middle of a tall ring: the click goes to a part of it left free.
  const TRect popupOuter = observer_->OnRoot(observer_->TopLevelOf(term));
  TPoint ringSpot = termRing;
  for (int y = photo.Y + c.termRing.Bottom - 4; y > photo.Y + c.termRing.Top; --y) {
    ringSpot.Y = y;
    if (!popupOuter.Contains(ringSpot)) break;
  }
  ASSERT_FALSE(popupOuter.Contains(ringSpot)) << "the popup covers the whole ring";
  EXPECT_TRUE(observer_->ClickRead(main, ringSpot)) << "the program did not read the click";
  const bool restarted = OnDesktop().arrival == Arrival::KilledAndRestarted;
  if (restarted) KillAndRestartWindowManager(main, term);

  // Pinned, it stays open while the pointer goes away (a move on the main window's inside
  // would have closed it otherwise); with the pointer back resting on its ring, the Settings
  // menu's entry closes it from the keyboard, for good.
  ASSERT_TRUE(ActivateMain(main, restarted)) << "a click did not activate the main window";
  observer_->MovePointer(ringSpot.X, ringSpot.Y);
  ASSERT_TRUE(ChooseFromMenu(XK_s, XK_p)) << "the Settings menu did not drop down";
  EXPECT_TRUE(WaitFor([&] { return !observer_->Viewable(term); })) << "the entry left it open";

  // Escape closes the support window; its showing also tells that everything before it was
  // handled, the popup's closing included. The main window has the keyboard again first.
  ASSERT_TRUE(WaitFor([&] { return Focused(main); }))
      << "the main window did not take the keyboard back; '"
      << observer_->Text(observer_->Focus(), "WM_NAME") << "' has it";
  ASSERT_TRUE(ChooseFromMenu(XK_h, XK_t)) << "the Help menu did not drop down" << Errors();
  const WindowId support = observer_->WaitForShown("Technical Support");
  ASSERT_NE(support, 0u) << "no support window" << Errors();
  EXPECT_FALSE(observer_->Viewable(term)) << "the popup opened again under the resting pointer";
  ASSERT_TRUE(WaitFor([&] { return Focused(support); })) << "the support window is not active";
  observer_->Type(XK_Escape);
  EXPECT_TRUE(WaitFor([&] { return !observer_->Viewable(support); })) << "Escape left it open";

  EXPECT_FALSE(ErrorBoxShown()) << Errors();
  ASSERT_TRUE(ActivateMain(main));
  ASSERT_TRUE(ChooseFromMenu(XK_f, XK_e)) << "the File menu did not drop down";
  std::optional<int> status = program_->Process().WaitForEnd(15000);
  ASSERT_TRUE(status.has_value()) << "File, Exit did not end the program";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "ended with " << *status
                                                                << Errors();
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, X11SettingsProgramTest,
    ::testing::Combine(::testing::ValuesIn(kPrograms), ::testing::ValuesIn(Desktops())),
    [](const auto& param) {
      std::string program = std::get<0>(param.param).program;
      return program.substr(0, program.find('.')) + "_" + DesktopName(std::get<1>(param.param));
    });

// The rings by keyboard: Tab to the photograph shows the mark round the First
// ring, the arrows take it to the other ring and back, Enter opens the clock popup with the
// focus in its combo box, Down sets 8X and moves the drawn cap, Escape comes back to the
// photograph with the clock ring current, and F6 and Shift+F6 go between the main window and
// the popup pinned again with Enter. Every key waits for the window it is meant for to have
// the keyboard.
class X11RingsByKeyboardTest : public X11SettingsProgramTest {
 protected:
  // The mark's two lines outward from the middle of the ring's left side and of its top side.
  // The photograph may still move by a few pixels as the window manager settles the frame, so
  // the ring is looked for within kSlack pixels of where it was seen.
  bool MarkedRound(TPoint photo, TRect ring) const {
    constexpr int kSlack = 4;
    const TRect around = Bounds(photo.X + ring.Left - 2 * kSlack, photo.Y + ring.Top - 2 * kSlack,
                                ring.Width() + 4 * kSlack, ring.Height() + 4 * kSlack);
    auto shown = observer_->Capture(observer_->Root(), around);
    auto at = [&](int x, int y) { return shown->Pixel(x - around.Left, y - around.Top); };
    for (int dy = -kSlack; dy <= kSlack; ++dy) {
      for (int dx = -kSlack; dx <= kSlack; ++dx) {
        const int left = photo.X + ring.Left + dx, top = photo.Y + ring.Top + dy;
        const int midX = left + ring.Width() / 2, midY = top + ring.Height() / 2;
        if (at(left, midY) == TFocusMark::kDark && at(left - 1, midY) == TFocusMark::kLight &&
            at(midX, top) == TFocusMark::kDark && at(midX, top - 1) == TFocusMark::kLight) {
          return true;
        }
      }
    }
    return false;
  }
  // Who has the keyboard, for a failure's message.
  std::string FocusHolder() const {
    const WindowId focus = observer_->Focus();
    return "; '" + observer_->Text(focus, "WM_NAME") +
           "' has the keyboard (window " + std::to_string(focus) + ")";
  }
  bool TypeInto(WindowId window, KeySym key, const std::vector<unsigned long>& modifiers = {}) const {
    if (!WaitFor([&] { return Focused(window); })) return false;
    observer_->Type(key, modifiers);
    return true;
  }
};

TEST_P(X11RingsByKeyboardTest, TabArrowsEnterASettingEscapeAndF6) {
  const SettingsProgram& c = Program();
  const WindowId main = observer_->WaitForShown("Setup");
  ASSERT_NE(main, 0u) << "the main window did not appear" << Errors();
  const WindowId help = observer_->WaitForShown("Instructions for Settings utility");
  ASSERT_NE(help, 0u) << "the help window did not appear" << Errors();
  ASSERT_TRUE(WaitFor([&] { return FillsScreen(main); }));
  // The help window closed by its close box, as the user who wants no guided start does.
  observer_->SendProtocol(help, "WM_DELETE_WINDOW");
  ASSERT_TRUE(WaitFor([&] { return !observer_->Viewable(help); })) << "help stayed";
  ASSERT_TRUE(WaitFor([&] { return Focused(main); })) << "the keyboard did not come back to it";
  // Where the photograph shows, with no window over it yet. Its centring is the desktop
  // cases' to check.
  std::optional<TPoint> found;
  ASSERT_TRUE(WaitFor([&] { return (found = FindPhotograph(observer_->OnRoot(main))).has_value(); }))
      << "the photograph is not on the screen";
  const TPoint photo = *found;
  EXPECT_FALSE(MarkedRound(photo, c.clockRing)) << "a mark before the keyboard was used";

  ASSERT_TRUE(TypeInto(main, XK_Tab));
  EXPECT_TRUE(WaitFor([&] { return MarkedRound(photo, c.clockRing); }))
      << "Tab did not mark the First ring" << Errors();
  ASSERT_TRUE(TypeInto(main, XK_Left));
  EXPECT_TRUE(WaitFor([&] {
    return MarkedRound(photo, c.termRing) && !MarkedRound(photo, c.clockRing);
  })) << "Left did not take the mark to the termination ring";
  ASSERT_TRUE(TypeInto(main, XK_Up));
  EXPECT_TRUE(WaitFor([&] {
    return MarkedRound(photo, c.clockRing) && !MarkedRound(photo, c.termRing);
  })) << "Up did not bring the mark back to the clock ring";

  ASSERT_TRUE(TypeInto(main, XK_Return));
  const WindowId clock = observer_->WaitForShown("Baud Multiplier");
  ASSERT_NE(clock, 0u) << "Enter did not open the clock ring's popup" << Errors();
  ASSERT_TRUE(WaitFor([&] { return Focused(clock); })) << "the popup did not take the keyboard";
  EXPECT_TRUE(WaitFor([&] { return !MarkedRound(photo, c.clockRing); }))
      << "the mark stayed while the popup has the keyboard";
  const TRect popup = observer_->OnRoot(clock);
  const bool ownPixels = OnDesktop().manager->composites;
  const WindowId shown = ownPixels ? clock : observer_->Root();
  const TPoint origin = ownPixels ? TPoint{0, 0} : TPoint{popup.Left, popup.Top};
  const TRect jumper = Bounds(origin.X + c.clockJumper.Left, origin.Y + c.clockJumper.Top,
                              c.clockJumper.Width(), c.clockJumper.Height());
  const int maroonBefore = MaroonInLeftThird(*observer_, shown, jumper);
  ASSERT_TRUE(TypeInto(clock, XK_Down));  // the combo box has the focus: 1X to 8X
  EXPECT_TRUE(WaitFor([&] { return MaroonInLeftThird(*observer_, shown, jumper) > maroonBefore; }))
      << "Down in the combo box did not move the cap onto the left pins";

  ASSERT_TRUE(TypeInto(clock, XK_Escape));
  EXPECT_TRUE(WaitFor([&] { return !observer_->Viewable(clock); })) << "Escape left it open";
  EXPECT_TRUE(WaitFor([&] { return Focused(main); })) << "the main window did not get the keyboard" << FocusHolder();
  EXPECT_TRUE(WaitFor([&] { return MarkedRound(photo, c.clockRing); }))
      << "Escape did not come back to the clock ring" << Errors();

  // Pinned again; F6 and Shift+F6 go between it and the main window.
  ASSERT_TRUE(TypeInto(main, XK_space));
  ASSERT_TRUE(WaitFor([&] { return observer_->Viewable(clock) && Focused(clock); }))
      << "Space did not open the popup again";
  ASSERT_TRUE(TypeInto(clock, XK_F6));
  EXPECT_TRUE(WaitFor([&] { return Focused(main); })) << "F6 did not go to the main window" << FocusHolder();
  EXPECT_TRUE(WaitFor([&] { return MarkedRound(photo, c.clockRing); }));
  EXPECT_TRUE(observer_->Viewable(clock)) << "F6 closed the pinned popup";
  ASSERT_TRUE(TypeInto(main, XK_F6));
  EXPECT_TRUE(WaitFor([&] { return Focused(clock); })) << "F6 did not go to the pinned popup" << FocusHolder();
  // The main window heard that it lost the keyboard: its mark is gone.
  EXPECT_TRUE(WaitFor([&] { return !MarkedRound(photo, c.clockRing); }));
  ASSERT_TRUE(TypeInto(clock, XK_F6, {XK_Shift_L}));
  EXPECT_TRUE(WaitFor([&] { return Focused(main); })) << "Shift+F6 did not go back" << FocusHolder() << Errors();
  EXPECT_TRUE(WaitFor([&] { return MarkedRound(photo, c.clockRing); }));

  EXPECT_FALSE(ErrorBoxShown()) << Errors();
  ASSERT_TRUE(ChooseFromMenu(XK_f, XK_e)) << "the File menu did not drop down";
  std::optional<int> status = program_->Process().WaitForEnd(15000);
  ASSERT_TRUE(status.has_value()) << "File, Exit did not end the program";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << Errors();
}

const WindowManager& Manager(const char* name) {
  const auto& managers = WindowManagers();
  return *std::find_if(managers.begin(), managers.end(),
                       [&](const WindowManager& m) { return std::string(m.name) == name; });
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, X11RingsByKeyboardTest,
    ::testing::Combine(::testing::ValuesIn(kPrograms),
                       ::testing::Values(Desktop{&Manager("openbox"), Arrival::FromTheStart},
                                         Desktop{&Manager("metacity"), Arrival::FromTheStart})),
    [](const auto& param) {
      std::string program = std::get<0>(param.param).program;
      return program.substr(0, program.find('.')) + "_" + DesktopName(std::get<1>(param.param));
    });

}  // namespace
}  // namespace ui::test
