// The selector as a user meets it: the real program in a folder of its own under Xvfb, on each
// desktop of the window manager matrix, with a settings program beside it (the real one when it
// is built, else a stand-in of our platform whose window is normal) and the low-profile one
// missing. A quick double click on a photograph starts the settings program once.

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/Color.h"
#include "support/TempFolder.h"
#include "x11/X11Env.h"

namespace fs = std::filesystem;

namespace ui::test {
namespace {

// Client points of the form: the middle of each photograph.
constexpr TPoint kUpperPhotograph{3 + 343 / 2, 3 + 202 / 2};
constexpr TPoint kLowerPhotograph{3 + 293 / 2, 208 + 3 + 202 / 2};
constexpr TPoint kLowerBevel{0, 208};
constexpr unsigned long kReturnKeysym = 0xff0d;
// How long to wait for anything the programs do: enough for a program start on a loaded machine
// under the sanitizers. Only a failure waits this long; every wait ends when its event comes.
constexpr int kDeadlineMs = 30000;

std::string SettingsProgram() {
  fs::path built = fs::path(BOARDAID_PROGRAM_DIR) / "BoardAidFull.exe";
  return fs::exists(built) ? built.string() : STANDIN_SETTINGS;
}

class X11PickTest : public X11Test, public ::testing::WithParamInterface<Desktop> {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    const Desktop& desktop = GetParam();
    if (desktop.manager != nullptr && !ProgramInstalled(desktop.manager->program)) {
      GTEST_SKIP() << desktop.manager->program << " is not installed";
    }
    if (desktop.arrival == Arrival::FromTheStart ||
        desktop.arrival == Arrival::KilledAndRestarted) {
      ASSERT_TRUE(StartWindowManager(windowManager_, *desktop.manager));
    }
    // Programs orphaned while the test runs become the test's children, so that it sees the
    // selector hand the started program on, and can end it.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    temp_.emplace("pick-x11");
    folder_ = temp_->Path();
    fs::copy_file(PICK_PROGRAM, folder_ / "BoardAidPick.exe");
    fs::copy_file(SettingsProgram(), folder_ / "BoardAidFull.exe");
  }
  void TearDown() override {
    selector_.Stop();
    for (pid_t pid : ProgramsFromFolder()) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    temp_.reset();
    X11Test::TearDown();
  }

  // Processes running a file of the test's folder.
  std::vector<pid_t> ProgramsFromFolder() const {
    std::vector<pid_t> pids;
    if (folder_.empty()) return pids;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
      std::error_code error;
      fs::path exe = fs::read_symlink(entry.path() / "exe", error);
      if (!error && exe.parent_path() == folder_) pids.push_back(std::stoi(entry.path().filename()));
    }
    return pids;
  }
  static pid_t ParentOf(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // pid (name) state ppid ...: the name may hold blanks, so count from its closing bracket.
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    char state;
    pid_t parent = 0;
    rest >> state >> parent;
    return parent;
  }

  // The windows of our programs shown now (a window manager's own come and go with it).
  std::vector<WindowId> ShownWindows() const {
    return observer_->ShownWindowsOfClass("BoardAid");
  }
  // Whether a client point of the window shows the window, with nothing over it: a window
  // manager may take the frame of a window that has gone away a moment after the window.
  bool Uncovered(WindowId window, TPoint client) const {
    TRect inside = observer_->OnRoot(window);
    return observer_->TopLevelAt({inside.Left + client.X, inside.Top + client.Y}) ==
           observer_->TopLevelOf(window);
  }
  // Two clicks 10 ms apart, timed by the server, on a client point of the window.
  void DoubleClick(WindowId window, TPoint client) const {
    Click(window, client, 1);
    observer_->ButtonEvent(1, true, 10);
    observer_->ButtonEvent(1, false);
  }
  // A window of ours shown that was not among before, or 0 when none comes.
  WindowId WaitForNewWindow(const std::vector<WindowId>& before) {
    WindowId shown = 0;
    RunUntil([&] {
      for (WindowId w : ShownWindows()) {
        if (std::find(before.begin(), before.end(), w) == before.end() && observer_->Viewable(w)) {
          shown = w;
        }
      }
      return shown != 0;
    }, kDeadlineMs);
    return shown;
  }
  bool LowerPanelRaised(WindowId selector) const {
    return observer_->Pixel(selector, kLowerBevel.X, kLowerBevel.Y) == ColorToRGB(clBtnHighlight);
  }
  // Clicks a client point of the selector's window with the given button.
  void Click(WindowId window, TPoint client, unsigned button) const {
    TRect inside = observer_->OnRoot(window);
    observer_->MovePointer(inside.Left + client.X, inside.Top + client.Y);
    observer_->ButtonEvent(button, true);
    observer_->ButtonEvent(button, false);
  }
  // The settings program's window once it is maximised: its own request, or the whole
  // screen's width taken by its frame (window managers that tile do not keep the request).
  WindowId MaximisedSettingsWindow() const {
    for (const char* title : {"Setup", "Stand-in settings"}) {
      WindowId w = observer_->FindByTitle(title);
      if (w == 0 || !observer_->Viewable(w)) continue;
      auto states = observer_->AtomNames(w, "_NET_WM_STATE");
      auto has = [&](const char* s) {
        return std::find(states.begin(), states.end(), s) != states.end();
      };
      if ((has("_NET_WM_STATE_MAXIMIZED_VERT") && has("_NET_WM_STATE_MAXIMIZED_HORZ")) ||
          observer_->OnRoot(observer_->TopLevelOf(w)).Width() >= kScreenWidth) {
        return w;
      }
    }
    return 0;
  }
  bool Managed(WindowId window) const { return observer_->TopLevelOf(window) != window; }
  // Brings the window manager in as the desktop has it arrive once the selector is up.
  void ArriveWindowManager(WindowId selector) {
    const Desktop& desktop = GetParam();
    if (desktop.arrival == Arrival::KilledAndRestarted) {
      windowManager_.Kill();
      ASSERT_TRUE(RunUntil([&] { return !Managed(selector); })) << "not back on the root";
    }
    if (desktop.arrival == Arrival::AfterTheProgram ||
        desktop.arrival == Arrival::KilledAndRestarted) {
      ASSERT_TRUE(StartWindowManager(windowManager_, *desktop.manager));
      ASSERT_TRUE(RunUntil([&] { return Managed(selector) && observer_->Viewable(selector); }))
          << "not taken on";
    }
  }

  std::optional<ui::test::TTempFolder> temp_;
  fs::path folder_;
  ChildProcess selector_;
};

TEST_P(X11PickTest, MissingProgramLeavesTheSelectorThenADoubleClickStartsTheUpperOnce) {
  // Started from another current folder: the test's own.
  selector_.Start({(folder_ / "BoardAidPick.exe").string()});
  WindowId selector = 0;
  ASSERT_TRUE(RunUntil([&] {
    selector = observer_->FindByTitle("Setup Selector");
    return selector != 0 && observer_->Viewable(selector) && LowerPanelRaised(selector);
  }, kDeadlineMs)) << "the selector's window did not appear";
  ArriveWindowManager(selector);
  ASSERT_FALSE(HasFatalFailure());
  // Window managers that tile give it the whole screen; one that comes later frames it where
  // it stands.
  const Desktop& desktop = GetParam();
  if (desktop.manager == nullptr || !desktop.manager->tiles) {
    TRect inside = observer_->OnRoot(selector);
    EXPECT_EQ(inside.Width(), 497);
    EXPECT_EQ(inside.Height(), 425);
  }
  if (desktop.arrival == Arrival::FromTheStart && !desktop.manager->tiles) {
    // The window manager may frame the window a moment after it shows.
    // The outside as the user sees it: the inside and the frame the window manager tells of,
    // without the invisible borders some keep around their frames.
    TRect outside;
    EXPECT_TRUE(RunUntil([&] {
      std::vector<long> frame = observer_->Longs(selector, "_NET_FRAME_EXTENTS");
      if (frame.size() != 4) return false;
      TRect inside = observer_->OnRoot(selector);
      outside = {inside.Left - static_cast<int>(frame[0]), inside.Top - static_cast<int>(frame[2]),
                 inside.Right + static_cast<int>(frame[1]),
                 inside.Bottom + static_cast<int>(frame[3])};
      return std::abs(outside.Left - (kScreenWidth - outside.Width()) / 2) <= 1 &&
             std::abs(outside.Top - (kScreenHeight - outside.Height()) / 2) <= 1;
    })) << "not centred: the frame is at " << outside.Left << ", " << outside.Top << ", "
        << outside.Width() << " x " << outside.Height();
  }

  // BoardAidSlim.exe is not there: the window stays, panel raised, and one box says so.
  std::vector<WindowId> before = ShownWindows();
  // The first click after a window manager came counts once the selector has read it.
  const TRect inside = observer_->OnRoot(selector);
  const TPoint lower{inside.Left + kLowerPhotograph.X, inside.Top + kLowerPhotograph.Y};
  observer_->ClickRead(selector, lower, 3);
  const WindowId box = WaitForNewWindow(before);
  ASSERT_NE(box, 0u) << "no message box appeared";
  EXPECT_EQ(observer_->Text(box, "_NET_WM_NAME"), "Setup Selector");
  EXPECT_EQ(ShownWindows().size(), before.size() + 1) << "more than the box appeared";
  EXPECT_FALSE(selector_.Ended(0)) << "the selector ended";
  EXPECT_TRUE(observer_->Viewable(selector));
  EXPECT_TRUE(RunUntil([&] { return LowerPanelRaised(selector); }, kDeadlineMs))
      << "the lower panel did not come back up";
  // Enter answers the box once it has the keyboard, and only the selector is left.
  EXPECT_TRUE(RunUntil([&] { return observer_->HasKeyboard(box); }, kDeadlineMs))
      << "the box did not take the focus; " << observer_->FocusTitle() << " has it";
  observer_->Type(kReturnKeysym);
  EXPECT_TRUE(RunUntil([&] { return ShownWindows() == before; }, kDeadlineMs)) << "the box stayed";
  EXPECT_TRUE(RunUntil([&] { return Uncovered(selector, kUpperPhotograph); }, kDeadlineMs))
      << "the box's frame stayed over the photograph";

  DoubleClick(selector, kUpperPhotograph);
  EXPECT_TRUE(selector_.Ended(kDeadlineMs)) << "the selector did not end";
  // The selector's connection is gone, so its window id may come back for the new window.
  EXPECT_TRUE(RunUntil([&] { return MaximisedSettingsWindow() != 0; }, kDeadlineMs))
      << "no maximised window of the settings program";
  // Whatever the selector started, it started before it ended.
  std::vector<pid_t> running = ProgramsFromFolder();
  ASSERT_EQ(running.size(), 1u) << "only the settings program runs from the folder";
  EXPECT_EQ(ParentOf(running.front()), getpid()) << "not handed on when the selector ended";
}

INSTANTIATE_TEST_SUITE_P(Desktops, X11PickTest, ::testing::ValuesIn(Desktops()),
                         [](const auto& param) { return DesktopName(param.param); });

// On a 3840 x 2160 screen whose desktop asks for twice the pixels: the window is twice the
// size, and clicks land on what is seen there.
class X11PickHighDensityTest : public X11PickTest {
 protected:
  static constexpr int kScale = 2;
  TSize ScreenToRun() const override { return kHighDensityScreen; }
  void SetUp() override {
    for (const char* variable : {"BOARDAID_SCALE", "GDK_SCALE", "QT_SCALE_FACTOR"}) {
      unsetenv(variable);
    }
    X11PickTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    observer_->SetResources(kHighDensityResources);
  }
  static TPoint Twice(TPoint p) { return {p.X * kScale, p.Y * kScale}; }
};

TEST_P(X11PickHighDensityTest, TwiceAsLargeAndClicksLandOnThePhotographsSeen) {
  selector_.Start({(folder_ / "BoardAidPick.exe").string()});
  WindowId selector = 0;
  ASSERT_TRUE(RunUntil([&] {
    selector = observer_->FindByTitle("Setup Selector");
    return selector != 0 && observer_->Viewable(selector) &&
           observer_->Pixel(selector, 0, kLowerBevel.Y * kScale) == ColorToRGB(clBtnHighlight);
  }, kDeadlineMs)) << "the selector's window did not appear";
  TRect inside = observer_->OnRoot(selector);
  EXPECT_EQ(inside.Width(), 497 * kScale);
  EXPECT_EQ(inside.Height(), 425 * kScale);
  // The bevel between the panels is a logical pixel, two device pixels, wide.
  EXPECT_EQ(observer_->Pixel(selector, 4, kLowerBevel.Y * kScale + 1), ColorToRGB(clBtnHighlight));

  // The lower photograph, whose program is missing: one box says so.
  std::vector<WindowId> before = ShownWindows();
  Click(selector, Twice(kLowerPhotograph), 1);
  const WindowId box = WaitForNewWindow(before);
  ASSERT_NE(box, 0u) << "no message box appeared";
  ASSERT_TRUE(RunUntil([&] { return observer_->HasKeyboard(box); }, kDeadlineMs))
      << "the box did not take the focus; " << observer_->FocusTitle() << " has it";
  observer_->Type(kReturnKeysym);
  EXPECT_TRUE(RunUntil([&] { return ShownWindows() == before; }, kDeadlineMs)) << "the box stayed";

  // A double click on the upper photograph starts the settings program.
  DoubleClick(selector, Twice(kUpperPhotograph));
  EXPECT_TRUE(selector_.Ended(kDeadlineMs)) << "the selector did not end";
  EXPECT_TRUE(RunUntil([&] { return MaximisedSettingsWindow() != 0; }, kDeadlineMs))
      << "no maximised window of the settings program";
}

INSTANTIATE_TEST_SUITE_P(HighDensity, X11PickHighDensityTest,
                         ::testing::ValuesIn(HighDensityDesktops()),
                         [](const auto& param) { return DesktopName(param.param); });

}  // namespace
}  // namespace ui::test
