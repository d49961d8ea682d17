// A real program over the platform (the demo) when its display goes away under it, and when its
// window manager is restarted or replaced: it ends with a message and a failure status in the
// first case, and keeps running with its window managed and painted again in the second.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "X11Env.h"
#include "graphics/Color.h"

#include <X11/Xlib.h>

namespace ui::test {
namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kDemoTitle = "Standard controls";

// The demo program with its error output in a pipe, killed if it is still there at the end.
class DemoProcess {
 public:
  explicit DemoProcess(const std::string& display) {
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string program = std::string(BOARDAID_PROGRAM_DIR) + "/UiDemo";
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[1], STDERR_FILENO);
      setenv("DISPLAY", display.c_str(), 1);
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    errors_ = fds[0];
    fcntl(errors_, F_SETFL, O_NONBLOCK);
  }
  ~DemoProcess() {
    if (pid_ > 0 && !status_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (errors_ >= 0) close(errors_);
  }

  // The wait status once the program has ended, waiting up to timeoutMs.
  std::optional<int> WaitForEnd(int timeoutMs) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!status_ && Clock::now() < deadline) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = status;
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
    return status_;
  }
  bool Running() { return !WaitForEnd(0); }

  std::string ErrorOutput() {
    char buffer[512];
    ssize_t n;
    while ((n = read(errors_, buffer, sizeof buffer)) > 0) {
      errorText_.append(buffer, static_cast<size_t>(n));
    }
    return errorText_;
  }

 private:
  pid_t pid_ = -1;
  int errors_ = -1;
  std::optional<int> status_;
  std::string errorText_;
};

class X11DisplayLossTest : public X11WmTest {
 protected:
  // The demo's window once it is viewable inside a frame of the window manager.
  WindowId AwaitManagedWindow(WindowId oldFrame = 0) {
    WindowId window = 0;
    RunUntil(
        [&] {
          window = observer_->FindByTitle(kDemoTitle);
          if (window == 0 || !observer_->Viewable(window)) return false;
          WindowId frame = observer_->TopLevelOf(window);
          return frame != window && frame != oldFrame &&
                 observer_->Longs(window, "_NET_FRAME_EXTENTS").size() == 4;
        },
        10000);
    return window;
  }
  // Whether the demo's pixels are in its window: the left end of its title row shows the
  // form's button face, where an unpainted window shows none.
  bool Painted(WindowId window) {
    return RunUntil([&] { return TitleRowPixel(window) == ColorToRGB(clBtnFace); }, 5000);
  }
  uint32_t TitleRowPixel(WindowId window) { return observer_->Pixel(window, 4, 6); }
};

TEST_F(X11DisplayLossTest, ProgramEndsWithAMessageWhenItsServerIsKilled) {
  DemoProcess demo(displayName_);
  WindowId window = AwaitManagedWindow();
  ASSERT_NE(window, 0u) << "the demo did not show a managed window; its errors: "
                        << demo.ErrorOutput();
  observer_.reset();
  backend_.reset();
  server_.Stop();  // SIGTERM: Xvfb closes every connection and ends

  std::optional<int> status = demo.WaitForEnd(5000);
  ASSERT_TRUE(status) << "the demo hung after its display went away";
  ASSERT_TRUE(WIFEXITED(*status)) << "the demo crashed (signal " << WTERMSIG(*status) << ")";
  EXPECT_NE(WEXITSTATUS(*status), 0);
  std::string errors = demo.ErrorOutput();
  EXPECT_NE(errors.find("Lost the connection to the X display '" + displayName_ + "'"),
            std::string::npos)
      << errors;
}

struct WmRestart {
  const char* name;
  bool replace;  // openbox --replace; otherwise the running one is ended and a new one started
};

class X11WmRestartTest : public X11DisplayLossTest,
                         public ::testing::WithParamInterface<WmRestart> {};

TEST_P(X11WmRestartTest, ProgramKeepsRunningAndItsWindowIsManagedAgain) {
  DemoProcess demo(displayName_);
  WindowId window = AwaitManagedWindow();
  ASSERT_NE(window, 0u) << "the demo did not show a managed window; its errors: "
                        << demo.ErrorOutput();
  ASSERT_TRUE(Painted(window)) << std::hex << TitleRowPixel(window);
  WindowId oldFrame = observer_->TopLevelOf(window);

  ChildProcess successor;
  if (GetParam().replace) {
    ASSERT_TRUE(StartWindowManager(successor, true)) << "openbox --replace did not start";
  } else {
    windowManager_.Stop();
    // Without a manager the window is back on the root, still shown.
    ASSERT_TRUE(RunUntil([&] { return observer_->TopLevelOf(window) == window; }, 5000));
    EXPECT_TRUE(observer_->Viewable(window));
    ASSERT_TRUE(StartWindowManager(successor));
  }

  EXPECT_EQ(AwaitManagedWindow(oldFrame), window) << "the window did not come back managed";
  EXPECT_TRUE(demo.Running()) << "the demo ended: " << demo.ErrorOutput();
  // Re-exposed in its new frame, the window shows the program's pixels again.
  EXPECT_TRUE(Painted(window)) << std::hex << TitleRowPixel(window);
}

INSTANTIATE_TEST_SUITE_P(Restart, X11WmRestartTest,
                         ::testing::Values(WmRestart{"Replaced", true},
                                           WmRestart{"EndedAndStartedAgain", false}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace ui::test
