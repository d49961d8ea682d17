#include "X11Env.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "backend/x11/X11Backend.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace ui::test {

namespace {
using Clock = std::chrono::steady_clock;

constexpr int kStartTimeoutMs = 10000;

// Errors on the observer's connection (a window gone while we look at it) are not the test's
// business; the backend's own go to its own handler.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

bool WaitChild(pid_t pid, int timeoutMs) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (Clock::now() < deadline) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// What a window manager that can say when it is ready makes in its folder.
constexpr const char* kReadyFile = "ready";

std::string WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path) << text;
  return path;
}

std::vector<std::string> OpenboxCommand(const std::string& folder) {
  std::string config = WriteFile(folder + "/rc.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <placement><policy>Smart</policy></placement>
  <theme><name>Clearlooks</name></theme>
  <desktops><number>1</number></desktops>
  <margins><top>0</top><bottom>0</bottom><left>0</left><right>0</right></margins>
</openbox_config>
)");
  // openbox runs the startup command once it manages windows; the file it makes says so.
  return {"openbox", "--sm-disable", "--config-file", config,
          "--startup", "touch " + folder + "/" + kReadyFile};
}

// metacity stores its compositor option as a setting. Where no settings service answers (no
// session bus here), the store fails and its undoing reaches metacity as a change after it has
// taken the windows on: it lets go of every window and takes each on again a moment later, and
// a click in between is lost. Settings kept in memory store at once and change nothing later.
std::vector<std::string> MetacityCommand(const std::string&) {
  return {"env", "GSETTINGS_BACKEND=memory", "metacity", "--sm-disable", "--no-composite"};
}

// i3 tiles ordinary windows and floats dialogs, utility windows and transient ones.
std::vector<std::string> I3Command(const std::string& folder) {
  std::string config = WriteFile(folder + "/config", "# i3 config file (v4)\n"
                                                     "font fixed\n"
                                                     "focus_follows_mouse no\n");
  return {"i3", "-c", config};
}

// icewm keeps its settings under the home folder: a fresh one each time.
std::vector<std::string> IcewmCommand(const std::string& folder) {
  return {"env", "HOME=" + folder, "ICEWM_PRIVCFG=" + folder, "icewm"};
}

std::vector<std::string> Xfwm4Command(const std::string&) {
  return {"xfwm4", "--compositor=off", "--sm-client-disable"};
}

// mutter runs the program it is given once it manages windows, and ends when that program ends:
// the script makes the file and then waits for mutter. A script rather than "-- sh -c" keeps
// the command free of a "--", so that an option added after it still reaches mutter.
std::vector<std::string> MutterCommand(const std::string& folder) {
  const std::string script =
      WriteFile(folder + "/ready.sh", "#!/bin/sh\ntouch " + folder + "/" + kReadyFile +
                                          "\nexec tail --pid=$PPID -f /dev/null\n");
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  // Its settings stay in memory: through the session bus they would be written to the
  // user's own settings and outlive the test.
  return {"env", "GSETTINGS_BACKEND=memory", "mutter", "--x11", "--sm-disable", script};
}

// Starts a program that writes one line to the descriptor it is given once it is ready (the
// number in its arguments), and returns that line, or an empty string when none came in time.
std::string StartAndReadFirstLine(ChildProcess& child,
                                  const std::function<std::vector<std::string>(int)>& command) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return {};
  child.Start(command(fds[1]), fds[1]);
  close(fds[1]);
  std::string line;
  pollfd readable{fds[0], POLLIN, 0};
  auto deadline = Clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
  while (line.find('\n') == std::string::npos && Clock::now() < deadline) {
    if (poll(&readable, 1, 100) <= 0) continue;
    char buffer[256];
    ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    line.append(buffer, static_cast<size_t>(n));
  }
  close(fds[0]);
  if (line.find('\n') == std::string::npos) return {};
  return line.substr(0, line.find('\n'));
}

// Starts a private session bus and returns its address, or an empty string.
std::string StartSessionBus(ChildProcess& bus) {
  return StartAndReadFirstLine(bus, [](int fd) {
    return std::vector<std::string>{"dbus-daemon", "--session", "--nofork",
                                    "--print-address=" + std::to_string(fd)};
  });
}
}  // namespace

void ChildProcess::Start(const std::vector<std::string>& argv, int keepFd) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_ = fork();
  if (pid_ != 0) return;
  int null = open("/dev/null", O_RDWR);
  dup2(null, STDIN_FILENO);
  dup2(null, STDOUT_FILENO);
  dup2(null, STDERR_FILENO);
  if (keepFd >= 0) fcntl(keepFd, F_SETFD, 0);
  execvp(args[0], args.data());
  _exit(127);
}

bool ChildProcess::Ended(int timeoutMs) {
  if (pid_ <= 0) return true;
  if (!WaitChild(pid_, timeoutMs)) return false;
  pid_ = -1;
  return true;
}

void ChildProcess::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

void ChildProcess::Stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  if (!WaitChild(pid_, 3000)) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  pid_ = -1;
}

bool ProgramInstalled(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    if (access((dirs.substr(start, end - start) + "/" + name).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

const WindowManager& Openbox() { return WindowManagers().front(); }

const std::vector<WindowManager>& WindowManagers() {
  static const std::vector<WindowManager> managers{
      {"openbox", "openbox", false, false, true, false, &OpenboxCommand},
      {"metacity", "metacity", false, false, false, false, &MetacityCommand},
      {"i3", "i3", false, true, false, false, &I3Command, false},
      {"xfwm4", "xfwm4", true, false, false, false, &Xfwm4Command},
      {"mutter", "mutter", true, false, true, true, &MutterCommand, false},
  };
  return managers;
}

const std::vector<WindowManager>& TaskBarManagers() {
  static const std::vector<WindowManager> managers{
      {"icewm", "icewm", false, false, false, false, &IcewmCommand},
  };
  return managers;
}

std::vector<Desktop> Desktops() {
  std::vector<Desktop> desktops{{nullptr, Arrival::Never}};
  for (const WindowManager& manager : WindowManagers()) {
    for (Arrival arrival :
         {Arrival::FromTheStart, Arrival::AfterTheProgram, Arrival::KilledAndRestarted}) {
      desktops.push_back({&manager, arrival});
    }
  }
  return desktops;
}

std::vector<Desktop> HighDensityDesktops() {
  return {{&WindowManagers()[0], Arrival::FromTheStart},
          {&WindowManagers()[1], Arrival::FromTheStart}};
}

std::string DesktopName(const Desktop& desktop) {
  switch (desktop.arrival) {
    case Arrival::Never: return "NoWindowManager";
    case Arrival::FromTheStart: return desktop.manager->name;
    case Arrival::AfterTheProgram: return std::string(desktop.manager->name) + "_StartedLate";
    case Arrival::KilledAndRestarted: return std::string(desktop.manager->name) + "_Restarted";
  }
  return "";
}

bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

ProgramProcess::ProgramProcess(const std::string& display, const std::string& path) {
  int fds[2];
  if (pipe(fds) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    dup2(fds[1], STDERR_FILENO);
    setenv("DISPLAY", display.c_str(), 1);
    execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  errors_ = fds[0];
  fcntl(errors_, F_SETFL, O_NONBLOCK);
}

ProgramProcess::~ProgramProcess() {
  if (pid_ > 0 && !status_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (errors_ >= 0) close(errors_);
}

std::optional<int> ProgramProcess::WaitForEnd(int timeoutMs) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!status_ && pid_ > 0) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      status_ = status;
    } else if (Clock::now() >= deadline) {
      break;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  return status_;
}

std::string ProgramProcess::ErrorOutput() {
  char buffer[512];
  ssize_t n;
  while (errors_ >= 0 && (n = read(errors_, buffer, sizeof buffer)) > 0) {
    errorText_.append(buffer, static_cast<size_t>(n));
  }
  return errorText_;
}

std::string StartServer(ChildProcess& server, TSize screen) {
  // Xvfb writes the display number once it accepts connections.
  std::string number = StartAndReadFirstLine(server, [&](int fd) {
    return std::vector<std::string>{
        "Xvfb", "-displayfd", std::to_string(fd), "-screen", "0",
        std::to_string(screen.cx) + "x" + std::to_string(screen.cy) + "x24", "-nolisten", "tcp"};
  });
  return number.empty() ? std::string() : std::string(":").append(number);
}

// ---- RecordingSink

namespace {
Recorded Make(Recorded::Type type, SurfaceId surface, EventTime time = 0) {
  Recorded r;
  r.type = type;
  r.surface = surface;
  r.time = time;
  return r;
}
}  // namespace

bool RecordingSink::Has(const std::function<bool(const Recorded&)>& match) const {
  for (const Recorded& r : events) {
    if (match(r)) return true;
  }
  return false;
}

int RecordingSink::Count(Recorded::Type type) const {
  int n = 0;
  for (const Recorded& r : events) n += r.type == type ? 1 : 0;
  return n;
}

void RecordingSink::PointerMoved(SurfaceId surface, TPoint local, EventTime time) {
  Recorded r = Make(Recorded::kMoved, surface, time);
  r.local = local;
  events.push_back(r);
}

void RecordingSink::PointerLeftSurfaces(TPoint screen, EventTime time) {
  Recorded r = Make(Recorded::kLeft, 0, time);
  r.local = screen;
  events.push_back(r);
}

void RecordingSink::ButtonChanged(SurfaceId surface, TPoint local, MouseButton button,
                                  bool down, InputState state, EventTime time) {
  Recorded r = Make(Recorded::kButton, surface, time);
  r.local = local;
  r.button = button;
  r.down = down;
  r.state = state;
  events.push_back(r);
}

void RecordingSink::WheelTurned(SurfaceId surface, TPoint local, int notchesX, int notchesY,
                                InputState state, EventTime time) {
  Recorded r = Make(Recorded::kWheel, surface, time);
  r.local = local;
  r.notches = {notchesX, notchesY};
  r.state = state;
  events.push_back(r);
}

void RecordingSink::KeyPressed(SurfaceId surface, Key key, const std::string& character,
                               InputState state, EventTime time) {
  Recorded r = Make(Recorded::kKey, surface, time);
  r.key = key;
  r.text = character;
  r.state = state;
  events.push_back(r);
}

void RecordingSink::FocusChanged(SurfaceId surface, bool focused, EventTime time) {
  Recorded r = Make(Recorded::kFocus, surface, time);
  r.down = focused;
  events.push_back(r);
}

void RecordingSink::CloseRequested(SurfaceId surface) {
  Recorded r = Make(Recorded::kClose, surface);
  events.push_back(r);
}

void RecordingSink::Exposed(SurfaceId surface, TRect area) {
  Recorded r = Make(Recorded::kExpose, surface);
  r.content = area;
  events.push_back(r);
}

void RecordingSink::Configured(SurfaceId surface, TRect content) {
  Recorded r = Make(Recorded::kConfigure, surface);
  r.content = content;
  events.push_back(r);
}

// ---- Observer

WindowId Observer::Root() const { return XDefaultRootWindow(display_); }

Observer::Observer(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
  if (display_ == nullptr) throw std::runtime_error("observer cannot open " + display);
}

Observer::~Observer() { XCloseDisplay(display_); }

unsigned long Observer::Intern(const char* name) const { return XInternAtom(display_, name, False); }

void Observer::SetResources(const std::string& text) const {
  XChangeProperty(display_, Root(), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(text.data()),
                  static_cast<int>(text.size()));
  XSync(display_, False);
}

std::string Observer::Text(Window window, const char* property) const {
  Atom type;
  int format;
  unsigned long items, after;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display_, window, Intern(property), 0, 4096, False, AnyPropertyType,
                         &type, &format, &items, &after, &data) != Success ||
      data == nullptr) {
    return {};
  }
  std::string text(reinterpret_cast<char*>(data), items);
  XFree(data);
  return text;
}

std::vector<long> Observer::Longs(Window window, const char* property) const {
  Atom type;
  int format;
  unsigned long items, after;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display_, window, Intern(property), 0, 4096, False, AnyPropertyType,
                         &type, &format, &items, &after, &data) != Success ||
      data == nullptr) {
    return {};
  }
  std::vector<long> values;
  if (format == 32) {
    const long* longs = reinterpret_cast<const long*>(data);
    values.assign(longs, longs + items);
  }
  XFree(data);
  return values;
}

std::vector<std::string> Observer::AtomNames(Window window, const char* property) const {
  std::vector<std::string> names;
  for (long atom : Longs(window, property)) {
    char* name = XGetAtomName(display_, static_cast<Atom>(atom));
    names.push_back(name != nullptr ? name : "");
    XFree(name);
  }
  return names;
}

// Visits every window below the root, deepest last, until visit says it has found enough.
void Observer::Walk(const std::function<bool(Window)>& visit) const {
  std::vector<Window> pending{Root()};
  while (!pending.empty()) {
    Window w = pending.back();
    pending.pop_back();
    if (w != Root() && visit(w)) return;
    Window root, parent;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, w, &root, &parent, &children, &count)) continue;
    pending.insert(pending.end(), children, children + count);
    XFree(children);
  }
}

Window Observer::FindByTitle(const std::string& title) const {
  Window found = 0;
  Walk([&](Window w) {
    if (Text(w, "_NET_WM_NAME") == title || Text(w, "WM_NAME") == title) found = w;
    return found != 0;
  });
  return found;
}

Window Observer::WaitForShown(const std::string& title, int timeoutMs) const {
  Window window = 0;
  WaitFor([&] {
    window = FindByTitle(title);
    return window != 0 && Viewable(window);
  }, timeoutMs);
  return window != 0 && Viewable(window) ? window : 0;
}

std::vector<Window> Observer::ShownWindowsOfClass(const std::string& classPart) const {
  std::vector<Window> found;
  Walk([&](Window w) {
    // WM_CLASS holds the instance and the class, each ended by a zero byte.
    if (Text(w, "WM_CLASS").find(classPart) != std::string::npos && Viewable(w)) {
      found.push_back(w);
    }
    return false;
  });
  std::sort(found.begin(), found.end());
  return found;
}

bool Observer::WindowManagerRunning() const {
  std::string selection = "WM_S" + std::to_string(XDefaultScreen(display_));
  if (XGetSelectionOwner(display_, Intern(selection.c_str())) == None) return false;
  std::vector<long> check = Longs(Root(), "_NET_SUPPORTING_WM_CHECK");
  // A manager that was killed leaves the root's property behind, naming a window long gone.
  return !check.empty() &&
         Longs(static_cast<Window>(check.front()), "_NET_SUPPORTING_WM_CHECK") == check;
}

Window Observer::Focus() const {
  Window focus = None;
  int revert = 0;
  XGetInputFocus(display_, &focus, &revert);
  return focus == PointerRoot ? 0 : focus;
}

bool Observer::HasKeyboard(WindowId window) const {
  WindowId focus = Focus();
  return focus != 0 && TopLevelOf(focus) == TopLevelOf(window);
}

std::string Observer::FocusTitle() const {
  WindowId focus = Focus();
  return focus == 0 ? "nothing" : "'" + Text(focus, "WM_NAME") + "'";
}

bool Observer::Viewable(Window window) const {
  XWindowAttributes a;
  return XGetWindowAttributes(display_, window, &a) && a.map_state == IsViewable;
}

TRect Observer::OnRoot(Window window) const {
  XWindowAttributes a;
  if (!XGetWindowAttributes(display_, window, &a)) return {};
  int x = 0, y = 0;
  Window child;
  XTranslateCoordinates(display_, window, Root(), 0, 0, &x, &y, &child);
  return Bounds(x, y, a.width, a.height);
}

uint32_t Observer::Pixel(Window window, int x, int y) const {
  XImage* image = XGetImage(display_, window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return 0xFFFFFFFF;
  unsigned long rgb = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  return static_cast<uint32_t>(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
}

std::unique_ptr<TBitmap> Observer::Capture(Window window, TRect rect) const {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(rect.Width(), rect.Height());
  XImage* image = XGetImage(display_, window, rect.Left, rect.Top,
                            static_cast<unsigned>(rect.Width()),
                            static_cast<unsigned>(rect.Height()), AllPlanes, ZPixmap);
  if (image == nullptr) return bitmap;
  for (int y = 0; y < rect.Height(); ++y) {
    for (int x = 0; x < rect.Width(); ++x) {
      unsigned long rgb = XGetPixel(image, x, y);
      bitmap->SetPixel(x, y, static_cast<uint32_t>(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) |
                                                  ((rgb & 0xFF) << 16)));
    }
  }
  XDestroyImage(image);
  return bitmap;
}

std::vector<Window> Observer::RootChildren() const {
  Window root, parent;
  Window* children = nullptr;
  unsigned count = 0;
  XQueryTree(display_, Root(), &root, &parent, &children, &count);
  std::vector<Window> list(children, children + count);
  XFree(children);
  return list;
}

Window Observer::TopLevelOf(Window client) const {
  Window w = client;
  for (;;) {
    Window root, parent;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, w, &root, &parent, &children, &count)) return 0;
    XFree(children);
    if (parent == root) return w;
    w = parent;
  }
}

WindowId Observer::TopLevelAt(TPoint screen) const {
  int x = 0, y = 0;
  Window child = None;
  XTranslateCoordinates(display_, Root(), Root(), screen.X, screen.Y, &x, &y, &child);
  return child;
}

void Observer::MovePointer(int x, int y) const {
  XTestFakeMotionEvent(display_, XDefaultScreen(display_), x, y, CurrentTime);
  XSync(display_, False);
}

void Observer::ButtonEvent(unsigned button, bool down, unsigned long delayMs) const {
  XTestFakeButtonEvent(display_, button, down ? True : False, delayMs);
  XSync(display_, False);
}

bool Observer::Click(TPoint p) const {
  MovePointer(p.X, p.Y);
  ButtonEvent(1, true, 1);
  ButtonEvent(1, false);
  return WaitFor([&] { return !ButtonHeld(1); });
}

std::vector<long> Observer::UserTime(WindowId window) const {
  std::vector<long> holder = Longs(window, "_NET_WM_USER_TIME_WINDOW");
  return Longs(holder.empty() ? window : static_cast<WindowId>(holder.front()),
               "_NET_WM_USER_TIME");
}

bool Observer::ClickRead(WindowId window, TPoint p, int tries) const {
  for (int attempt = 0; attempt < tries; ++attempt) {
    const std::vector<long> before = UserTime(window);
    Click(p);
    if (WaitFor([&] { return UserTime(window) != before; })) return true;
  }
  return false;
}

int MaroonInLeftThird(const Observer& observer, WindowId window, TRect rect) {
  auto shown = observer.Capture(window, rect);
  int count = 0;
  for (int y = 0; y < shown->Height(); ++y) {
    for (int x = 0; x < shown->Width() / 3; ++x) count += shown->Pixel(x, y) == 0x000080;
  }
  return count;
}

bool Observer::ButtonHeld(unsigned button) const {
  Window root, child;
  int rootX, rootY, x, y;
  unsigned mask = 0;
  XQueryPointer(display_, Root(), &root, &child, &rootX, &rootY, &x, &y, &mask);
  return (mask & (Button1Mask << (button - 1))) != 0;
}

void Observer::KeyEvent(unsigned long keysym, bool down) const {
  KeyCode code = XKeysymToKeycode(display_, keysym);
  XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
  XSync(display_, False);
}

void Observer::Type(unsigned long keysym, const std::vector<unsigned long>& modifiers) const {
  for (unsigned long m : modifiers) KeyEvent(m, true);
  KeyEvent(keysym, true);
  KeyEvent(keysym, false);
  for (unsigned long m : modifiers) KeyEvent(m, false);
}

void Observer::SendProtocol(Window window, const char* protocol) const {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = Intern("WM_PROTOCOLS");
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(Intern(protocol));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, window, False, NoEventMask, &event);
  XSync(display_, False);
}

void Observer::AskWindowManager(Window window, const char* type, long a0, long a1,
                                long a2) const {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = Intern(type);
  event.xclient.format = 32;
  event.xclient.data.l[0] = a0;
  event.xclient.data.l[1] = a1;
  event.xclient.data.l[2] = a2;
  XSendEvent(display_, Root(), False, SubstructureNotifyMask | SubstructureRedirectMask,
             &event);
  XSync(display_, False);
}

// ---- X11Test

namespace {
void SetCacheFolder(const std::optional<std::string>& folder) {
  if (folder) {
    setenv("XDG_CACHE_HOME", folder->c_str(), 1);
  } else {
    unsetenv("XDG_CACHE_HOME");
  }
}
}  // namespace

void X11Test::SetUp() {
  if (!ProgramInstalled("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (package xvfb)";
  if (WithWindowManager() && !ProgramInstalled("openbox")) {
    GTEST_SKIP() << "openbox is not installed (package openbox)";
  }
  // Once, before any backend: the backend hands other connections' errors on to it.
  static bool quiet = (XSetErrorHandler(&IgnoreError), true);
  (void)quiet;
  displayName_ = StartServer(server_, ScreenToRun());
  ASSERT_FALSE(displayName_.empty()) << "Xvfb did not report a display";
  observer_ = std::make_unique<Observer>(displayName_);
  setenv("DISPLAY", displayName_.c_str(), 1);
  // Programs started from a Wayland desktop are X11 programs here all the same.
  setenv("BOARDAID_BACKEND", "x11", 1);
  cacheFolder_.emplace("x11-test-cache");
  if (const char* user = std::getenv("XDG_CACHE_HOME")) userCacheFolder_ = user;
  SetCacheFolder(cacheFolder_->Path().string());
  if (WithWindowManager()) {
    ASSERT_TRUE(StartWindowManager(windowManager_)) << "openbox did not start";
  }
  backend_ = CreateX11Backend("BoardAidTest");
}

bool X11Test::StartWindowManager(ChildProcess& process, const WindowManager& manager,
                                 bool replace) {
  if (manager.needsSessionBus && std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
    std::string address = StartSessionBus(sessionBus_);
    if (address.empty()) return false;
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    setenv("NO_AT_BRIDGE", "1", 1);  // no accessibility bus to start beside it
  }
  const TTempFolder readyFolder("x11-test-wm");
  const std::string folder = readyFolder.Path().string();
  // The old manager's selection may still be held while a new one takes over.
  const std::string selection = "WM_S" + std::to_string(XDefaultScreen(observer_->Dpy()));
  const Window before = XGetSelectionOwner(observer_->Dpy(), observer_->Intern(selection.c_str()));
  // Every manager the tests know takes over from a running one with the same option.
  std::vector<std::string> argv = manager.command(folder);
  if (replace) argv.push_back("--replace");
  // Mesa, which mutter draws with, keeps its compiled shaders in the cache folder: in a fresh
  // one mutter starts slowly every time.
  SetCacheFolder(userCacheFolder_);
  process.Start(argv);
  SetCacheFolder(cacheFolder_->Path().string());
  bool started = RunUntil(
      [&] {
        Window owner =
            XGetSelectionOwner(observer_->Dpy(), observer_->Intern(selection.c_str()));
        return owner != None && owner != before && observer_->WindowManagerRunning() &&
               (!manager.saysReady || access((folder + "/" + kReadyFile).c_str(), F_OK) == 0);
      },
      kStartTimeoutMs);
  return started;
}

void X11Test::TearDown() {
  backend_.reset();
  observer_.reset();
  windowManager_.Stop();
  server_.Stop();
  if (cacheFolder_) {
    cacheFolder_.reset();
    SetCacheFolder(userCacheFolder_);
  }
  if (sessionBus_.Pid() > 0) {
    sessionBus_.Stop();
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
}

bool X11Test::RunUntil(const std::function<bool()>& done, int timeoutMs) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (done()) return true;
    if (Clock::now() >= deadline) return false;
    if (backend_ != nullptr) {
      backend_->WaitEvents(sink_, 10);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
}

bool X11Test::PointerMarks(SurfaceId surface, TPoint screen, TPoint local) {
  observer_->MovePointer(screen.X, screen.Y);
  return RunUntil([&] {
    return sink_.Has([&](const Recorded& r) {
      return r.type == Recorded::kMoved && r.surface == surface && r.local == local;
    });
  });
}

SurfaceHints X11Test::Titled(const std::string& title, SurfaceKind kind) const {
  SurfaceHints hints;
  hints.title = title;
  hints.kind = kind;
  return hints;
}

SurfaceId X11Test::ShowSurface(const SurfaceHints& hints, TRect content, Window* window) {
  SurfaceId id = backend_->CreateSurface(hints, content);
  backend_->Show(id, true);
  backend_->Raise(id);
  Window found = 0;
  bool shown = RunUntil([&] {
    found = observer_->FindByTitle(hints.title);
    return found != 0 && observer_->Viewable(found);
  });
  EXPECT_TRUE(shown) << "the window '" << hints.title << "' did not appear";
  if (window != nullptr) *window = found;
  return id;
}

}  // namespace ui::test
