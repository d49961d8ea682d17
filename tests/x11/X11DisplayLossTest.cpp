// Real programs over the platform (the demo and the two settings programs) when their display
// goes away under them, and when their window manager is restarted, replaced or comes up after
// them: they end with a message and a failure status in the first case, and keep running with
// their windows managed and painted again, and no error, in the others.

#include <sys/wait.h>

#include <optional>
#include <string>
#include <tuple>

#include "X11Env.h"
#include "graphics/Color.h"

#include <X11/Xlib.h>

namespace ui::test {
namespace {

struct ProgramCase {
  const char* file;
  const char* title;
  // What the left end of the main window's top row shows once painted: the form's face, or the
  // menu bar of a form that has one.
  TColor topRow;
};

const ProgramCase kPrograms[] = {{"UiDemo", "Standard controls", clBtnFace},
                                 {"BoardAidFull.exe", "Setup", clMenu},
                                 {"BoardAidSlim.exe", "Setup", clMenu}};

std::string CaseName(const ProgramCase& program) {
  std::string name = program.file;
  return name.substr(0, name.find('.'));
}

std::string PathOf(const ProgramCase& program) {
  return std::string(BOARDAID_PROGRAM_DIR) + "/" + program.file;
}

class X11DisplayLossTest : public X11WmTest {
 protected:
  // The program's main window once it is viewable inside a frame of the window manager.
  WindowId AwaitManagedWindow(const ProgramCase& program, WindowId oldFrame = 0) {
    WindowId window = 0;
    RunUntil(
        [&] {
          window = observer_->FindByTitle(program.title);
          if (window == 0 || !observer_->Viewable(window)) return false;
          WindowId frame = observer_->TopLevelOf(window);
          return frame != window && frame != oldFrame &&
                 observer_->Longs(window, "_NET_FRAME_EXTENTS").size() == 4;
        },
        10000);
    return window;
  }
  // Whether the program's pixels are in its window, where an unpainted window shows none.
  bool Painted(WindowId window, const ProgramCase& program) {
    return RunUntil([&] { return TopRowPixel(window) == ColorToRGB(program.topRow); }, 5000);
  }
  uint32_t TopRowPixel(WindowId window) { return observer_->Pixel(window, 4, 6); }
};

class X11ServerKilledTest : public X11DisplayLossTest,
                            public ::testing::WithParamInterface<ProgramCase> {};

TEST_P(X11ServerKilledTest, ProgramEndsWithAMessage) {
  ProgramProcess running(displayName_, PathOf(GetParam()));
  WindowId window = AwaitManagedWindow(GetParam());
  ASSERT_NE(window, 0u) << "the program did not show a managed window; its errors: "
                        << running.ErrorOutput();
  observer_.reset();
  backend_.reset();
  server_.Stop();  // SIGTERM: Xvfb closes every connection and ends

  std::optional<int> status = running.WaitForEnd(15000);
  ASSERT_TRUE(status) << "the program hung after its display went away";
  ASSERT_TRUE(WIFEXITED(*status)) << "the program crashed (signal " << WTERMSIG(*status) << ")";
  EXPECT_NE(WEXITSTATUS(*status), 0);
  std::string errors = running.ErrorOutput();
  EXPECT_NE(errors.find("Lost the connection to the X display '" + displayName_ + "'"),
            std::string::npos)
      << errors;
}

INSTANTIATE_TEST_SUITE_P(Programs, X11ServerKilledTest, ::testing::ValuesIn(kPrograms),
                         [](const auto& param) { return CaseName(param.param); });

struct WmRestart {
  const char* name;
  bool replace;  // openbox --replace; otherwise the running one is ended and a new one started
};

class X11WmRestartTest
    : public X11DisplayLossTest,
      public ::testing::WithParamInterface<std::tuple<WmRestart, ProgramCase>> {};

TEST_P(X11WmRestartTest, ProgramKeepsRunningAndItsWindowIsManagedAgain) {
  const auto& [restart, program] = GetParam();
  ProgramProcess running(displayName_, PathOf(program));
  WindowId window = AwaitManagedWindow(program);
  ASSERT_NE(window, 0u) << "the program did not show a managed window; its errors: "
                        << running.ErrorOutput();
  ASSERT_TRUE(Painted(window, program)) << std::hex << TopRowPixel(window);
  WindowId oldFrame = observer_->TopLevelOf(window);

  ChildProcess successor;
  if (restart.replace) {
    ASSERT_TRUE(StartWindowManager(successor, true)) << "openbox --replace did not start";
  } else {
    windowManager_.Stop();
    // Without a manager the window is back on the root, still shown.
    ASSERT_TRUE(RunUntil([&] { return observer_->TopLevelOf(window) == window; }, 5000));
    EXPECT_TRUE(observer_->Viewable(window));
    ASSERT_TRUE(StartWindowManager(successor));
  }

  EXPECT_EQ(AwaitManagedWindow(program, oldFrame), window)
      << "the window did not come back managed";
  EXPECT_TRUE(running.Running()) << "the program ended: " << running.ErrorOutput();
  // Re-exposed in its new frame, the window shows the program's pixels again.
  EXPECT_TRUE(Painted(window, program)) << std::hex << TopRowPixel(window);
}

INSTANTIATE_TEST_SUITE_P(
    Restart, X11WmRestartTest,
    ::testing::Combine(::testing::Values(WmRestart{"Replaced", true},
                                         WmRestart{"EndedAndStartedAgain", false}),
                       ::testing::ValuesIn(kPrograms)),
    [](const auto& param) {
      return std::string(std::get<0>(param.param).name) + "_" + CaseName(std::get<1>(param.param));
    });

// The desktop's window manager came up after the program, as a session's autostart may have
// it: windows shown and raised afterwards are in its frames, and no error reaches the user.
class X11LateWmTest : public X11DisplayLossTest,
                      public ::testing::WithParamInterface<ProgramCase> {
 protected:
  bool WithWindowManager() const override { return false; }
  WindowId AwaitViewable(const std::string& title) {
    WindowId window = 0;
    RunUntil(
        [&] {
          window = observer_->FindByTitle(title);
          return window != 0 && observer_->Viewable(window);
        },
        10000);
    return window;
  }
};

TEST_P(X11LateWmTest, WindowsShownAfterTheManagerCameAreNoError) {
  const ProgramCase& program = GetParam();
  const std::string programClass = CaseName(program);
  ProgramProcess running(displayName_, PathOf(program));
  WindowId help = AwaitViewable("Instructions for Settings utility");
  ASSERT_NE(help, 0u) << "the help window did not come up; errors: " << running.ErrorOutput();
  WindowId main = observer_->FindByTitle(program.title);
  ASSERT_NE(main, 0u);

  ASSERT_TRUE(StartWindowManager(windowManager_)) << "openbox did not start";
  ASSERT_TRUE(RunUntil([&] {
    return observer_->TopLevelOf(main) != main && observer_->TopLevelOf(help) != help &&
           observer_->Viewable(help);
  }, 10000)) << "openbox did not take the windows on";

  // "Start" in the help window hides it and shows the first popup above the main window.
  TRect content = observer_->OnRoot(help);
  observer_->MovePointer(content.Left + content.Width() / 2, content.Bottom - 8 - 12);
  observer_->ButtonEvent(1, true);
  observer_->ButtonEvent(1, false);
  WindowId popup = AwaitViewable("Baud Multiplier");
  ASSERT_NE(popup, 0u) << "Start did not open the popup";
  EXPECT_NE(observer_->TopLevelOf(popup), popup) << "the popup is not in a frame";
  // "Done" closes it, unless an error box that came up meanwhile holds the program.
  TRect inside = observer_->OnRoot(popup);
  observer_->MovePointer(inside.Left + 156 + 20, inside.Top + 124 + 12);
  observer_->ButtonEvent(1, true);
  observer_->ButtonEvent(1, false);
  EXPECT_TRUE(RunUntil([&] { return !observer_->Viewable(popup); }, 5000))
      << "Done did not close the popup";
  // The error report is a message box with the program's name for its title.
  EXPECT_EQ(observer_->FindByTitle(programClass), 0u) << "an error box came up";
  EXPECT_TRUE(running.Running());
  EXPECT_EQ(running.ErrorOutput().find("X error"), std::string::npos) << running.ErrorOutput();
}

INSTANTIATE_TEST_SUITE_P(Programs, X11LateWmTest, ::testing::ValuesIn(kPrograms + 1, kPrograms + 3),
                         [](const auto& param) { return CaseName(param.param); });

}  // namespace
}  // namespace ui::test
