// A main window with a popup (a stay-on-top tool window, as the rings' popups are) on the
// desktop matrix: each showing of the popup is at its own place and size, whatever the window
// manager does to a withdrawn window or however often it is restarted; popups stay off the task
// bar; a popup the manager iconifies is put away and leaves the main window on the screen; a
// maximised window the manager restores is centred at its normal size; an open drop-down list
// closes on a click anywhere outside it and on Escape.

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "X11Env.h"
#include "backend/x11/X11Backend.h"
#include "controls/Application.h"
#include "controls/ComboBox.h"
#include "core/MessageQueue.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace ui::test {
namespace {

constexpr TRect kPopupBounds{430, 150, 430 + 230, 150 + 200};

class X11DesktopFixture : public X11Test, public ::testing::WithParamInterface<Desktop> {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    const Desktop& desktop = GetParam();
    if (desktop.manager != nullptr) {
      if (!ProgramInstalled(desktop.manager->program)) {
        GTEST_SKIP() << desktop.manager->program << " is not installed";
      }
      ASSERT_TRUE(StartWindowManager(windowManager_, *desktop.manager))
          << desktop.manager->name << " did not start";
      // A program starts on a desktop whose manager is running.
      backend_ = CreateX11Backend("BoardAidTest");
    }
    app_ = std::make_unique<TApplication>(std::move(backend_));
    app_->OnException = [this](TObject*, const std::exception& e) { reports_.push_back(e.what()); };
  }
  void TearDown() override {
    if (app_ != nullptr) {
      EXPECT_TRUE(reports_.empty()) << reports_.front();
    }
    app_.reset();
    TMessageQueue::Instance().Reset();
    X11Test::TearDown();
  }

  const WindowManager* Manager() const { return GetParam().manager; }
  // Runs the application's loop until done() holds, for at most timeoutMs.
  bool LoopUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      app_->ProcessMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
  WindowId Shown(const std::string& title) {
    WindowId window = 0;
    LoopUntil([&] {
      window = observer_->FindByTitle(title);
      return window != 0 && observer_->Viewable(window);
    });
    return window;
  }
  // The window's outside on the root: its inside and the frame its manager says it has.
  TRect Outer(WindowId window) const {
    TRect inside = observer_->OnRoot(window);
    std::vector<long> e = observer_->Longs(window, "_NET_FRAME_EXTENTS");
    if (e.size() != 4) return inside;
    return {inside.Left - static_cast<int>(e[0]), inside.Top - static_cast<int>(e[2]),
            inside.Right + static_cast<int>(e[1]), inside.Bottom + static_cast<int>(e[3])};
  }
  // In a frame of the manager's, or on the screen by itself without a manager.
  bool TakenOn(WindowId window) const {
    return observer_->Viewable(window) &&
           (Manager() == nullptr || observer_->TopLevelOf(window) != window);
  }
  bool Focused(WindowId window) const {
    WindowId focus = observer_->Focus();
    return focus != 0 && observer_->TopLevelOf(focus) == observer_->TopLevelOf(window);
  }
  std::vector<std::string> States(WindowId window) const {
    return observer_->AtomNames(window, "_NET_WM_STATE");
  }
  static bool Has(const std::vector<std::string>& list, const char* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
  }

  TForm* ShowMain(TRect bounds = Bounds(20, 40, 500, 400)) {
    TForm* main = app_->CreateForm<TForm>();
    main->SetCaption("Main");
    main->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    main->Show();
    mainWindow_ = Shown("Main");
    EXPECT_NE(mainWindow_, 0u) << "the main window did not appear";
    return main;
  }
  // A popup as the rings build theirs: a sizeable, stay-on-top tool window at a place of its own.
  TForm* MakePopup() {
    TForm* popup = app_->CreateForm<TForm>();
    popup->SetCaption("Popup");
    popup->SetBorderStyle(bsSizeToolWin);
    popup->SetFormStyle(fsStayOnTop);
    popup->SetBounds(kPopupBounds.Left, kPopupBounds.Top, kPopupBounds.Width(),
                     kPopupBounds.Height());
    return popup;
  }
  // Shows it and waits for the manager to have it where the form says it is.
  ::testing::AssertionResult ShowSettled(TForm* form, WindowId* window) {
    form->Show();
    *window = Shown(form->Caption());
    if (*window == 0) return ::testing::AssertionFailure() << "not shown";
    // A manager that tells the frame it gave the window: the form has heard of it.
    auto frameKnown = [&] {
      return observer_->Longs(*window, "_NET_FRAME_EXTENTS").size() != 4 ||
             Outer(*window) == form->BoundsRect();
    };
    if (!LoopUntil([&] {
          return TakenOn(*window) && observer_->OnRoot(*window) == form->ContentRectOnScreen() &&
                 frameKnown();
        })) {
      TRect on = observer_->OnRoot(*window), said = form->ContentRectOnScreen();
      return ::testing::AssertionFailure()
             << "the window's inside is at " << on.Left << "," << on.Top << " " << on.Width()
             << "x" << on.Height() << ", the form's at " << said.Left << "," << said.Top << " "
             << said.Width() << "x" << said.Height();
    }
    return ::testing::AssertionSuccess();
  }

  void PopupsStayOffTheTaskBar();

  std::unique_ptr<TApplication> app_;
  std::vector<std::string> reports_;
  WindowId mainWindow_ = 0;
};

std::string Describe(TRect r) {
  return std::to_string(r.Left) + "," + std::to_string(r.Top) + " " + std::to_string(r.Width()) +
         "x" + std::to_string(r.Height());
}

class X11DesktopPopupTest : public X11DesktopFixture {};
// Also run with each manager killed and started again while the popup is hidden.
class X11PopupShowingTest : public X11DesktopFixture {};

// openbox sets a withdrawn window's frame to nothing, and leaves it where its frame's corner
// was; a manager killed and started again takes a hidden window on afresh. Neither moves or
// resizes a popup: it shows where it was every time, 25 hovers in a row.
TEST_P(X11PopupShowingTest, PopupShowsAtItsOwnPlaceAndSizeAtEveryShowing) {
  ShowMain();
  TForm* popup = MakePopup();
  WindowId window = 0;
  ASSERT_TRUE(ShowSettled(popup, &window));
  const TRect inside = observer_->OnRoot(window);
  const TRect bounds = popup->BoundsRect();
  for (int showing = 2; showing <= 25; ++showing) {
    SCOPED_TRACE("showing " + std::to_string(showing));
    popup->Hide();
    // As slowly as a user moves: the manager has let go of the window before it shows again.
    ASSERT_TRUE(LoopUntil([&] {
      return !observer_->Viewable(window) &&
             (Manager() == nullptr || observer_->TopLevelOf(window) == window);
    }));
    if (showing == 13 && GetParam().arrival == Arrival::KilledAndRestarted) {
      windowManager_.Kill();
      ASSERT_TRUE(StartWindowManager(windowManager_, *Manager())) << "no new manager";
    }
    ASSERT_TRUE(ShowSettled(popup, &window));
    ASSERT_EQ(Describe(observer_->OnRoot(window)), Describe(inside));
    ASSERT_EQ(Describe(popup->BoundsRect()), Describe(bounds));
  }
}

// Tool windows of every toolkit ask to be left off the task bar and the pager; main windows
// are on them.
void X11DesktopFixture::PopupsStayOffTheTaskBar() {
  ShowMain();
  TForm* popup = MakePopup();
  WindowId window = 0;
  ASSERT_TRUE(ShowSettled(popup, &window));
  // A manager keeps _NET_WM_STATE itself once it has the window; one that supports the states
  // keeps them in it.
  std::vector<std::string> supported = observer_->AtomNames(observer_->Root(), "_NET_SUPPORTED");
  auto supports = [&](const char* state) { return Manager() == nullptr || Has(supported, state); };
  if (!supports("_NET_WM_STATE_SKIP_TASKBAR") && !supports("_NET_WM_STATE_SKIP_PAGER")) {
    GTEST_SKIP() << Manager()->name << " keeps neither state (neither is in its _NET_SUPPORTED)";
  }
  for (const char* state : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
    if (!supports(state)) continue;
    EXPECT_TRUE(LoopUntil([&] { return Has(States(window), state); })) << state;
    EXPECT_FALSE(Has(States(mainWindow_), state)) << state << " on the main window";
  }
  // Shown again, it still asks. (Where it shows again is the showings case's to check, on the
  // managers of the matrix; icewm now and then puts it a frame off, which is not followed yet.)
  popup->Hide();
  ASSERT_TRUE(LoopUntil([&] { return !observer_->Viewable(window); }));
  popup->Show();
  window = Shown(popup->Caption());
  ASSERT_TRUE(LoopUntil([&] { return window != 0 && TakenOn(window); })) << "not shown again";
  if (supports("_NET_WM_STATE_SKIP_TASKBAR")) {
    EXPECT_TRUE(LoopUntil([&] { return Has(States(window), "_NET_WM_STATE_SKIP_TASKBAR"); }));
  }
}

TEST_P(X11DesktopPopupTest, PopupsStayOffTheTaskBarAndThePager) { PopupsStayOffTheTaskBar(); }

// The popup's minimise button (openbox shows one whatever the hints say) asks the manager to
// iconify it, as WM_CHANGE_STATE does; openbox iconifies the main window with it. The popup is
// put away as its close box would put it away, and the main window stays on the screen.
TEST_P(X11DesktopPopupTest, IconifiedPopupIsPutAwayAndTheMainWindowStays) {
  if (Manager() == nullptr || !Manager()->iconifiesToolWindows) {
    GTEST_SKIP() << "nothing iconifies tool windows here";
  }
  ShowMain();
  TForm* popup = MakePopup();
  int closes = 0;
  popup->OnClose = [&](TObject*, TCloseAction&) { ++closes; };
  WindowId window = 0;
  ASSERT_TRUE(ShowSettled(popup, &window));
  const TRect bounds = popup->BoundsRect();
  popup->SetFocus();  // as a ring's popup takes the focus when it opens
  ASSERT_TRUE(LoopUntil([&] { return Focused(window); })) << "the popup is not active";

  constexpr long kIconicState = 3;
  observer_->AskWindowManager(window, "WM_CHANGE_STATE", kIconicState);
  // A manager takes requests in order: once it has carried out a later one (leaving the main
  // window off the pager, which nothing here looks at), it has decided on the popup. xfwm4 now
  // and then leaves the popup as it is; then there is nothing to put away.
  constexpr long kAdd = 1;
  observer_->AskWindowManager(
      mainWindow_, "_NET_WM_STATE", kAdd,
      static_cast<long>(observer_->Intern("_NET_WM_STATE_SKIP_PAGER")));
  ASSERT_TRUE(LoopUntil([&] {
    return Has(States(mainWindow_), "_NET_WM_STATE_SKIP_PAGER");
  })) << "the manager took no request";
  // The popup ends put away, or normal on the screen where the manager left it or brought it
  // back at once (xfwm4 does either): then the program had nothing to put away.
  auto putAway = [&] { return closes == 1 && !popup->Visible(); };
  auto leftAsItIs = [&] {
    std::vector<long> state = observer_->Longs(window, "WM_STATE");
    return closes == 0 && observer_->Viewable(window) && !state.empty() && state[0] == 1;
  };
  ASSERT_TRUE(LoopUntil([&] { return putAway() || leftAsItIs(); }))
      << "the popup was neither put away nor left on the screen";
  if (!putAway()) GTEST_SKIP() << Manager()->name << " did not iconify the popup";
  EXPECT_TRUE(LoopUntil([&] { return !observer_->Viewable(window); }));
  EXPECT_TRUE(LoopUntil([&] {
    std::vector<long> state = observer_->Longs(mainWindow_, "WM_STATE");
    return observer_->Viewable(mainWindow_) && !state.empty() && state[0] == 1;
  })) << "the main window is not on the screen";
  // And the popup comes back as it was.
  ASSERT_TRUE(ShowSettled(popup, &window));
  EXPECT_EQ(Describe(popup->BoundsRect()), Describe(bounds));
}

// A window shown maximised, restored by the user through the window manager, goes to its
// normal size centred on the screen, and knows it is no longer maximised.
TEST_P(X11DesktopPopupTest, RestoredMaximisedWindowIsCentredAtItsNormalSize) {
  if (Manager() == nullptr || Manager()->tiles) GTEST_SKIP() << "nothing maximises windows";
  TForm* main = app_->CreateForm<TForm>();
  main->SetCaption("Main");
  main->SetColor(clRed);
  main->SetBounds(0, 0, 500, 400);
  main->SetPosition(poScreenCenter);
  main->SetWindowState(wsMaximized);
  main->Show();
  const WindowId window = Shown("Main");
  ASSERT_NE(window, 0u);
  // The program has heard of it too: its form fills the screen, and it has painted the window
  // (which it does once it knows the window is on the screen).
  ASSERT_TRUE(LoopUntil([&] {
    return Has(States(window), "_NET_WM_STATE_MAXIMIZED_VERT") &&
           Has(States(window), "_NET_WM_STATE_MAXIMIZED_HORZ") &&
           Outer(window).Width() >= kScreenWidth &&
           main->ContentRectOnScreen() == observer_->OnRoot(window) &&
           observer_->Pixel(window, 10, 10) == 0x0000FFu;
  })) << "not maximised";

  observer_->AskWindowManager(window, "_NET_WM_STATE", 0,
                              static_cast<long>(observer_->Intern("_NET_WM_STATE_MAXIMIZED_VERT")),
                              static_cast<long>(observer_->Intern("_NET_WM_STATE_MAXIMIZED_HORZ")));
  const TRect centred = Bounds((kScreenWidth - 500) / 2, (kScreenHeight - 400) / 2, 500, 400);
  EXPECT_TRUE(LoopUntil([&] {
    return Outer(window) == centred && main->WindowState() == wsNormal &&
           main->BoundsRect() == centred && main->ContentRectOnScreen() == observer_->OnRoot(window);
  })) << "restored to " << Describe(Outer(window)) << ", the form at "
      << Describe(main->BoundsRect()) << (main->WindowState() == wsNormal ? "" : ", maximised");
}

// A press anywhere outside an open drop-down list (on the main window, on the list's own
// form) closes it, and goes no further, as the list's platform has it; so does Escape.
TEST_P(X11DesktopPopupTest, OpenListClosesOnAClickOutsideItAndOnEscape) {
  TForm* main = ShowMain();
  int mainPresses = 0;
  main->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++mainPresses; };
  TForm* popup = MakePopup();
  auto* box = new TComboBox(popup);
  box->SetParent(popup);
  box->SetStyle(csDropDownList);
  box->SetBounds(15, 20, 96, 21);
  box->Items()->Add("1X");
  box->Items()->Add("8X");
  WindowId window = 0;
  ASSERT_TRUE(ShowSettled(popup, &window));
  const TRect inside = popup->ContentRectOnScreen();
  const TPoint arrow{inside.Left + 15 + 96 - 8, inside.Top + 20 + 10};
  const TRect mainInside = main->ContentRectOnScreen();
  struct Spot {
    const char* where;
    TPoint p;
  };
  const Spot outside[] = {
      {"the main window", {mainInside.Left + 40, mainInside.Top + 40}},
      {"the list's own window", {inside.Left + 150, inside.Top + 150}},
  };
  for (const Spot& spot : outside) {
    SCOPED_TRACE(spot.where);
    ASSERT_TRUE(observer_->Click(arrow));
    ASSERT_TRUE(LoopUntil([&] { return box->DroppedDown(); })) << "the list did not drop down";
    ASSERT_TRUE(observer_->Click(spot.p));
    EXPECT_TRUE(LoopUntil([&] { return !box->DroppedDown(); })) << "the list stayed open";
    EXPECT_EQ(mainPresses, 0) << "the press went on to the main window";
  }
  ASSERT_TRUE(observer_->Click(arrow));
  ASSERT_TRUE(LoopUntil([&] { return box->DroppedDown(); }));
  ASSERT_TRUE(LoopUntil([&] { return Focused(window); })) << "the popup is not active";
  observer_->Type(XK_Escape);
  EXPECT_TRUE(LoopUntil([&] { return !box->DroppedDown(); })) << "Escape left it open";
  EXPECT_EQ(box->ItemIndex(), -1) << "Escape chose an item";
}

std::vector<Desktop> EachManagerFromTheStart() {
  std::vector<Desktop> desktops{{nullptr, Arrival::Never}};
  for (const WindowManager& manager : WindowManagers()) {
    desktops.push_back({&manager, Arrival::FromTheStart});
  }
  return desktops;
}

std::vector<Desktop> EachManagerAndRestarted() {
  std::vector<Desktop> desktops = EachManagerFromTheStart();
  for (const WindowManager& manager : WindowManagers()) {
    desktops.push_back({&manager, Arrival::KilledAndRestarted});
  }
  return desktops;
}

std::string NameOf(const ::testing::TestParamInfo<Desktop>& info) {
  return DesktopName(info.param);
}

INSTANTIATE_TEST_SUITE_P(Desktops, X11DesktopPopupTest,
                         ::testing::ValuesIn(EachManagerFromTheStart()), NameOf);
// A task bar: on icewm, the popups would be entries of their own beside the main window's.
class X11TaskBarTest : public X11DesktopFixture {};
TEST_P(X11TaskBarTest, PopupsStayOffTheTaskBarAndThePager) { PopupsStayOffTheTaskBar(); }

std::vector<Desktop> TaskBarDesktops() {
  std::vector<Desktop> desktops;
  for (const WindowManager& manager : TaskBarManagers()) {
    desktops.push_back({&manager, Arrival::FromTheStart});
  }
  return desktops;
}

INSTANTIATE_TEST_SUITE_P(Desktops, X11TaskBarTest, ::testing::ValuesIn(TaskBarDesktops()), NameOf);
INSTANTIATE_TEST_SUITE_P(Desktops, X11PopupShowingTest,
                         ::testing::ValuesIn(EachManagerAndRestarted()), NameOf);

}  // namespace
}  // namespace ui::test
