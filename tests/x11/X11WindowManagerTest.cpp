// The backend as window managers come, go and are replaced under it, and what it tells them of
// its windows: kinds, frame controls, owner process, group, icon, user time and focus.

#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "X11Env.h"
#include "backend/x11/X11Backend.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace ui::test {
namespace {

// metacity as it starts by default, composited, with the test's own session bus (ended with
// the test, with nothing it started left behind), reading no settings a user or another test
// run has stored: their defaults in memory.
std::vector<std::string> DefaultMetacityCommand(const std::string&) {
  return {"env", "GSETTINGS_BACKEND=memory", "metacity"};
}
const WindowManager kDefaultMetacity{"metacity", "metacity", true, false, false, false,
                                     &DefaultMetacityCommand};

int Position(const std::vector<WindowId>& list, WindowId window) {
  auto it = std::find(list.begin(), list.end(), window);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

bool Framed(const FrameExtents& e) { return e.top > 0; }

class X11WindowManagerTest : public X11Test {
 protected:
  // Whether the window manager has put the client into a frame of its own.
  bool Reparented(WindowId client) {
    return RunUntil([&] { return observer_->TopLevelOf(client) != client; }, 5000);
  }
  std::vector<WindowId> ClientStacking() {
    std::vector<long> items = observer_->Longs(observer_->Root(), "_NET_CLIENT_LIST_STACKING");
    return {items.begin(), items.end()};
  }
};

// The program came up before the desktop's window manager: the windows it shows and raises
// afterwards are in the manager's frames, and restacking them as children of the root would
// fail.
TEST_F(X11WindowManagerTest, WindowManagerStartedLateIsFollowed) {
  WindowId main = 0, palette = 0;
  SurfaceId mainId = ShowSurface(Titled("Main"), Bounds(40, 40, 300, 200), &main);
  SurfaceHints paletteHints = Titled("Palette", SurfaceKind::Tool);
  paletteHints.stayOnTop = true;
  paletteHints.transientFor = mainId;
  SurfaceId paletteId = ShowSurface(paletteHints, Bounds(200, 100, 150, 120), &palette);
  ASSERT_TRUE(main && palette);
  EXPECT_FALSE(Framed(backend_->Extents(SurfaceKind::Normal)));

  ASSERT_TRUE(StartWindowManager(windowManager_)) << "openbox did not start";
  ASSERT_TRUE(Reparented(main) && Reparented(palette));

  // Errors come back as exceptions from these calls or from the loop.
  backend_->Raise(mainId);
  backend_->Show(paletteId, false);
  backend_->Show(paletteId, true);
  backend_->Raise(paletteId);
  WindowId later = 0;
  SurfaceHints laterHints = Titled("Later", SurfaceKind::Tool);
  laterHints.transientFor = mainId;
  ShowSurface(laterHints, Bounds(60, 300, 150, 100), &later);
  backend_->Raise(mainId);
  ASSERT_TRUE(Reparented(later));

  EXPECT_TRUE(RunUntil([&] { return Framed(backend_->Extents(SurfaceKind::Normal)); }))
      << "the frame of the new manager is not known";
  EXPECT_TRUE(RunUntil([&] { return Framed(backend_->SurfaceExtents(mainId)); }));
  // The manager keeps the stay-on-top window above the raised main window.
  EXPECT_TRUE(RunUntil([&] {
    std::vector<WindowId> s = ClientStacking();
    return Position(s, main) >= 0 && Position(s, palette) > Position(s, main);
  }));
}

// The manager ends while the program runs (killed, or its session is over): its windows are
// children of the root again, a maximised one fills the screen, and the stay-on-top one stays
// above the others.
TEST_F(X11WindowManagerTest, WindowManagerLeavingLeavesTheWindowsInOrder) {
  ASSERT_TRUE(StartWindowManager(windowManager_)) << "openbox did not start";
  WindowId main = 0, palette = 0;
  SurfaceHints mainHints = Titled("Main");
  mainHints.maximized = true;
  SurfaceId mainId = ShowSurface(mainHints, Bounds(0, 0, kScreenWidth, kScreenHeight), &main);
  SurfaceHints paletteHints = Titled("Palette", SurfaceKind::Tool);
  paletteHints.stayOnTop = true;
  ShowSurface(paletteHints, Bounds(200, 100, 150, 120), &palette);
  ASSERT_TRUE(main && palette);
  ASSERT_TRUE(Reparented(main) && Reparented(palette));
  ASSERT_TRUE(RunUntil([&] { return Framed(backend_->SurfaceExtents(mainId)); }));

  windowManager_.Stop();
  const TRect screen = Bounds(0, 0, kScreenWidth, kScreenHeight);
  EXPECT_TRUE(RunUntil([&] { return observer_->OnRoot(main) == screen; }, 5000))
      << "the maximised window does not fill the screen";
  EXPECT_TRUE(sink_.Has([&](const Recorded& r) {
    return r.type == Recorded::kConfigure && r.surface == mainId && r.content == screen;
  }));
  EXPECT_FALSE(Framed(backend_->SurfaceExtents(mainId)));
  EXPECT_FALSE(Framed(backend_->Extents(SurfaceKind::Normal)));

  backend_->Raise(mainId);
  EXPECT_TRUE(RunUntil([&] {
    std::vector<WindowId> order = observer_->RootChildren();
    return Position(order, main) >= 0 && Position(order, palette) > Position(order, main);
  })) << "the stay-on-top window went under the raised one";

  // A new manager takes over again, and its frames are learnt afresh.
  ChildProcess successor;
  ASSERT_TRUE(StartWindowManager(successor));
  EXPECT_TRUE(Reparented(main));
  EXPECT_TRUE(RunUntil([&] { return Framed(backend_->SurfaceExtents(mainId)); }));
  // Raising it in the new frame is no error: one would be back with the answer to a request
  // that waits for it, and the loop would throw it.
  backend_->Raise(mainId);
  backend_->PointerPosition();
  EXPECT_NO_THROW(backend_->WaitEvents(sink_, 0));
}

// A window manager that takes windows on and never maps them: it holds the screen's manager
// selection, names its check window and redirects the maps of the root's children to itself.
// Closing its connection is its death.
class StalledWindowManager {
 public:
  explicit StalledWindowManager(const std::string& display)
      : display_(XOpenDisplay(display.c_str())) {
    Window root = XDefaultRootWindow(display_);
    Window check = XCreateSimpleWindow(display_, root, -10, -10, 1, 1, 0, 0, 0);
    Atom checkAtom = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
    for (Window w : {root, check}) {
      XChangeProperty(display_, w, checkAtom, XA_WINDOW, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(&check), 1);
    }
    std::string selection = "WM_S" + std::to_string(XDefaultScreen(display_));
    XSetSelectionOwner(display_, XInternAtom(display_, selection.c_str(), False), check,
                       CurrentTime);
    XSelectInput(display_, root, SubstructureRedirectMask);
    XSync(display_, False);
  }
  ~StalledWindowManager() { Die(); }
  // Whether a program asked it to map window, within the deadline.
  bool MapRequested(WindowId window) {
    return WaitFor([&] {
      XEvent event;
      while (XCheckTypedEvent(display_, MapRequest, &event)) {
        if (event.xmaprequest.window == window) return true;
      }
      return false;
    });
  }
  // Carries out a map it was asked for.
  void Map(WindowId window) {
    XMapWindow(display_, window);
    XSync(display_, False);
  }
  void Die() {
    if (display_ != nullptr) XCloseDisplay(display_);
    display_ = nullptr;
  }

 private:
  Display* display_;
};

// A window shown while the manager was there, but not yet mapped by it when it died, is shown
// all the same: its map was a request to the manager, and went with it. So too when the window
// was hidden and shown again just before, and the unmap of the hiding comes after the showing.
TEST_F(X11WindowManagerTest, AWindowWhoseMapTheDeadManagerHeldIsShown) {
  for (bool shownBefore : {false, true}) {
    SCOPED_TRACE(shownBefore ? "hidden and shown again" : "shown once");
    StalledWindowManager manager(displayName_);
    backend_ = CreateX11Backend("BoardAidTest");  // one that sees the manager from the start
    SurfaceId id = backend_->CreateSurface(Titled("Held"), Bounds(40, 40, 200, 100));
    backend_->Show(id, true);
    WindowId window = 0;
    ASSERT_TRUE(RunUntil([&] { return (window = observer_->FindByTitle("Held")) != 0; }));
    ASSERT_TRUE(manager.MapRequested(window)) << "the map did not go to the manager";
    if (shownBefore) {
      manager.Map(window);
      ASSERT_TRUE(RunUntil([&] { return backend_->Presentable(id); })) << "no map";
      backend_->Show(id, false);
      backend_->Show(id, true);
      ASSERT_TRUE(manager.MapRequested(window)) << "the second map did not go to the manager";
    }
    EXPECT_FALSE(observer_->Viewable(window));
    manager.Die();
    EXPECT_TRUE(RunUntil([&] { return observer_->Viewable(window); }))
        << "the window stayed unmapped";
  }
}

TEST_F(X11WindowManagerTest, ReplacingTheWindowManagerIsNoError) {
  ASSERT_TRUE(StartWindowManager(windowManager_)) << "openbox did not start";
  WindowId main = 0;
  SurfaceId mainId = ShowSurface(Titled("Main"), Bounds(40, 40, 300, 200), &main);
  ASSERT_TRUE(Reparented(main));
  WindowId oldFrame = observer_->TopLevelOf(main);
  ChildProcess successor;
  ASSERT_TRUE(StartWindowManager(successor, true)) << "openbox --replace did not start";
  EXPECT_TRUE(RunUntil([&] {
    WindowId frame = observer_->TopLevelOf(main);
    return frame != main && frame != oldFrame;
  }, 5000));
  backend_->Raise(mainId);
  WindowId tool = 0;
  ShowSurface(Titled("Tool", SurfaceKind::Tool), Bounds(100, 100, 120, 80), &tool);
  EXPECT_TRUE(Reparented(tool));
  EXPECT_TRUE(RunUntil([&] { return Framed(backend_->Extents(SurfaceKind::Tool)); }));
}

// Shown maximised, a window starts at its restored place, so that the window manager brings it
// back there when the user restores it. (openbox forgets the place of a window mapped
// maximised; metacity, like most, keeps it.)
TEST_F(X11WindowManagerTest, MaximisedWindowIsRestoredToItsOwnPlace) {
  if (!ProgramInstalled("metacity") || !ProgramInstalled("dbus-daemon")) {
    GTEST_SKIP() << "metacity is not installed (packages metacity, dbus)";
  }
  ASSERT_TRUE(StartWindowManager(windowManager_, kDefaultMetacity)) << "metacity did not start";
  ASSERT_TRUE(RunUntil([&] { return Framed(backend_->Extents(SurfaceKind::Normal)); }));
  SurfaceHints hints = Titled("Main");
  hints.maximized = true;
  hints.restoredContent = Bounds(150, 120, 400, 300);
  WindowId main = 0;
  SurfaceId id = ShowSurface(hints, Bounds(0, 0, kScreenWidth, kScreenHeight), &main);
  ASSERT_NE(main, 0u);
  EXPECT_TRUE(RunUntil([&] { return observer_->OnRoot(main).Width() == kScreenWidth; }))
      << "not maximised";
  hints.maximized = false;
  backend_->SetHints(id, hints);
  EXPECT_TRUE(RunUntil([&] { return observer_->OnRoot(main) == hints.restoredContent; }))
      << "restored to " << observer_->OnRoot(main).Left << "," << observer_->OnRoot(main).Top
      << " " << observer_->OnRoot(main).Width() << "x" << observer_->OnRoot(main).Height();
}

struct KindCase {
  const char* name;
  SurfaceKind kind;
  bool resizable;
  const char* type;
  long functions;    // Motif hints; 0: none set
  long decorations;
};

// Motif bits: functions resize 2, move 4, close 32; decorations border 2, resize handles 4,
// title 8, window menu 16. No minimise (8, 32) or maximise (16, 64) in either.
const KindCase kKinds[] = {
    {"Normal", SurfaceKind::Normal, true, "_NET_WM_WINDOW_TYPE_NORMAL", 0, 0},
    {"SizeableTool", SurfaceKind::Tool, true, "_NET_WM_WINDOW_TYPE_UTILITY", 2 | 4 | 32,
     2 | 4 | 8 | 16},
    {"FixedTool", SurfaceKind::Tool, false, "_NET_WM_WINDOW_TYPE_UTILITY", 4 | 32, 2 | 8 | 16},
    {"Dialog", SurfaceKind::Dialog, false, "_NET_WM_WINDOW_TYPE_DIALOG", 4 | 32, 2 | 8 | 16},
};

class X11WindowKindTest : public X11Test, public ::testing::WithParamInterface<KindCase> {};

TEST_P(X11WindowKindTest, WindowTellsItsKindControlsOwnerAndGroup) {
  const KindCase& c = GetParam();
  WindowId owner = 0, window = 0;
  SurfaceId ownerId = ShowSurface(Titled("Owner"), Bounds(10, 10, 200, 150), &owner);
  SurfaceHints hints = Titled("Window", c.kind);
  hints.resizable = c.resizable;
  hints.transientFor = ownerId;
  ShowSurface(hints, Bounds(300, 10, 150, 100), &window);
  ASSERT_TRUE(owner && window);

  EXPECT_EQ(observer_->AtomNames(window, "_NET_WM_WINDOW_TYPE"), std::vector<std::string>{c.type});
  std::vector<long> motif = observer_->Longs(window, "_MOTIF_WM_HINTS");
  if (c.functions == 0) {
    EXPECT_TRUE(motif.empty());
  } else {
    ASSERT_EQ(motif.size(), 5u);
    EXPECT_EQ(motif[0], 3) << "functions and decorations given";
    EXPECT_EQ(motif[1], c.functions);
    EXPECT_EQ(motif[2], c.decorations);
  }

  EXPECT_EQ(observer_->Longs(window, "_NET_WM_PID"), std::vector<long>{getpid()});
  char host[256] = "";
  gethostname(host, sizeof host - 1);
  EXPECT_EQ(observer_->Text(window, "WM_CLIENT_MACHINE"), host);
  XWMHints* wm = XGetWMHints(observer_->Dpy(), window);
  XWMHints* ownerWm = XGetWMHints(observer_->Dpy(), owner);
  ASSERT_TRUE(wm && ownerWm);
  EXPECT_TRUE(wm->flags & WindowGroupHint);
  EXPECT_NE(wm->window_group, 0u);
  EXPECT_EQ(wm->window_group, ownerWm->window_group) << "one group for the program";
  XFree(wm);
  XFree(ownerWm);
  Window transientFor = 0;
  EXPECT_TRUE(XGetTransientForHint(observer_->Dpy(), window, &transientFor));
  EXPECT_EQ(transientFor, owner);
}

INSTANTIATE_TEST_SUITE_P(Kinds, X11WindowKindTest, ::testing::ValuesIn(kKinds),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(X11WindowManagerTest, ModalDialogSaysSoAndStopsSayingIt) {
  ASSERT_TRUE(StartWindowManager(windowManager_)) << "openbox did not start";
  WindowId owner = 0, box = 0;
  SurfaceId ownerId = ShowSurface(Titled("Owner"), Bounds(10, 30, 300, 200), &owner);
  SurfaceHints hints = Titled("Question", SurfaceKind::Dialog);
  hints.modal = true;
  hints.transientFor = ownerId;
  SurfaceId boxId = ShowSurface(hints, Bounds(100, 100, 200, 100), &box);
  auto modal = [&] {
    std::vector<std::string> states = observer_->AtomNames(box, "_NET_WM_STATE");
    return std::count(states.begin(), states.end(), "_NET_WM_STATE_MODAL") == 1;
  };
  EXPECT_TRUE(RunUntil(modal));
  hints.modal = false;
  backend_->SetHints(boxId, hints);
  EXPECT_TRUE(RunUntil([&] { return !modal(); })) << "the manager was not asked to drop it";
}

TEST_F(X11WindowManagerTest, IconGoesOnEveryFramedWindow) {
  backend_.reset();
  const std::vector<uint32_t> icon = {2, 1, 0xFF112233, 0x80445566};
  backend_ = CreateX11Backend("BoardAidTest", icon);
  WindowId window = 0, popup = 0;
  ShowSurface(Titled("With icon"), Bounds(10, 10, 100, 100), &window);
  ShowSurface(Titled("Menu", SurfaceKind::Popup), Bounds(200, 10, 50, 50), &popup);
  std::vector<uint32_t> told;
  for (long item : observer_->Longs(window, "_NET_WM_ICON")) told.push_back(static_cast<uint32_t>(item));
  EXPECT_EQ(told, icon);
  EXPECT_TRUE(observer_->Longs(popup, "_NET_WM_ICON").empty()) << "a drop-down has no frame";
}

// Window managers that prevent focus stealing read the user's last input time from the window
// every one of ours names.
TEST_F(X11WindowManagerTest, UserTimeFollowsPressesNotMotion) {
  WindowId a = 0, b = 0;
  ShowSurface(Titled("A"), Bounds(10, 10, 200, 150), &a);
  ShowSurface(Titled("B"), Bounds(300, 10, 200, 150), &b);
  std::vector<long> timeWindow = observer_->Longs(a, "_NET_WM_USER_TIME_WINDOW");
  ASSERT_EQ(timeWindow.size(), 1u);
  EXPECT_EQ(observer_->Longs(b, "_NET_WM_USER_TIME_WINDOW"), timeWindow);
  auto userTime = [&] {
    std::vector<long> t = observer_->Longs(static_cast<WindowId>(timeWindow[0]),
                                           "_NET_WM_USER_TIME");
    return t.empty() ? 0L : t[0];
  };
  EXPECT_EQ(userTime(), 0) << "no input yet";

  observer_->MovePointer(50, 50);
  ASSERT_TRUE(RunUntil([&] { return sink_.Count(Recorded::kMoved) > 0; }));
  // The backend writes a user time as it reads the event; a request that waits for the
  // server's answer has it there.
  backend_->PointerPosition();
  EXPECT_EQ(userTime(), 0) << "moving the pointer is no user time";
  observer_->ButtonEvent(1, true);
  observer_->ButtonEvent(1, false);
  ASSERT_TRUE(RunUntil([&] { return sink_.Count(Recorded::kButton) == 2; }));
  EXPECT_TRUE(RunUntil([&] { return userTime() != 0; }));
}

TEST_F(X11WindowManagerTest, OfferedFocusIsTaken) {
  WindowId a = 0, b = 0;
  SurfaceId aId = ShowSurface(Titled("A"), Bounds(10, 10, 200, 150), &a);
  SurfaceId bId = ShowSurface(Titled("B"), Bounds(300, 10, 200, 150), &b);
  EXPECT_TRUE(observer_->Longs(a, "WM_PROTOCOLS").size() == 2);
  std::vector<std::string> protocols = observer_->AtomNames(a, "WM_PROTOCOLS");
  EXPECT_NE(std::find(protocols.begin(), protocols.end(), "WM_TAKE_FOCUS"), protocols.end());
  backend_->Focus(aId, 0);
  ASSERT_TRUE(RunUntil([&] {
    return sink_.Has([&](const Recorded& r) { return r.type == Recorded::kFocus && r.surface == aId && r.down; });
  }));
  observer_->SendProtocol(b, "WM_TAKE_FOCUS");
  EXPECT_TRUE(RunUntil([&] {
    return sink_.Has([&](const Recorded& r) { return r.type == Recorded::kFocus && r.surface == bId && r.down; });
  }));
}

// Under a window manager with focus-stealing prevention (metacity here), a window the program
// opens right after the user's input, with that input's time, becomes the active one.
TEST_F(X11WindowManagerTest, WindowOpenedByTheUsersActionIsActivatedDespiteFocusStealingPrevention) {
  if (!ProgramInstalled("metacity") || !ProgramInstalled("dbus-daemon")) {
    GTEST_SKIP() << "metacity is not installed (packages metacity, dbus)";
  }
  ASSERT_TRUE(StartWindowManager(windowManager_, kDefaultMetacity)) << "metacity did not start";
  WindowId main = 0, tool = 0;
  SurfaceId mainId = ShowSurface(Titled("Main"), Bounds(20, 60, 400, 300), &main);
  ASSERT_TRUE(RunUntil([&] { return observer_->TopLevelOf(main) != main; }));
  TRect inside = observer_->OnRoot(main);
  observer_->MovePointer(inside.Left + 50, inside.Top + 50);
  observer_->ButtonEvent(1, true);
  observer_->ButtonEvent(1, false);
  ASSERT_TRUE(RunUntil([&] {
    return sink_.Has([&](const Recorded& r) {
      return r.type == Recorded::kFocus && r.surface == mainId && r.down;
    });
  })) << "the click did not give the main window the focus";

  // The pointer moves on (onto a ring, say), and the program opens a window for it.
  observer_->MovePointer(inside.Left + 80, inside.Top + 60);
  ASSERT_TRUE(RunUntil([&] {
    return sink_.Has([&](const Recorded& r) { return r.type == Recorded::kMoved && r.local.X == 80; });
  }));
  SurfaceHints toolHints = Titled("Tool", SurfaceKind::Tool);
  toolHints.transientFor = mainId;
  SurfaceId toolId = backend_->CreateSurface(toolHints, Bounds(300, 200, 200, 150));
  backend_->Show(toolId, true);
  backend_->Raise(toolId);
  backend_->Focus(toolId, 0);
  EXPECT_TRUE(RunUntil([&] {
    return sink_.Has([&](const Recorded& r) {
      return r.type == Recorded::kFocus && r.surface == toolId && r.down;
    });
  })) << "the new window was not activated";
  tool = observer_->FindByTitle("Tool");
  // The manager announces the active window after it has moved the focus.
  std::vector<long> active;
  EXPECT_TRUE(RunUntil([&] {
    active = observer_->Longs(observer_->Root(), "_NET_ACTIVE_WINDOW");
    return active == std::vector<long>{static_cast<long>(tool)};
  })) << "the window manager names " << (active.empty() ? 0 : active[0]) << " active, not "
      << tool;
}

// Another program (a panel's menu, a window manager busy with a click) holds the pointer: the
// drop-down opens without holding it, and nothing is reported as an error.
TEST_F(X11WindowManagerTest, RefusedGrabLeavesTheDropDownWorking) {
  SurfaceId form = ShowSurface(Titled("Form"), Bounds(50, 50, 300, 200));
  SurfaceId drop = ShowSurface(Titled("List", SurfaceKind::Popup), Bounds(100, 100, 80, 60));
  (void)form;
  ASSERT_EQ(XGrabPointer(observer_->Dpy(), observer_->Root(), False, ButtonPressMask,
                         GrabModeAsync, GrabModeAsync, None, None, CurrentTime),
            GrabSuccess);
  XSync(observer_->Dpy(), False);
  EXPECT_NO_THROW(backend_->GrabPointer(drop));
  XUngrabPointer(observer_->Dpy(), CurrentTime);
  XSync(observer_->Dpy(), False);
  sink_.Clear();
  observer_->MovePointer(120, 120);
  EXPECT_TRUE(RunUntil([&] {
    return sink_.Has([&](const Recorded& r) { return r.type == Recorded::kMoved && r.surface == drop; });
  }));
  // Outside it, the pointer is no longer the drop-down's: it was never held.
  observer_->MovePointer(600, 500);
  EXPECT_TRUE(RunUntil([&] { return sink_.Count(Recorded::kLeft) > 0; }));
}

}  // namespace
}  // namespace ui::test
