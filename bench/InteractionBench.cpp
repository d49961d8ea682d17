// How quickly a settings program answers the pointer, watched from outside on the current X
// display: XTest moves the pointer and clicks as a user would, XDamage tells when the program's
// pixels land. Times, in milliseconds from the fake input to the first damage that answers it:
//
//   first hover    the first time the pointer reaches the ring after start-up (the program
//                  started afresh for every try, its help window closed first) -> ring repainted
//   first popup    the same hover -> the ring's popup painted
//   hover          later hovers -> ring repainted
//   popup          later hovers -> popup painted
//   click menu     a click on the menu bar's second entry -> its drop-down painted
//
// It also adds up the pixels of the main window put again after start-up in the first run (the
// help window closed, the hovers, the menu), against the window's whole area, step by step:
// how many puts, the largest single one, and how many covered the whole window. With raw
// rectangles XDamage reports each drawing request on its own, so a put of the whole window is
// one rectangle of the window's size.
//
//   interaction_bench [--tries N] --title MAIN_TITLE --image WxH --ring X,Y -- COMMAND...
//
// The photograph of WxH pixels is centred on the main window's outer size, as the programs
// centre it; X,Y is the ring's middle on the photograph.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kMark = "boardaid: first complete frame";
constexpr int kMenuBarHeight = 20;
constexpr int kWaitMs = 5000;
// With no damage for this long after an action, the program has settled.
constexpr int kQuietMs = 150;

struct Options {
  int tries = 20;
  std::string title;
  int imageWidth = 0, imageHeight = 0;
  int ringX = 0, ringY = 0;
  std::vector<std::string> command;
};

// The main window's damage during one step of the run.
struct Tally {
  const char* step;
  long pixels = 0;
  long largest = 0;
  int puts = 0;
  int whole = 0;
};

struct Landing {
  Window window;
  XRectangle area;
  Clock::time_point at;
};

double Ms(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

class Watcher {
 public:
  explicit Watcher(Display* display) : display_(display), root_(DefaultRootWindow(display)) {
    int error = 0;
    if (!XDamageQueryExtension(display_, &damageEvent_, &error)) {
      std::fprintf(stderr, "the X server has no DAMAGE extension\n");
      std::exit(1);
    }
    XSelectInput(display_, root_, SubstructureNotifyMask);
  }

  // Watches the window and everything made inside it from now on.
  void WatchTree(Window window) {
    Watch(window);
    Window rootReturn, parent;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display_, window, &rootReturn, &parent, &children, &count)) {
      for (unsigned i = 0; i < count; ++i) WatchTree(children[i]);
      XFree(children);
    }
  }

  // Damage on this window, of width x height, is added up from now on, under step.
  void CountDamage(Window window, int width, int height, const char* step) {
    countedWindow_ = window;
    countedWidth_ = width;
    countedHeight_ = height;
    tallies_.clear();
    CountAs(step);
  }
  // Damage from now on counts under step.
  void CountAs(const char* step) { tallies_.push_back({step}); }
  const std::vector<Tally>& Tallies() const { return tallies_; }

  // Waits up to ms for damage that accept takes; handles every other event meanwhile.
  std::optional<Landing> AwaitDamage(const std::function<bool(const Landing&)>& accept, int ms) {
    auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        auto damage = Take(event);
        if (damage && damage->window == countedWindow_) Count(damage->area);
        if (damage && accept(*damage)) return damage;
      }
      int left = static_cast<int>(Ms(Clock::now(), deadline));
      if (left <= 0) return std::nullopt;
      pollfd fd{ConnectionNumber(display_), POLLIN, 0};
      poll(&fd, 1, left);
    }
  }
  // Waits until no damage came for kQuietMs.
  void AwaitQuiet() {
    while (AwaitDamage([](const Landing&) { return true; }, kQuietMs)) {
    }
  }

  // A window's WM_CLASS class part, or empty (window manager frames have none).
  std::string ClassOf(Window window) {
    auto found = classes_.find(window);
    if (found != classes_.end() && !found->second.empty()) return found->second;
    XClassHint hint{};
    std::string cls;
    if (XGetClassHint(display_, window, &hint)) {
      cls = hint.res_class != nullptr ? hint.res_class : "";
      XFree(hint.res_name);
      XFree(hint.res_class);
    }
    classes_[window] = cls;
    return cls;
  }

 private:
  void Count(const XRectangle& area) {
    if (tallies_.empty()) return;
    Tally& t = tallies_.back();
    const long pixels = long{area.width} * area.height;
    t.pixels += pixels;
    t.largest = std::max(t.largest, pixels);
    ++t.puts;
    if (area.x == 0 && area.y == 0 && area.width == countedWidth_ &&
        area.height == countedHeight_) {
      ++t.whole;
    }
  }

  void Watch(Window window) {
    if (damages_.count(window) != 0) return;
    XSelectInput(display_, window, SubstructureNotifyMask);
    damages_[window] = XDamageCreate(display_, window, XDamageReportRawRectangles);
  }

  std::optional<Landing> Take(const XEvent& event) {
    if (event.type == CreateNotify) {
      Watch(event.xcreatewindow.window);
      return std::nullopt;
    }
    // The server hands a gone client's window numbers to the next client.
    if (event.type == DestroyNotify) {
      damages_.erase(event.xdestroywindow.window);
      classes_.erase(event.xdestroywindow.window);
      return std::nullopt;
    }
    if (event.type != damageEvent_ + XDamageNotify) return std::nullopt;
    const auto& d = reinterpret_cast<const XDamageNotifyEvent&>(event);
    return Landing{d.drawable, d.area, Clock::now()};
  }

  Display* display_;
  Window root_;
  int damageEvent_ = 0;
  std::map<Window, Damage> damages_;
  std::map<Window, std::string> classes_;
  Window countedWindow_ = None;
  int countedWidth_ = 0;
  int countedHeight_ = 0;
  std::vector<Tally> tallies_;
};

struct Program {
  pid_t pid = -1;
  int errors = -1;
};

Program Start(const std::vector<std::string>& command) {
  int fds[2];
  if (pipe(fds) != 0) std::exit(1);
  Program p;
  p.pid = fork();
  if (p.pid == 0) {
    dup2(fds[1], STDERR_FILENO);
    std::vector<char*> args;
    for (const std::string& arg : command) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    std::perror(args[0]);
    _exit(127);
  }
  close(fds[1]);
  p.errors = fds[0];
  return p;
}

bool AwaitMark(int fd) {
  std::string text;
  auto deadline = Clock::now() + std::chrono::milliseconds(30000);
  while (text.find(kMark) == std::string::npos) {
    int left = static_cast<int>(Ms(Clock::now(), deadline));
    pollfd p{fd, POLLIN, 0};
    if (left <= 0 || poll(&p, 1, left) <= 0) return false;
    char buffer[512];
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) return false;
    text.append(buffer, static_cast<size_t>(got));
  }
  return true;
}

void Stop(Program& p) {
  kill(p.pid, SIGTERM);
  waitpid(p.pid, nullptr, 0);
  close(p.errors);
}

Window FindByTitle(Display* display, Window window, const std::string& title) {
  char* name = nullptr;
  if (XFetchName(display, window, &name) && name != nullptr) {
    bool match = title == name;
    XFree(name);
    if (match) return window;
  }
  Window rootReturn, parent;
  Window* children = nullptr;
  unsigned count = 0;
  Window found = None;
  if (XQueryTree(display, window, &rootReturn, &parent, &children, &count)) {
    for (unsigned i = 0; i < count && found == None; ++i) {
      found = FindByTitle(display, children[i], title);
    }
    XFree(children);
  }
  return found;
}

Window AwaitWindow(Display* display, const std::string& title) {
  auto deadline = Clock::now() + std::chrono::milliseconds(kWaitMs);
  while (Clock::now() < deadline) {
    Window w = FindByTitle(display, DefaultRootWindow(display), title);
    if (w != None) {
      XWindowAttributes a;
      if (XGetWindowAttributes(display, w, &a) && a.map_state == IsViewable) return w;
    }
    poll(nullptr, 0, 5);
  }
  return None;
}

// The ring's middle and its photograph's rectangle, in root and in window coordinates.
struct Geometry {
  int ringRootX = 0, ringRootY = 0;
  int awayRootX = 0, awayRootY = 0;
  int menuRootX = 0, menuRootY = 0;
  XRectangle ring{};  // in the main window
};

Geometry Measure(Display* display, Window main, const Options& o) {
  XWindowAttributes a;
  XGetWindowAttributes(display, main, &a);
  int x = 0, y = 0;
  Window child;
  XTranslateCoordinates(display, main, DefaultRootWindow(display), 0, 0, &x, &y, &child);
  long extents[4] = {0, 0, 0, 0};
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, main, XInternAtom(display, "_NET_FRAME_EXTENTS", False), 0, 4,
                         False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
      data != nullptr) {
    if (count == 4) std::memcpy(extents, data, sizeof extents);
    XFree(data);
  }
  int outerW = a.width + static_cast<int>(extents[0] + extents[1]);
  int outerH = a.height + static_cast<int>(extents[2] + extents[3]);
  // The photograph's place in the client area, which starts below the menu bar.
  int imageX = (outerW - o.imageWidth) / 2;
  int imageY = (outerH - o.imageHeight) / 2 + kMenuBarHeight;
  Geometry g;
  g.ringRootX = x + imageX + o.ringX;
  g.ringRootY = y + imageY + o.ringY;
  g.ring = {static_cast<short>(imageX + o.ringX - 2), static_cast<short>(imageY + o.ringY - 2), 5,
            5};
  g.awayRootX = x + 10;
  g.awayRootY = y + a.height - 10;
  g.menuRootX = x + 60;
  g.menuRootY = y + kMenuBarHeight / 2;
  return g;
}

bool Overlaps(const XRectangle& a, const XRectangle& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
         b.y < a.y + a.height;
}

void MoveTo(Display* display, int x, int y) {
  XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
  XFlush(display);
}

struct Series {
  const char* name;
  std::vector<double> ms;
  int missed = 0;
};

void Record(Series& s, std::optional<Landing> d, Clock::time_point from) {
  if (d) {
    s.ms.push_back(Ms(from, d->at));
  } else {
    ++s.missed;
  }
}

// One hover on the ring: the ring's repaint and the popup's, timed from the motion.
void Hover(Display* display, Watcher& w, Window main, const Geometry& g, Series& ring,
           Series& popup) {
  auto from = Clock::now();
  MoveTo(display, g.ringRootX, g.ringRootY);
  std::optional<Landing> ringDamage, popupDamage;
  w.AwaitDamage(
      [&](const Landing& d) {
        if (!ringDamage && d.window == main && Overlaps(d.area, g.ring)) ringDamage = d;
        if (!popupDamage && d.window != main && !w.ClassOf(d.window).empty()) popupDamage = d;
        return ringDamage && popupDamage;
      },
      kWaitMs);
  Record(ring, ringDamage, from);
  Record(popup, popupDamage, from);
}

// Moves away, which closes the popup, and waits until the ring is dark again.
void Leave(Display* display, Watcher& w, Window main, const Geometry& g) {
  MoveTo(display, g.awayRootX, g.awayRootY);
  w.AwaitDamage([&](const Landing& d) { return d.window == main && Overlaps(d.area, g.ring); },
                kWaitMs);
  w.AwaitQuiet();
}

void ClickMenu(Display* display, Watcher& w, Window main, const Geometry& g, Series& menu) {
  MoveTo(display, g.menuRootX, g.menuRootY);
  w.AwaitQuiet();
  auto from = Clock::now();
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XFlush(display);
  Record(menu,
         w.AwaitDamage([&](const Landing& d) { return d.window != main && !w.ClassOf(d.window).empty(); },
                       kWaitMs),
         from);
  w.AwaitQuiet();
  KeyCode escape = XKeysymToKeycode(display, XK_Escape);
  XTestFakeKeyEvent(display, escape, True, CurrentTime);
  XTestFakeKeyEvent(display, escape, False, CurrentTime);
  XFlush(display);
  w.AwaitQuiet();
}

void CloseWindow(Display* display, Window window) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &e);
  XFlush(display);
}

// Starts the program and brings it to where a user finds it: main window up, help window
// shown and closed, nothing moving.
std::optional<Window> Launch(Display* display, Watcher& w, const Options& o, Program& p) {
  p = Start(o.command);
  if (!AwaitMark(p.errors)) return std::nullopt;
  Window main = AwaitWindow(display, o.title);
  Window help = AwaitWindow(display, "Instructions for Settings utility");
  if (main == None || help == None) return std::nullopt;
  w.WatchTree(DefaultRootWindow(display));
  XWindowAttributes a;
  if (!XGetWindowAttributes(display, main, &a)) return std::nullopt;
  w.CountDamage(main, a.width, a.height, "help window closed");
  CloseWindow(display, help);
  w.AwaitQuiet();
  return main;
}

void Print(const Series& s) {
  std::vector<double> v = s.ms;
  std::sort(v.begin(), v.end());
  if (v.empty()) {
    std::printf("| %s | - | - | - | %d |\n", s.name, s.missed);
    return;
  }
  double median = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
  std::printf("| %s | %zu | %.1f | %.1f | %d |\n", s.name, v.size(), median, v.back(), s.missed);
}

bool ParsePair(const char* text, const char* format, int& a, int& b) {
  return std::sscanf(text, format, &a, &b) == 2;
}

}  // namespace

// Windows come and go while they are watched; a request about one that has gone is no fault.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

int main(int argc, char** argv) {
  Options o;
  int i = 1;
  for (; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--") {
      ++i;
      break;
    }
    if (i + 1 >= argc) break;
    const char* value = argv[++i];
    bool ok = true;
    if (arg == "--tries") {
      o.tries = std::max(1, std::atoi(value));
    } else if (arg == "--title") {
      o.title = value;
    } else if (arg == "--image") {
      ok = ParsePair(value, "%dx%d", o.imageWidth, o.imageHeight);
    } else if (arg == "--ring") {
      ok = ParsePair(value, "%d,%d", o.ringX, o.ringY);
    } else {
      ok = false;
    }
    if (!ok) break;
  }
  for (; i < argc; ++i) o.command.push_back(argv[i]);
  if (o.command.empty() || o.title.empty() || o.imageWidth <= 0) {
    std::fprintf(stderr,
                 "usage: %s [--tries N] --title MAIN_TITLE --image WxH --ring X,Y -- COMMAND...\n",
                 argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  int event, error, major, minor;
  if (display == nullptr || !XTestQueryExtension(display, &event, &error, &major, &minor)) {
    std::fprintf(stderr, "no X display with the XTEST extension\n");
    return 1;
  }
  signal(SIGPIPE, SIG_IGN);
  XSetErrorHandler(IgnoreError);
  Watcher w(display);
  Series firstHover{"first hover -> ring", {}, 0}, firstPopup{"first hover -> popup", {}, 0};
  Series hover{"hover -> ring", {}, 0}, popup{"hover -> popup", {}, 0};
  Series menu{"click menu -> drop-down", {}, 0};
  int failedStarts = 0;
  long mainArea = 0;
  std::vector<Tally> tallies;

  // The first hover happens once per start: a fresh program for each try.
  for (int t = 0; t < o.tries; ++t) {
    Program p;
    MoveTo(display, 0, 0);
    std::optional<Window> main = Launch(display, w, o, p);
    if (!main) {
      ++failedStarts;
      Stop(p);
      continue;
    }
    Geometry g = Measure(display, *main, o);
    XWindowAttributes a;
    if (XGetWindowAttributes(display, *main, &a)) mainArea = long{a.width} * a.height;
    w.CountAs("first hover");
    Hover(display, w, *main, g, firstHover, firstPopup);
    w.AwaitQuiet();
    if (t == 0) {
      // Later hovers and the menu in the first run.
      Leave(display, w, *main, g);
      w.CountAs("later hovers");
      for (int k = 0; k < o.tries; ++k) {
        Hover(display, w, *main, g, hover, popup);
        w.AwaitQuiet();
        Leave(display, w, *main, g);
      }
      w.CountAs("menu clicks, Escape");
      for (int k = 0; k < o.tries; ++k) ClickMenu(display, w, *main, g, menu);
      tallies = w.Tallies();
    }
    Stop(p);
  }
  std::printf("| reaction | tries | median, ms | worst, ms | missed |\n|---|---:|---:|---:|---:|\n");
  for (const Series* s : {&firstHover, &firstPopup, &hover, &popup, &menu}) Print(*s);
  std::printf("\nMain window pixels put again after start-up in the first run (the window has "
              "%ld):\n\n| step | puts | pixels | largest put | whole-window puts |\n"
              "|---|---:|---:|---:|---:|\n",
              mainArea);
  Tally all{"all"};
  for (const Tally& t : tallies) {
    std::printf("| %s | %d | %ld | %ld | %d |\n", t.step, t.puts, t.pixels, t.largest, t.whole);
    all.puts += t.puts;
    all.pixels += t.pixels;
    all.largest = std::max(all.largest, t.largest);
    all.whole += t.whole;
  }
  std::printf("| %s | %d | %ld | %ld | %d |\n", all.step, all.puts, all.pixels, all.largest,
              all.whole);
  if (failedStarts > 0) std::printf("(%d starts showed no window)\n", failedStarts);
  XCloseDisplay(display);
  return failedStarts > 0 ? 1 : 0;
}
