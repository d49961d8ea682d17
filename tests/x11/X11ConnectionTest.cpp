// The connection itself: a display that is not there, X errors, idle waiting, and a server
// that goes away under a running program.

#include <cstdio>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "X11Env.h"
#include "backend/x11/X11Backend.h"
#include "backend/x11/XWait.h"
#include "core/Exceptions.h"
#include "graphics/Bitmap.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

namespace ui::test {
namespace {

class X11ConnectionTest : public X11Test {};

// Restores $DISPLAY when the test ends.
class DisplayVariable {
 public:
  DisplayVariable() {
    const char* value = std::getenv("DISPLAY");
    if (value != nullptr) saved_ = value;
  }
  ~DisplayVariable() {
    if (saved_.empty()) {
      unsetenv("DISPLAY");
    } else {
      setenv("DISPLAY", saved_.c_str(), 1);
    }
  }

 private:
  std::string saved_;
};

std::string OpenError() {
  try {
    CreateX11Backend("BoardAidTest");
  } catch (const EDisplayLost& e) {
    return e.what();
  }
  return "(opened)";
}

TEST(X11OpenTest, DisplayThatIsNotThereIsNamed) {
  DisplayVariable keep;
  setenv("DISPLAY", ":54321", 1);
  std::string message = OpenError();
  EXPECT_NE(message.find("Cannot open the X display ':54321'"), std::string::npos) << message;
  EXPECT_NE(message.find("xvfb-run"), std::string::npos) << message;
  unsetenv("DISPLAY");
  message = OpenError();
  EXPECT_NE(message.find("DISPLAY is not set"), std::string::npos) << message;
}

TEST_F(X11ConnectionTest, ProtocolErrorComesBackAsAnException) {
  WindowId window = 0;
  SurfaceId id = ShowSurface(Titled("Victim"), Bounds(10, 10, 50, 40), &window);
  ASSERT_NE(window, 0u);
  TBitmap bitmap;
  bitmap.SetSize(50, 40);
  // Painted once the backend has seen it mapped, the window stops showing its background:
  // the next paint sends nothing but its pixels.
  ASSERT_TRUE(RunUntil([&] { return backend_->Presentable(id); })) << "no map for the window";
  backend_->Present(id, bitmap, {{0, 0, 50, 40}});
  // Another client destroys the window the program still paints on.
  XDestroyWindow(observer_->Dpy(), window);
  XSync(observer_->Dpy(), False);
  std::string error;
  try {
    backend_->Present(id, bitmap, {{0, 0, 50, 40}});
    // The error is back with the answer to a request that waits for it; the loop throws it.
    backend_->PointerPosition();
    backend_->WaitEvents(sink_, 0);
  } catch (const Exception& e) {
    error = e.what();
  }
  // The first request that fails names it: the put, or the background change that goes with
  // the first pixels after the window's map.
  char resource[32];
  std::snprintf(resource, sizeof resource, "0x%lx", window);
  EXPECT_NE(error.find(" in X_"), std::string::npos) << "'" << error << "'";
  EXPECT_NE(error.find("Bad"), std::string::npos) << error;
  EXPECT_NE(error.find(resource), std::string::npos) << error;
  EXPECT_NO_THROW(backend_->WaitEvents(sink_, 50)) << "the same error twice";
}

TEST_F(X11ConnectionTest, IdleWaitSleeps) {
  ShowSurface(Titled("Idle"), Bounds(10, 10, 50, 40));
  // The start-up events pass: each request that waits for the server's answer brings back
  // what was asked before it, until nothing more comes.
  do {
    backend_->PointerPosition();
  } while (backend_->WaitEvents(sink_, 0));
  timespec before{}, after{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &before);
  bool delivered = backend_->WaitEvents(sink_, 400);
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &after);
  EXPECT_FALSE(delivered);
  double cpuMs = (after.tv_sec - before.tv_sec) * 1e3 + (after.tv_nsec - before.tv_nsec) / 1e6;
  // A loop that polls instead of sleeping uses the whole wait.
  EXPECT_LT(cpuMs, 100.0);
}

// A connection of its own with a window whose property changes it hears of: the events that
// the observer makes, as a user's input would come, without a backend reading them first.
class X11WaitTest : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    reader_ = XOpenDisplay(displayName_.c_str());
    ASSERT_NE(reader_, nullptr);
    window_ = XCreateSimpleWindow(reader_, XDefaultRootWindow(reader_), 0, 0, 10, 10, 0, 0, 0);
    XSelectInput(reader_, window_, PropertyChangeMask);
    XSync(reader_, False);
  }
  void TearDown() override {
    if (reader_ != nullptr) XCloseDisplay(reader_);
    X11Test::TearDown();
  }
  // Another client changes the window's property: one event for the reader, sent by now.
  void ChangeProperty() const {
    long value = 1;
    XChangeProperty(observer_->Dpy(), window_, XA_WM_NAME, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&value), 1);
    XSync(observer_->Dpy(), False);
  }
  bool SocketReadable(int timeoutMs) const {
    pollfd fd{XConnectionNumber(reader_), POLLIN, 0};
    return poll(&fd, 1, timeoutMs) > 0;
  }

  static constexpr int kDeadlineMs = 3000;
  Display* reader_ = nullptr;
  Window window_ = 0;
};

// An event that Xlib read before the wait, or reads while the wait sends what is buffered, is
// on the socket no more: a wait that only looked at the socket slept until the next input.
TEST_F(X11WaitTest, AnEventReadBeforeOrDuringTheWaitEndsItAtOnce) {
  struct Case {
    const char* name;
    std::function<void(Display*)> before;  // what the program did just before it waited
  };
  const Case cases[] = {
      {"a round trip read it into Xlib's queue", [](Display* d) { XSync(d, False); }},
      {"it waits on the socket, with a request of ours buffered",
       [](Display* d) { XNoOp(d); }},
      {"it waits on the socket, with nothing buffered", [](Display*) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChangeProperty();
    ASSERT_TRUE(SocketReadable(kDeadlineMs)) << "the event did not come";
    c.before(reader_);
    EXPECT_TRUE(x11::WaitReadable(reader_, kDeadlineMs)) << "the wait missed the event";
    XEvent event;
    EXPECT_TRUE(XCheckTypedWindowEvent(reader_, window_, PropertyNotify, &event));
    EXPECT_EQ(XEventsQueued(reader_, QueuedAfterReading), 0);
  }
}

// A wait for one event passes over those already queued without spinning on them, and leaves
// them for the loop.
TEST_F(X11WaitTest, AWaitForOneEventSleepsBesideOthersQueued) {
  ChangeProperty();
  XSync(reader_, False);
  ASSERT_EQ(XEventsQueued(reader_, QueuedAlready), 1);
  timespec before{}, after{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &before);
  XEvent event;
  bool found = x11::WaitForEvent(
      reader_, [](const XEvent& e) { return e.type == ClientMessage; }, event, 400);
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &after);
  EXPECT_FALSE(found);
  double cpuMs = (after.tv_sec - before.tv_sec) * 1e3 + (after.tv_nsec - before.tv_nsec) / 1e6;
  EXPECT_LT(cpuMs, 100.0) << "the wait spun on the queued event";
  EXPECT_EQ(XEventsQueued(reader_, QueuedAlready), 1);
}

// In a child process: opens the display, shows a window and waits for events forever.
[[noreturn]] void RunDoomedProgram(const std::string& display, int errorFd) {
  dup2(errorFd, STDERR_FILENO);
  setenv("DISPLAY", display.c_str(), 1);
  try {
    std::unique_ptr<Backend> backend = CreateX11Backend("BoardAidTest");
    SurfaceHints hints;
    hints.title = "Doomed";
    SurfaceId id = backend->CreateSurface(hints, Bounds(10, 10, 100, 80));
    backend->Show(id, true);
    RecordingSink sink;
    for (;;) backend->WaitEvents(sink, -1);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "exception: %s\n", e.what());
  }
  _exit(0);
}

TEST(X11LostConnectionTest, ProgramEndsWithAMessageWhenTheServerGoesAway) {
  if (!ProgramInstalled("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (package xvfb)";
  ChildProcess server;
  std::string display = StartServer(server, {320, 240});
  ASSERT_FALSE(display.empty());
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t program = fork();
  if (program == 0) {
    close(fds[0]);
    RunDoomedProgram(display, fds[1]);
  }
  close(fds[1]);
  {
    Observer observer(display);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    WindowId window = 0;
    while (window == 0 && std::chrono::steady_clock::now() < deadline) {
      window = observer.FindByTitle("Doomed");
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_NE(window, 0u) << "the program did not show its window";
  }
  server.Stop();

  int status = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  pid_t ended = 0;
  while (ended == 0 && std::chrono::steady_clock::now() < deadline) {
    ended = waitpid(program, &status, WNOHANG);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (ended == 0) {
    kill(program, SIGKILL);
    waitpid(program, nullptr, 0);
    close(fds[0]);
    FAIL() << "the program hung after the server went away";
  }
  std::string output;
  char buffer[512];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  ASSERT_TRUE(WIFEXITED(status)) << "the program crashed (signal " << WTERMSIG(status) << ")";
  EXPECT_NE(WEXITSTATUS(status), 0);
  EXPECT_NE(output.find("Lost the connection to the X display '" + display + "'"),
            std::string::npos)
      << output;
}

}  // namespace
}  // namespace ui::test
