// Top-level windows and what the window manager learns of them: names, class, protocols, types,
// size hints and states; placement, frames and stacking, with and without a window manager.

#include <algorithm>

#include "X11Env.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace ui::test {
namespace {

bool Contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// Index of each window in a bottom-first list, -1 if absent.
int Position(const std::vector<Window>& list, Window window) {
  auto it = std::find(list.begin(), list.end(), window);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

std::vector<Window> AsWindows(const std::vector<long>& items) {
  return {items.begin(), items.end()};
}

class X11WindowTest : public X11Test {};
class X11WmWindowTest : public X11WmTest {
 protected:
  // The frame around a client window, from what the window manager says of it.
  TRect FrameOf(Window client) {
    TRect inside = observer_->OnRoot(client);
    std::vector<long> e = observer_->Longs(client, "_NET_FRAME_EXTENTS");
    if (e.size() != 4) return {};
    return {inside.Left - static_cast<int>(e[0]), inside.Top - static_cast<int>(e[2]),
            inside.Right + static_cast<int>(e[1]), inside.Bottom + static_cast<int>(e[3])};
  }
  TRect WorkArea() {
    std::vector<long> area = observer_->Longs(observer_->Root(), "_NET_WORKAREA");
    if (area.size() < 4) return {};
    return Bounds(static_cast<int>(area[0]), static_cast<int>(area[1]),
                  static_cast<int>(area[2]), static_cast<int>(area[3]));
  }
  std::vector<Window> ClientStacking() {
    return AsWindows(observer_->Longs(observer_->Root(), "_NET_CLIENT_LIST_STACKING"));
  }
};

TEST_F(X11WindowTest, WindowCarriesNamesClassProtocolsTypeAndSizeHints) {
  SurfaceHints hints = Titled("Gr\xC3\xBC\xC3\x9F\x65 \xE2\x80\x93 Board");
  hints.minContentSize = {200, 120};
  Window window = 0;
  ShowSurface(hints, Bounds(50, 60, 300, 200), &window);
  ASSERT_NE(window, 0u);
  // WM_NAME holds the title in Latin-1, with '?' for the dash.
  EXPECT_EQ(observer_->Text(window, "WM_NAME"), "Gr\xFC\xDF\x65 ? Board");
  EXPECT_EQ(observer_->Text(window, "_NET_WM_NAME"), hints.title);
  EXPECT_EQ(observer_->Text(window, "WM_CLASS"), std::string("BoardAidTest\0BoardAidTest\0", 26));
  EXPECT_TRUE(Contains(observer_->AtomNames(window, "WM_PROTOCOLS"), "WM_DELETE_WINDOW"));
  EXPECT_EQ(observer_->AtomNames(window, "_NET_WM_WINDOW_TYPE"),
            std::vector<std::string>{"_NET_WM_WINDOW_TYPE_NORMAL"});
  EXPECT_TRUE(observer_->AtomNames(window, "_NET_WM_STATE").empty());

  XSizeHints size{};
  long supplied = 0;
  ASSERT_TRUE(XGetWMNormalHints(observer_->Dpy(), window, &size, &supplied));
  EXPECT_TRUE(size.flags & USPosition);
  EXPECT_TRUE(size.flags & PMinSize);
  EXPECT_FALSE(size.flags & PMaxSize);
  EXPECT_EQ(size.min_width, 200);
  EXPECT_EQ(size.min_height, 120);
  EXPECT_EQ(observer_->OnRoot(window), Bounds(50, 60, 300, 200));
}

TEST_F(X11WindowTest, ToolPopupAndStatesAreTold) {
  Window main = 0, tool = 0, popup = 0, big = 0;
  SurfaceId mainId = ShowSurface(Titled("Main"), Bounds(10, 10, 200, 150), &main);
  SurfaceHints toolHints = Titled("Palette", SurfaceKind::Tool);
  toolHints.transientFor = mainId;
  toolHints.resizable = false;
  toolHints.stayOnTop = true;
  ShowSurface(toolHints, Bounds(300, 10, 120, 90), &tool);
  ShowSurface(Titled("Menu", SurfaceKind::Popup), Bounds(20, 40, 80, 100), &popup);
  SurfaceHints bigHints = Titled("Big");
  bigHints.maximized = true;
  ShowSurface(bigHints, Bounds(0, 0, kScreenWidth, kScreenHeight), &big);
  ASSERT_TRUE(main && tool && popup && big);

  EXPECT_EQ(observer_->AtomNames(tool, "_NET_WM_WINDOW_TYPE"),
            std::vector<std::string>{"_NET_WM_WINDOW_TYPE_UTILITY"});
  EXPECT_EQ(observer_->AtomNames(tool, "_NET_WM_STATE"),
            (std::vector<std::string>{"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR",
                                      "_NET_WM_STATE_SKIP_PAGER"}));
  Window owner = 0;
  EXPECT_TRUE(XGetTransientForHint(observer_->Dpy(), tool, &owner));
  EXPECT_EQ(owner, main);
  XSizeHints size{};
  long supplied = 0;
  ASSERT_TRUE(XGetWMNormalHints(observer_->Dpy(), tool, &size, &supplied));
  EXPECT_TRUE(size.flags & PMaxSize);
  EXPECT_EQ(std::vector<int>({size.min_width, size.min_height, size.max_width, size.max_height}),
            std::vector<int>({120, 90, 120, 90}));

  EXPECT_EQ(observer_->AtomNames(popup, "_NET_WM_WINDOW_TYPE"),
            std::vector<std::string>{"_NET_WM_WINDOW_TYPE_DROPDOWN_MENU"});
  XWindowAttributes attributes;
  ASSERT_TRUE(XGetWindowAttributes(observer_->Dpy(), popup, &attributes));
  EXPECT_TRUE(attributes.override_redirect);
  ASSERT_TRUE(XGetWindowAttributes(observer_->Dpy(), main, &attributes));
  EXPECT_FALSE(attributes.override_redirect);

  EXPECT_EQ(observer_->AtomNames(big, "_NET_WM_STATE"),
            (std::vector<std::string>{"_NET_WM_STATE_MAXIMIZED_VERT",
                                      "_NET_WM_STATE_MAXIMIZED_HORZ"}));
  EXPECT_EQ(observer_->OnRoot(big), Bounds(0, 0, kScreenWidth, kScreenHeight));
}

TEST_F(X11WindowTest, ChangedHintsReachTheWindow) {
  Window window = 0;
  SurfaceHints hints = Titled("Before");
  SurfaceId id = ShowSurface(hints, Bounds(10, 10, 200, 100), &window);
  ASSERT_NE(window, 0u);
  hints.title = "After";
  hints.resizable = false;
  backend_->SetHints(id, hints);
  // Another client's requests reach the server in their own time.
  EXPECT_TRUE(RunUntil([&] { return observer_->Text(window, "_NET_WM_NAME") == "After"; }));
  EXPECT_EQ(observer_->Text(window, "WM_NAME"), "After");
  auto sizeLimits = [&] {
    XSizeHints size{};
    long supplied = 0;
    XGetWMNormalHints(observer_->Dpy(), window, &size, &supplied);
    return std::vector<int>({size.min_width, size.min_height, size.max_width, size.max_height});
  };
  EXPECT_TRUE(RunUntil([&] { return sizeLimits() == std::vector<int>({200, 100, 200, 100}); }));
  // A fixed size follows the window when the program resizes it.
  backend_->SetContent(id, Bounds(10, 10, 240, 130));
  EXPECT_TRUE(RunUntil([&] { return sizeLimits() == std::vector<int>({240, 130, 240, 130}); }));
}

TEST_F(X11WindowTest, ContentGoesWhereAskedAndOutsideMovesAreReported) {
  Window window = 0;
  SurfaceId id = ShowSurface(Titled("Placed"), Bounds(40, 50, 200, 100), &window);
  ASSERT_NE(window, 0u);
  EXPECT_EQ(observer_->OnRoot(window), Bounds(40, 50, 200, 100));
  backend_->SetContent(id, Bounds(100, 80, 260, 140));
  EXPECT_TRUE(RunUntil([&] { return observer_->OnRoot(window) == Bounds(100, 80, 260, 140); }))
      << "the window did not move";
  // The program's own moves are no news to it: the server told of the move before it tells
  // of a pointer move made after it.
  ASSERT_TRUE(PointerMarks(id, {150, 120}, {50, 40}));
  EXPECT_EQ(sink_.Count(Recorded::kConfigure), 0);

  XMoveResizeWindow(observer_->Dpy(), window, 7, 9, 150, 120);
  XSync(observer_->Dpy(), False);
  ASSERT_TRUE(RunUntil([&] { return sink_.Count(Recorded::kConfigure) > 0; }));
  ASSERT_TRUE(PointerMarks(id, {20, 20}, {13, 11}));
  ASSERT_EQ(sink_.Count(Recorded::kConfigure), 1);
  const Recorded& moved =
      *std::find_if(sink_.events.begin(), sink_.events.end(),
                    [](const Recorded& r) { return r.type == Recorded::kConfigure; });
  EXPECT_EQ(moved.surface, id);
  EXPECT_EQ(moved.content, Bounds(7, 9, 150, 120));
}

TEST_F(X11WindowTest, NoWindowManagerMeansNoFrames) {
  for (SurfaceKind kind : {SurfaceKind::Normal, SurfaceKind::Tool, SurfaceKind::Popup}) {
    FrameExtents e = backend_->Extents(kind);
    EXPECT_EQ(std::vector<int>({e.left, e.top, e.right, e.bottom}), std::vector<int>(4, 0));
  }
}

TEST_F(X11WindowTest, StayOnTopAndPopupsStayAboveWithoutAWindowManager) {
  Window a = 0, tool = 0, c = 0, popup = 0;
  SurfaceId aId = ShowSurface(Titled("A"), Bounds(10, 10, 100, 100), &a);
  SurfaceHints toolHints = Titled("OnTop", SurfaceKind::Tool);
  toolHints.stayOnTop = true;
  ShowSurface(toolHints, Bounds(50, 50, 100, 100), &tool);
  SurfaceId cId = ShowSurface(Titled("C"), Bounds(90, 90, 100, 100), &c);
  ASSERT_TRUE(a && tool && c);
  // Whether the windows are stacked in this order, bottom first.
  auto stacked = [&](std::vector<Window> bottomUp) {
    return RunUntil([&] {
      std::vector<Window> order = observer_->RootChildren();
      for (size_t i = 1; i < bottomUp.size(); ++i) {
        if (Position(order, bottomUp[i - 1]) >= Position(order, bottomUp[i])) return false;
      }
      return true;
    });
  };
  EXPECT_TRUE(stacked({a, c, tool})) << "a later normal window went above";
  backend_->Raise(aId);
  EXPECT_TRUE(stacked({c, a, tool})) << "the raised window is not above the other normal one "
                                        "and below the stay-on-top one";
  ShowSurface(Titled("Drop", SurfaceKind::Popup), Bounds(60, 60, 50, 80), &popup);
  backend_->Raise(cId);
  EXPECT_TRUE(stacked({a, c, tool, popup}));
}

TEST_F(X11WmWindowTest, FrameExtentsAreOpenboxsFrame) {
  // The answer to the backend's question comes as an event; nothing waits for it.
  ASSERT_TRUE(RunUntil([&] { return backend_->Extents(SurfaceKind::Normal).top > 0; }))
      << "openbox draws a title bar";
  FrameExtents normal = backend_->Extents(SurfaceKind::Normal);
  FrameExtents popup = backend_->Extents(SurfaceKind::Popup);
  EXPECT_EQ(std::vector<int>({popup.left, popup.top, popup.right, popup.bottom}),
            std::vector<int>(4, 0));
  Window window = 0;
  ShowSurface(Titled("Framed"), Bounds(100, 100, 200, 150), &window);
  ASSERT_TRUE(RunUntil([&] { return observer_->Longs(window, "_NET_FRAME_EXTENTS").size() == 4; }));
  std::vector<long> told = observer_->Longs(window, "_NET_FRAME_EXTENTS");
  EXPECT_EQ(std::vector<long>({normal.left, normal.right, normal.top, normal.bottom}), told);
}

TEST_F(X11WmWindowTest, ContentLandsWhereAskedInsideTheFrame) {
  Window window = 0;
  SurfaceId id = ShowSurface(Titled("Inside"), Bounds(120, 140, 220, 160), &window);
  ASSERT_NE(window, 0u);
  ASSERT_NE(observer_->TopLevelOf(window), window) << "openbox did not reparent the window";
  EXPECT_TRUE(RunUntil([&] { return observer_->OnRoot(window) == Bounds(120, 140, 220, 160); }))
      << "content at " << observer_->OnRoot(window).Left << "," << observer_->OnRoot(window).Top;
  backend_->SetContent(id, Bounds(60, 70, 300, 200));
  EXPECT_TRUE(RunUntil([&] { return observer_->OnRoot(window) == Bounds(60, 70, 300, 200); }));
}

TEST_F(X11WmWindowTest, MaximizedWindowFillsTheWorkArea) {
  SurfaceHints hints = Titled("Full");
  hints.maximized = true;
  FrameExtents e = backend_->Extents(SurfaceKind::Normal);
  Window window = 0;
  SurfaceId id = ShowSurface(
      hints, {e.left, e.top, kScreenWidth - e.right, kScreenHeight - e.bottom}, &window);
  ASSERT_NE(window, 0u);
  TRect area = WorkArea();
  ASSERT_FALSE(area.IsEmpty());
  EXPECT_TRUE(RunUntil([&] { return FrameOf(window) == area; }));
  // The content the program was told of is where the window is.
  ASSERT_TRUE(RunUntil([&] {
    return sink_.Has([&](const Recorded& r) {
      return r.type == Recorded::kConfigure && r.surface == id &&
             r.content == observer_->OnRoot(window);
    });
  }));
}

TEST_F(X11WmWindowTest, MappedWindowIsMaximizedAndRestoredThroughItsHints) {
  SurfaceHints hints = Titled("Grows");
  Window window = 0;
  SurfaceId id = ShowSurface(hints, Bounds(100, 100, 200, 150), &window);
  ASSERT_NE(window, 0u);
  TRect area = WorkArea();
  hints.maximized = true;
  backend_->SetHints(id, hints);
  EXPECT_TRUE(RunUntil([&] { return FrameOf(window) == area; }));
  hints.maximized = false;
  backend_->SetHints(id, hints);
  EXPECT_TRUE(RunUntil([&] { return observer_->OnRoot(window) == Bounds(100, 100, 200, 150); }));
}

TEST_F(X11WmWindowTest, StayOnTopToolStaysAboveARaisedWindow) {
  Window first = 0, tool = 0, second = 0;
  SurfaceId firstId = ShowSurface(Titled("First"), Bounds(10, 30, 200, 150), &first);
  SurfaceHints toolHints = Titled("Tools", SurfaceKind::Tool);
  toolHints.stayOnTop = true;
  ShowSurface(toolHints, Bounds(100, 60, 120, 120), &tool);
  ShowSurface(Titled("Second"), Bounds(60, 50, 200, 150), &second);
  ASSERT_TRUE(first && tool && second);
  EXPECT_TRUE(RunUntil([&] {
    std::vector<Window> s = ClientStacking();
    return Position(s, first) >= 0 && Position(s, second) > Position(s, first) &&
           Position(s, tool) > Position(s, second);
  })) << "the tool window was not above the later one";
  backend_->Raise(firstId);
  EXPECT_TRUE(RunUntil([&] {
    std::vector<Window> s = ClientStacking();
    return Position(s, first) > Position(s, second) && Position(s, tool) > Position(s, first);
  })) << "after raising the first window, the tool window is not above it";
}

}  // namespace
}  // namespace ui::test
