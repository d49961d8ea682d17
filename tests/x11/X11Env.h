#pragma once
// A private X server for each test: Xvfb on a display of its own, optionally openbox on it, an
// observer connection that looks at and drives the server as a user or the window manager
// would, and a sink that records what the backend reports.

#include <gtest/gtest.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/Backend.h"
#include "graphics/Bitmap.h"
#include "support/ColourDistance.h"
#include "support/TempFolder.h"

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
  // SIGKILL at once, as a crash ends a program; waits for it.
  void Kill();
  // Whether it ended by itself within timeoutMs; an ended one is reaped and forgotten.
  bool Ended(int timeoutMs);
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
};

bool ProgramInstalled(const std::string& name);

// A program with its error output in a pipe, killed if it is still there at the end.
class ProgramProcess {
 public:
  ProgramProcess(const std::string& display, const std::string& path);
  ProgramProcess(const ProgramProcess&) = delete;
  ProgramProcess& operator=(const ProgramProcess&) = delete;
  ~ProgramProcess();

  // The wait status once the program has ended, waiting up to timeoutMs.
  std::optional<int> WaitForEnd(int timeoutMs);
  bool Running() { return !WaitForEnd(0); }
  std::string ErrorOutput();

 private:
  pid_t pid_ = -1;
  int errors_ = -1;
  std::optional<int> status_;
  std::string errorText_;
};

// A window manager from Debian as the tests run it: its program, and its command line with a
// configuration of its own in folder (fresh for each start).
struct WindowManager {
  const char* name;
  const char* program;
  bool needsSessionBus;  // it keeps its settings behind a D-Bus session service
  bool tiles;            // it sizes ordinary windows to its tiles
  bool saysReady;        // its command makes a file in its folder once it manages windows
  bool composites;       // it shows windows through a compositor of its own
  std::vector<std::string> (*command)(const std::string& folder);
  // It iconifies a tool window when asked (i3 has no icons; mutter keeps utility windows that
  // belong to another window from being minimised).
  bool iconifiesToolWindows = true;
};

const WindowManager& Openbox();
// Every window manager the desktop tests know, openbox first.
const std::vector<WindowManager>& WindowManagers();
// A window manager with a task bar of its own, for what shows on it.
const std::vector<WindowManager>& TaskBarManagers();

// When the window manager is there, relative to the program under test.
enum class Arrival { FromTheStart, Never, AfterTheProgram, KilledAndRestarted };

struct Desktop {
  const WindowManager* manager;  // none for Never
  Arrival arrival;
};

// No window manager, and each window manager in each way of arriving.
std::vector<Desktop> Desktops();
// The desktops the high-density cases run on: openbox and metacity from the start.
std::vector<Desktop> HighDensityDesktops();
// A 4K screen whose desktop asks for twice the pixels, as a desktop's settings write it.
inline constexpr TSize kHighDensityScreen{3840, 2160};
inline constexpr const char* kHighDensityResources = "Xft.dpi:\t192\n";
std::string DesktopName(const Desktop& desktop);
inline void PrintTo(const Desktop& desktop, std::ostream* os) { *os << DesktopName(desktop); }
// How long a wait for what a program does may take before the test fails: enough for a loaded
// machine under the sanitizers. Only a failure waits this long; every wait ends when its
// condition holds.
inline constexpr int kEventDeadlineMs = 10000;
// Looks again every 20 ms until done holds (true) or the time is up (false): for what another
// program does, whose events this process does not receive.
bool WaitFor(const std::function<bool()>& done, int timeoutMs = kEventDeadlineMs);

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
  EventTime time = 0;  // of input
};

class RecordingSink : public BackendSink {
 public:
  std::vector<Recorded> events;

  bool Has(const std::function<bool(const Recorded&)>& match) const;
  int Count(Recorded::Type type) const;
  void Clear() { events.clear(); }

  void PointerMoved(SurfaceId surface, TPoint local, EventTime time) override;
  void PointerLeftSurfaces(TPoint screen, EventTime time) override;
  void ButtonChanged(SurfaceId surface, TPoint local, MouseButton button, bool down,
                     InputState state, EventTime time) override;
  void WheelTurned(SurfaceId surface, TPoint local, int notchesX, int notchesY,
                   InputState state, EventTime time) override;
  void KeyPressed(SurfaceId surface, Key key, const std::string& character, InputState state,
                  EventTime time) override;
  void FocusChanged(SurfaceId surface, bool focused, EventTime time) override;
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
  // That window once it is viewable, or 0 when it is not by the deadline.
  WindowId WaitForShown(const std::string& title, int timeoutMs = kEventDeadlineMs) const;
  // The viewable client windows whose WM_CLASS holds classPart, wherever they are.
  std::vector<WindowId> ShownWindowsOfClass(const std::string& classPart) const;
  std::string Text(WindowId window, const char* property) const;
  std::vector<long> Longs(WindowId window, const char* property) const;
  std::vector<std::string> AtomNames(WindowId window, const char* property) const;
  // Whether a window manager holds the screen's manager selection and names its check window.
  bool WindowManagerRunning() const;
  // The window holding the keyboard focus, or 0.
  WindowId Focus() const;
  // Whether the keyboard goes to window now, or to a window inside its frame.
  bool HasKeyboard(WindowId window) const;
  // The title of the window holding the focus, quoted, or "nothing": for a failure's message.
  std::string FocusTitle() const;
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
  // The root's child shown at a point of the screen, or 0.
  WindowId TopLevelAt(TPoint screen) const;

  void MovePointer(int x, int y) const;
  // delayMs: how long the server waits after the previous fake event before this one.
  void ButtonEvent(unsigned button, bool down, unsigned long delayMs = 0) const;
  void KeyEvent(unsigned long keysym, bool down) const;
  // Whether the server holds the button down: a release stays queued while a window manager
  // holding a synchronous grab has not let the pointer's events go on.
  bool ButtonHeld(unsigned button) const;
  // Moves the pointer to p and clicks button 1 there. A window manager that takes clicks to
  // activate a window holds the pointer's events until it lets the press through, so this
  // returns once the server has taken the release where it was made (false if it never does):
  // a move before that would carry the release elsewhere.
  bool Click(TPoint p) const;
  // The time of the last input a program read, as it has told window managers on window (or
  // on the user-time window that window names).
  std::vector<long> UserTime(WindowId window) const;
  // Clicks p, up to tries times, until the program owning window has read a click there (its
  // user time moves). mutter, in its first moments over windows it took on, now and then keeps
  // a click for itself, and the next one reaches the program: so the first click after a
  // manager came may take more than one try.
  bool ClickRead(WindowId window, TPoint p, int tries = 1) const;
  void Type(unsigned long keysym, const std::vector<unsigned long>& modifiers = {}) const;
  // A client message to window, as a window manager sends WM_PROTOCOLS.
  void SendProtocol(WindowId window, const char* protocol) const;
  // Replaces the resource database on the root (RESOURCE_MANAGER), as xrdb does; programs
  // that connect afterwards read it.
  void SetResources(const std::string& text) const;
  // A client message to the root about window, as EWMH pagers send them.
  void AskWindowManager(WindowId window, const char* type, long a0 = 0, long a1 = 0,
                        long a2 = 0) const;

 private:
  void Walk(const std::function<bool(WindowId)>& visit) const;

  _XDisplay* display_;
};

// Pixels of a jumper cap's maroon in the left third of the rectangle in window's pixels.
int MaroonInLeftThird(const Observer& observer, WindowId window, TRect rect);

class X11Test : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  virtual bool WithWindowManager() const { return false; }
  virtual TSize ScreenToRun() const { return {kScreenWidth, kScreenHeight}; }
  // Starts a window manager on the test's display, openbox unless told; replace takes over
  // from a running one. Returns whether it manages windows.
  bool StartWindowManager(ChildProcess& process, bool replace = false) {
    return StartWindowManager(process, Openbox(), replace);
  }
  bool StartWindowManager(ChildProcess& process, const WindowManager& manager,
                          bool replace = false);

  // Runs the backend's loop until done() holds, for at most timeoutMs.
  bool RunUntil(const std::function<bool()>& done, int timeoutMs = kEventDeadlineMs);
  // Moves the pointer to a point of the screen and runs the loop until surface hears of it at
  // local. The server sends events in order: whatever it sent before, the sink has by then,
  // and what has not come is not coming.
  bool PointerMarks(SurfaceId surface, TPoint screen, TPoint local);
  // A shown surface, and its X window once it is viewable.
  SurfaceId ShowSurface(const SurfaceHints& hints, TRect content, WindowId* window = nullptr);
  SurfaceHints Titled(const std::string& title, SurfaceKind kind = SurfaceKind::Normal) const;

  static constexpr int kScreenWidth = 800;
  static constexpr int kScreenHeight = 600;

  std::string displayName_;
  // The programs a case starts keep what they cache here, not in the user's own folder; the
  // window managers keep the folder the tests were started with (userCacheFolder_).
  std::optional<TTempFolder> cacheFolder_;
  std::optional<std::string> userCacheFolder_;
  ChildProcess server_;
  ChildProcess sessionBus_;  // started for the first window manager that needs one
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
