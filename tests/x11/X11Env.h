#pragma once
// A private X server for each test: Xvfb on a display of its own, optionally openbox on it, an
// observer connection that looks at and drives the server as a user or the window manager
// would, and a sink that records what the backend reports.

#include <gtest/gtest.h>
#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/Backend.h"
#include "graphics/Bitmap.h"

// Xlib stays out of this header: its macros (KeyPress, Expose, None...) would reach every name
// after it.
struct _XDisplay;

namespace ui::test {

using WindowId = unsigned long;  // an X window

// A program started with fork and exec, ended by its process id.
class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() { Stop(); }

  // keepFd stays open in the child; everything it prints goes to /dev/null.
  void Start(const std::vector<std::string>& argv, int keepFd = -1);
  // SIGTERM, then SIGKILL if it has not ended after a while; waits for it.
  void Stop();
  // Whether it ended by itself within timeoutMs; an ended one is reaped and forgotten.
  bool Ended(int timeoutMs);
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
};

bool ProgramInstalled(const std::string& name);

struct Recorded {
  enum Type { kMoved, kLeft, kButton, kWheel, kKey, kFocus, kClose, kExpose, kConfigure };
  Type type = kMoved;
  SurfaceId surface = 0;
  TPoint local;
  MouseButton button = MouseButton::Left;
  bool down = false;
  Key key = Key::Unknown;
  std::string text;
  InputState state;
  TRect content;
  TPoint notches;  // of the wheel
};

class RecordingSink : public BackendSink {
 public:
  std::vector<Recorded> events;

  bool Has(const std::function<bool(const Recorded&)>& match) const;
  int Count(Recorded::Type type) const;
  void Clear() { events.clear(); }

  void PointerMoved(SurfaceId surface, TPoint local) override;
  void PointerLeftSurfaces() override;
  void ButtonChanged(SurfaceId surface, TPoint local, MouseButton button, bool down,
                     InputState state) override;
  void WheelTurned(SurfaceId surface, TPoint local, int notchesX, int notchesY,
                   InputState state) override;
  void KeyPressed(SurfaceId surface, Key key, const std::string& character,
                  InputState state) override;
  void FocusChanged(SurfaceId surface, bool focused) override;
  void CloseRequested(SurfaceId surface) override;
  void Exposed(SurfaceId surface, TRect area) override;
  void Configured(SurfaceId surface, TRect content) override;
};

// A connection of the test's own to the server, to look and to act.
class Observer {
 public:
  explicit Observer(const std::string& display);
  ~Observer();
  _XDisplay* Dpy() const { return display_; }
  WindowId Root() const;
  unsigned long Intern(const char* name) const;  // an atom

  // The client window with this title, wherever the window manager put it.
  WindowId FindByTitle(const std::string& title) const;
  std::string Text(WindowId window, const char* property) const;
  std::vector<long> Longs(WindowId window, const char* property) const;
  std::vector<std::string> AtomNames(WindowId window, const char* property) const;
  bool Viewable(WindowId window) const;
  // The window's inside, on the root.
  TRect OnRoot(WindowId window) const;
  // The pixel as $00BBGGRR, as TBitmap::Pixel gives it.
  uint32_t Pixel(WindowId window, int x, int y) const;
  // The rectangle of window's pixels, read in one go.
  std::unique_ptr<TBitmap> Capture(WindowId window, TRect rect) const;
  // Top-level windows of the root, bottom first.
  std::vector<WindowId> RootChildren() const;
  // The top-level window holding client (itself without a reparenting window manager).
  WindowId TopLevelOf(WindowId client) const;

  void MovePointer(int x, int y) const;
  void ButtonEvent(unsigned button, bool down) const;
  void KeyEvent(unsigned long keysym, bool down) const;
  void Type(unsigned long keysym, const std::vector<unsigned long>& modifiers = {}) const;
  // A client message to window, as a window manager sends WM_PROTOCOLS.
  void SendProtocol(WindowId window, const char* protocol) const;
  // A client message to the root about window, as EWMH pagers send them.
  void AskWindowManager(WindowId window, const char* type, long a0 = 0, long a1 = 0,
                        long a2 = 0) const;

 private:
  _XDisplay* display_;
};

class X11Test : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  virtual bool WithWindowManager() const { return false; }
  // Starts openbox on the test's display; replace takes over from a running window manager.
  // Returns whether it manages windows.
  bool StartWindowManager(ChildProcess& process, bool replace = false);
  // Starts another window manager with this command line; returns once it manages windows
  // (it names a live check window on the root).
  bool StartOtherWindowManager(ChildProcess& process, const std::vector<std::string>& argv);

  // Runs the backend's loop until done() holds, for at most timeoutMs.
  bool RunUntil(const std::function<bool()>& done, int timeoutMs = 3000);
  // A shown surface, and its X window once it is viewable.
  SurfaceId ShowSurface(const SurfaceHints& hints, TRect content, WindowId* window = nullptr);
  SurfaceHints Titled(const std::string& title, SurfaceKind kind = SurfaceKind::Normal) const;

  static constexpr int kScreenWidth = 800;
  static constexpr int kScreenHeight = 600;

  std::string displayName_;
  ChildProcess server_;
  ChildProcess windowManager_;
  std::unique_ptr<Observer> observer_;
  std::unique_ptr<Backend> backend_;
  RecordingSink sink_;
};

class X11WmTest : public X11Test {
 protected:
  bool WithWindowManager() const override { return true; }
};

// Starts Xvfb and returns its display name (":N"), or an empty string if it did not come up.
std::string StartServer(ChildProcess& server, TSize screen);

}  // namespace ui::test
