// Input from the server to the sink: the pointer in content coordinates and its crossing out
// of all our windows, buttons, keys, focus and the window manager's close.

#include <algorithm>
#include <tuple>

#include "X11Env.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace ui::test {
namespace {

class X11InputTest : public X11Test {
 protected:
  bool Received(Recorded::Type type, SurfaceId surface) {
    return RunUntil([&] {
      return sink_.Has([&](const Recorded& r) { return r.type == type && r.surface == surface; });
    });
  }
  bool MovedTo(SurfaceId surface, TPoint local) {
    return RunUntil([&] {
      return sink_.Has([&](const Recorded& r) {
        return r.type == Recorded::kMoved && r.surface == surface && r.local == local;
      });
    });
  }
  // Waits until the server has the focus on window and the last focus report is its gaining it.
  bool FocusSettlesOn(SurfaceId surface, WindowId window) {
    return RunUntil([&] {
      const Recorded* last = nullptr;
      for (const Recorded& r : sink_.events) {
        if (r.type == Recorded::kFocus) last = &r;
      }
      return observer_->Focus() == window && last != nullptr && last->surface == surface &&
             last->down;
    });
  }
};
// A fixture of its own for the tests that need a window manager. It has none of the helpers above,
// so its tests spell out their RunUntil conditions.
class X11WmInputTest : public X11WmTest {};

TEST_F(X11InputTest, PointerCrossesFromWindowToWindowAndLeavesThemAll) {
  SurfaceId a = ShowSurface(Titled("Left"), Bounds(50, 50, 200, 150));
  SurfaceId b = ShowSurface(Titled("Right"), Bounds(300, 50, 200, 150));
  observer_->MovePointer(100, 80);
  EXPECT_TRUE(MovedTo(a, {50, 30}));

  sink_.Clear();
  observer_->MovePointer(320, 90);
  EXPECT_TRUE(MovedTo(b, {20, 40}));
  ASSERT_TRUE(PointerMarks(b, {321, 90}, {21, 40}));
  EXPECT_EQ(sink_.Count(Recorded::kLeft), 0) << "moving into another of our windows is no leave";

  sink_.Clear();
  observer_->MovePointer(700, 500);
  EXPECT_TRUE(RunUntil([&] { return sink_.Count(Recorded::kLeft) == 1; }));
  EXPECT_EQ(backend_->PointerPosition(), (TPoint{700, 500}));
}

TEST_F(X11InputTest, ButtonsArriveWithLocalCoordinatesAndModifiers) {
  SurfaceId a = ShowSurface(Titled("Clicks"), Bounds(50, 50, 200, 150));
  observer_->MovePointer(60, 70);
  ASSERT_TRUE(MovedTo(a, {10, 20}));
  observer_->ButtonEvent(1, true);
  observer_->ButtonEvent(1, false);
  observer_->ButtonEvent(4, true);  // the wheel: not a button for the controls
  observer_->ButtonEvent(4, false);
  observer_->KeyEvent(XK_Shift_L, true);
  observer_->ButtonEvent(3, true);
  observer_->ButtonEvent(3, false);
  observer_->KeyEvent(XK_Shift_L, false);
  observer_->ButtonEvent(2, true);
  observer_->ButtonEvent(2, false);
  ASSERT_TRUE(RunUntil([&] { return sink_.Count(Recorded::kButton) >= 6; }));
  ASSERT_TRUE(PointerMarks(a, {61, 70}, {11, 20}));

  std::vector<std::string> seen;
  for (const Recorded& r : sink_.events) {
    if (r.type != Recorded::kButton) continue;
    EXPECT_EQ(r.surface, a);
    EXPECT_EQ(r.local, (TPoint{10, 20}));
    const char* name = r.button == MouseButton::Left    ? "left"
                       : r.button == MouseButton::Right ? "right"
                                                        : "middle";
    seen.push_back(std::string(name) + (r.down ? " down" : " up") + (r.state.shift ? " shift" : ""));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"left down", "left up", "right down shift",
                                             "right up shift", "middle down", "middle up"}));
}

TEST_F(X11InputTest, WheelNotchesArriveOncePerTurnWithTheirDirection) {
  SurfaceId a = ShowSurface(Titled("Wheel"), Bounds(50, 50, 200, 150));
  observer_->MovePointer(90, 80);
  ASSERT_TRUE(MovedTo(a, {40, 30}));
  sink_.Clear();
  for (unsigned button : {4u, 5u, 5u, 6u, 7u}) {
    observer_->ButtonEvent(button, true);
    observer_->ButtonEvent(button, false);
  }
  // A click after them: once it is here, every notch before it is too.
  observer_->ButtonEvent(1, true);
  observer_->ButtonEvent(1, false);
  ASSERT_TRUE(RunUntil([&] { return sink_.Count(Recorded::kButton) == 2; }));
  std::vector<TPoint> notches;
  for (const Recorded& r : sink_.events) {
    if (r.type != Recorded::kWheel) continue;
    EXPECT_EQ(r.surface, a);
    EXPECT_EQ(r.local, (TPoint{40, 30}));
    notches.push_back(r.notches);
  }
  // Ten events were sent for five notches: a release adds none. Buttons 4 and 5 turn up and down
  // as y = -1 and 1, and buttons 6 and 7 turn left and right as x = -1 and 1.
  EXPECT_EQ(notches, (std::vector<TPoint>{{0, -1}, {0, 1}, {0, 1}, {-1, 0}, {1, 0}}));
}

// Input comes with the server's own times, however late the program reads it: two clicks that
// the program reads together, 700 ms apart by the server's clock, stay 700 ms apart.
TEST_F(X11InputTest, InputCarriesTheServersTime) {
  SurfaceId a = ShowSurface(Titled("Times"), Bounds(50, 50, 200, 150));
  observer_->MovePointer(90, 80);
  ASSERT_TRUE(MovedTo(a, {40, 30}));
  sink_.Clear();
  observer_->ButtonEvent(1, true);
  observer_->ButtonEvent(1, false);
  observer_->ButtonEvent(1, true, 700);  // returns once the server has pressed it
  observer_->ButtonEvent(1, false);
  ASSERT_TRUE(RunUntil([&] { return sink_.Count(Recorded::kButton) == 4; }));
  std::vector<EventTime> presses;
  EventTime previous = 0;
  for (const Recorded& r : sink_.events) {
    EXPECT_GE(r.time, previous) << "time went back";
    previous = r.time;
    if (r.type == Recorded::kButton && r.down) presses.push_back(r.time);
  }
  ASSERT_EQ(presses.size(), 2u);
  EXPECT_GE(presses[1] - presses[0], 700);
}

TEST_F(X11InputTest, GrabKeepsThePointerWithTheDropDown) {
  SurfaceId form = ShowSurface(Titled("Form"), Bounds(50, 50, 300, 200));
  SurfaceId drop = ShowSurface(Titled("List", SurfaceKind::Popup), Bounds(100, 100, 80, 60));
  backend_->GrabPointer(drop);
  sink_.Clear();
  observer_->MovePointer(600, 400);
  // 600 - 100 and 400 - 100: under the grab the list gets the pointer in its own coordinates even
  // far outside its 80 x 60 pixels.
  EXPECT_TRUE(MovedTo(drop, {500, 300}));
  observer_->ButtonEvent(1, true);
  observer_->ButtonEvent(1, false);
  ASSERT_TRUE(RunUntil([&] { return sink_.Count(Recorded::kButton) == 2; }));
  EXPECT_EQ(sink_.events.back().surface, drop);
  // The pointer is outside both windows, but while the grab lasts this must not be reported as a
  // leave.
  EXPECT_EQ(sink_.Count(Recorded::kLeft), 0);

  backend_->UngrabPointer();
  sink_.Clear();
  // Inside the form but outside the list, so the move shows that the grab has gone. The next one,
  // beyond the form, must be reported as a leave again.
  observer_->MovePointer(60, 60);
  EXPECT_TRUE(MovedTo(form, {10, 10}));
  observer_->MovePointer(610, 410);
  EXPECT_TRUE(RunUntil([&] { return sink_.Count(Recorded::kLeft) == 1; }));
}

TEST_F(X11InputTest, KeysBecomeKeyCodesAndText) {
  WindowId window = 0;
  SurfaceId a = ShowSurface(Titled("Keys"), Bounds(50, 50, 200, 150), &window);
  backend_->Focus(a, 0);
  ASSERT_TRUE(FocusSettlesOn(a, window)) << "the window did not take the keyboard";
  struct Case {
    unsigned long keysym;
    std::vector<unsigned long> modifiers;
    Key key;
    std::string text;
  };
  const std::vector<Case> cases = {
      {XK_a, {}, Key::Character, "a"},
      {XK_a, {XK_Shift_L}, Key::Character, "A"},
      {XK_7, {}, Key::Character, "7"},
      {XK_c, {XK_Control_L}, Key::Character, "c"},
      {XK_space, {}, Key::Character, " "},
      {XK_Return, {}, Key::Enter, ""},
      {XK_KP_Enter, {}, Key::Enter, ""},
      {XK_Escape, {}, Key::Escape, ""},
      {XK_Tab, {}, Key::Tab, ""},
      {XK_Tab, {XK_Shift_L}, Key::Tab, ""},
      {XK_BackSpace, {}, Key::Backspace, ""},
      {XK_Delete, {}, Key::Delete, ""},
      {XK_Left, {}, Key::Left, ""},
      {XK_Right, {}, Key::Right, ""},
      {XK_Up, {}, Key::Up, ""},
      {XK_Down, {}, Key::Down, ""},
      {XK_Home, {}, Key::Home, ""},
      {XK_End, {}, Key::End, ""},
      {XK_Prior, {}, Key::PageUp, ""},
      {XK_Next, {}, Key::PageDown, ""},
      {XK_F4, {XK_Alt_L}, Key::F4, ""},
      {XK_F6, {}, Key::F6, ""},
      {XK_F6, {XK_Shift_L}, Key::F6, ""},
      {XK_F10, {}, Key::F10, ""},
  };
  sink_.Clear();
  for (const Case& c : cases) observer_->Type(c.keysym, c.modifiers);
  // A last key marks the end: every key typed before it has come once it has.
  observer_->Type(XK_z);
  // The Alt of Alt+F4 is a key of its own; the rest come one for each case, in order.
  auto typed = [&] {
    std::vector<Recorded> keys;
    for (const Recorded& r : sink_.events) {
      if (r.type == Recorded::kKey && r.key != Key::Alt) keys.push_back(r);
    }
    return keys;
  };
  ASSERT_TRUE(RunUntil([&] { return !typed().empty() && typed().back().text == "z"; }));
  std::vector<Recorded> keys = typed();
  keys.pop_back();
  ASSERT_EQ(keys.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    std::string what = XKeysymToString(c.keysym);
    for (unsigned long m : c.modifiers) what += std::string(" with ") + XKeysymToString(m);
    auto held = [&](unsigned long sym) {
      return std::find(c.modifiers.begin(), c.modifiers.end(), sym) != c.modifiers.end();
    };
    EXPECT_EQ(keys[i].surface, a) << what;
    EXPECT_EQ(keys[i].key, c.key) << what;
    EXPECT_EQ(keys[i].text, c.text) << what;
    EXPECT_EQ(keys[i].state.shift, held(XK_Shift_L)) << what;
    EXPECT_EQ(keys[i].state.ctrl, held(XK_Control_L)) << what;
    EXPECT_EQ(keys[i].state.alt, held(XK_Alt_L)) << what;
  }
  EXPECT_TRUE(sink_.Has([](const Recorded& r) { return r.type == Recorded::kKey && r.key == Key::Alt; }))
      << "Alt alone";
}

// Without a window manager a window takes the focus once it is mapped, and then the focus goes
// where the program asks. Each step waits until the server has the focus there and the backend
// has reported the move into it, so that no report of an earlier step is counted in a later one.
TEST_F(X11InputTest, FocusFollowsTheProgramsRequests) {
  WindowId first = 0, second = 0;
  SurfaceId a = ShowSurface(Titled("One"), Bounds(50, 50, 200, 150), &first);
  ASSERT_TRUE(FocusSettlesOn(a, first)) << "a shown window did not take the focus";
  SurfaceId b = ShowSurface(Titled("Two"), Bounds(300, 50, 200, 150), &second);
  ASSERT_TRUE(FocusSettlesOn(b, second)) << "a shown window did not take the focus";
  for (auto [to, from, window] : {std::tuple{a, b, first}, std::tuple{b, a, second}}) {
    sink_.Clear();
    backend_->Focus(to, 0);
    ASSERT_TRUE(FocusSettlesOn(to, window));
    ASSERT_EQ(sink_.Count(Recorded::kFocus), 2);
    EXPECT_EQ(sink_.events[0].surface, from);
    EXPECT_FALSE(sink_.events[0].down);
    EXPECT_EQ(sink_.events[1].surface, to);
    EXPECT_TRUE(sink_.events[1].down);
  }
  // A hidden window cannot take the focus; asking is no error. A request that waits for the
  // server's answer brings back the events of whatever was asked before it.
  backend_->Show(a, false);
  backend_->Focus(a, 0);
  backend_->PointerPosition();
  backend_->WaitEvents(sink_, 0);
  EXPECT_FALSE(sink_.Has([&](const Recorded& r) {
    return r.type == Recorded::kFocus && r.surface == a && r.down;
  }));
}

// The program's latest request decides: a window shown just before another is focused does not
// take the focus when its map comes back later.
TEST_F(X11InputTest, AFocusRequestOutlastsTheFocusOnMapOfAWindowShownBefore) {
  WindowId first = 0;
  SurfaceId a = ShowSurface(Titled("One"), Bounds(50, 50, 200, 150), &first);
  ASSERT_TRUE(FocusSettlesOn(a, first));
  SurfaceId b = backend_->CreateSurface(Titled("Two"), Bounds(300, 50, 200, 150));
  backend_->Show(b, true);
  backend_->Focus(a, 0);
  ASSERT_TRUE(RunUntil([&] { return backend_->Presentable(b); })) << "no map for the window";
  // A request to the server that waits for its answer: any focus request sent on the map has
  // been carried out by then.
  backend_->PointerPosition();
  EXPECT_EQ(observer_->Focus(), first);
}

TEST_F(X11InputTest, DeleteWindowProtocolAsksToClose) {
  WindowId window = 0;
  SurfaceId a = ShowSurface(Titled("Closable"), Bounds(50, 50, 200, 150), &window);
  SurfaceId other = ShowSurface(Titled("Stays"), Bounds(300, 50, 200, 150));
  observer_->SendProtocol(window, "WM_DELETE_WINDOW");
  EXPECT_TRUE(Received(Recorded::kClose, a));
  // The message went to one window, and the close must be reported for that surface alone.
  EXPECT_FALSE(sink_.Has([&](const Recorded& r) {
    return r.type == Recorded::kClose && r.surface == other;
  }));
}

TEST_F(X11InputTest, EventsOfADestroyedSurfaceAreDropped) {
  SurfaceId a = ShowSurface(Titled("Going"), Bounds(50, 50, 200, 150));
  SurfaceId b = ShowSurface(Titled("Staying"), Bounds(300, 50, 200, 150));
  // Anything recorded for a while it was being shown would fail the last check.
  sink_.Clear();
  observer_->MovePointer(70, 70);  // queued for a, not yet read
  observer_->MovePointer(330, 70);
  backend_->DestroySurface(a);
  // This move was made after the one over a, so once it has arrived the earlier one has had its
  // turn and must have been dropped.
  EXPECT_TRUE(MovedTo(b, {30, 20}));
  EXPECT_FALSE(sink_.Has([&](const Recorded& r) { return r.surface == a; }));
}

TEST_F(X11WmInputTest, WindowManagerCloseAsksToClose) {
  WindowId window = 0;
  SurfaceId a = ShowSurface(Titled("Closable"), Bounds(50, 50, 200, 150), &window);
  // The request goes to the window manager, not straight to the window as in
  // DeleteWindowProtocolAsksToClose. The 2 is the source indication that EWMH gives to pagers and
  // the like.
  observer_->AskWindowManager(window, "_NET_CLOSE_WINDOW", CurrentTime, 2);
  EXPECT_TRUE(RunUntil([&] {
    return sink_.Has([&](const Recorded& r) { return r.type == Recorded::kClose && r.surface == a; });
  }));
}

TEST_F(X11WmInputTest, FocusGoesThroughTheWindowManager) {
  WindowId first = 0, second = 0;
  SurfaceId a = ShowSurface(Titled("One"), Bounds(50, 50, 200, 150), &first);
  SurfaceId b = ShowSurface(Titled("Two"), Bounds(300, 50, 200, 150), &second);
  auto active = [&] {
    std::vector<long> w = observer_->Longs(observer_->Root(), "_NET_ACTIVE_WINDOW");
    return w.empty() ? WindowId{0} : static_cast<WindowId>(w[0]);
  };
  auto focusedLast = [&](SurfaceId id) {
    for (auto it = sink_.events.rbegin(); it != sink_.events.rend(); ++it) {
      if (it->type == Recorded::kFocus && it->down) return it->surface == id;
    }
    return false;
  };
  backend_->Focus(a, 0);
  EXPECT_TRUE(RunUntil([&] { return active() == first && focusedLast(a); }));
  backend_->Focus(b, 0);
  EXPECT_TRUE(RunUntil([&] { return active() == second && focusedLast(b); }));
}

TEST_F(X11WmInputTest, ClickInAFramedWindowHasContentCoordinates) {
  SurfaceId a = ShowSurface(Titled("Framed"), Bounds(100, 100, 200, 150));
  observer_->MovePointer(110, 130);
  ASSERT_TRUE(RunUntil([&] {
    return sink_.Has([&](const Recorded& r) {
      // 110 - 100 and 130 - 100: the bounds place the content, so the frame around it must not
      // shift the local coordinates.
      return r.type == Recorded::kMoved && r.surface == a && r.local == TPoint{10, 30};
    });
  }));
  observer_->ButtonEvent(1, true);
  observer_->ButtonEvent(1, false);
  ASSERT_TRUE(RunUntil([&] { return sink_.Count(Recorded::kButton) == 2; }));
  EXPECT_EQ(sink_.events.back().local, (TPoint{10, 30}));
}

}  // namespace
}  // namespace ui::test
