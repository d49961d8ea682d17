// The selector as a user meets it: the real program in a folder of its own under Xvfb and
// openbox, with a settings program beside it (the real one when it is built, else a stand-in
// of our platform whose window is normal) and the low-profile one missing.

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/Color.h"
#include "x11/X11Env.h"

namespace fs = std::filesystem;

namespace ui::test {
namespace {

// Client points of the form: the middle of each photograph.
constexpr TPoint kUpperPhotograph{3 + 343 / 2, 3 + 202 / 2};
constexpr TPoint kLowerPhotograph{3 + 293 / 2, 208 + 3 + 202 / 2};
constexpr TPoint kLowerBevel{0, 208};
// How long to wait for anything the programs do: enough for a program start on a loaded machine
// under the sanitizers. Only a failure waits this long; every wait ends when its event comes.
constexpr int kDeadlineMs = 30000;

std::string SettingsProgram() {
  fs::path built = fs::path(BOARDAID_PROGRAM_DIR) / "BoardAidFull.exe";
  return fs::exists(built) ? built.string() : STANDIN_SETTINGS;
}

class X11PickTest : public X11WmTest {
 protected:
  void SetUp() override {
    X11WmTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Programs orphaned while the test runs become the test's children, so that it sees the
    // selector hand the started program on, and can end it.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    std::string pattern = (fs::temp_directory_path() / "pick-x11-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    fs::copy_file(PICK_PROGRAM, folder_ / "BoardAidPick.exe");
    fs::copy_file(SettingsProgram(), folder_ / "BoardAidFull.exe");
  }
  void TearDown() override {
    selector_.Stop();
    for (pid_t pid : ProgramsFromFolder()) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    std::error_code ignored;
    if (!folder_.empty()) fs::remove_all(folder_, ignored);
    X11WmTest::TearDown();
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

  std::vector<WindowId> ClientWindows() const {
    std::vector<WindowId> windows;
    for (long w : observer_->Longs(observer_->Root(), "_NET_CLIENT_LIST")) {
      windows.push_back(static_cast<WindowId>(w));
    }
    return windows;
  }
  bool Listed(WindowId window) const {
    std::vector<WindowId> windows = ClientWindows();
    return std::find(windows.begin(), windows.end(), window) != windows.end();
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
  bool Maximised(WindowId window) const {
    auto states = observer_->AtomNames(window, "_NET_WM_STATE");
    auto has = [&](const char* s) { return std::find(states.begin(), states.end(), s) != states.end(); };
    return has("_NET_WM_STATE_MAXIMIZED_VERT") && has("_NET_WM_STATE_MAXIMIZED_HORZ");
  }

  fs::path folder_;
  ChildProcess selector_;
};

TEST_F(X11PickTest, MissingProgramLeavesTheSelectorThenTheUpperPhotographStartsMaximised) {
  // Started from another current folder: the test's own.
  selector_.Start({(folder_ / "BoardAidPick.exe").string()});
  // Shown, painted, and in the window manager's list of clients, which it updates on its own
  // time after the window is viewable: the list is compared below.
  WindowId selector = 0;
  ASSERT_TRUE(RunUntil([&] {
    selector = observer_->FindByTitle("Setup Selector");
    return selector != 0 && observer_->Viewable(selector) && LowerPanelRaised(selector) &&
           Listed(selector);
  }, kDeadlineMs)) << "the selector's window did not appear";
  TRect inside = observer_->OnRoot(selector);
  EXPECT_EQ(inside.Width(), 497);
  EXPECT_EQ(inside.Height(), 425);
  TRect outside = observer_->OnRoot(observer_->TopLevelOf(selector));
  EXPECT_NEAR(outside.Left, (kScreenWidth - outside.Width()) / 2, 1) << "not centred";
  EXPECT_NEAR(outside.Top, (kScreenHeight - outside.Height()) / 2, 1) << "not centred";

  // BoardAidSlim.exe is not there: the window stays as it was, panel raised, nothing new. The
  // press lowers the panel; the release tries the program and raises it again, so the raised
  // panel shows that the release was handled.
  std::vector<WindowId> before = ClientWindows();
  TRect client = observer_->OnRoot(selector);
  observer_->MovePointer(client.Left + kLowerPhotograph.X, client.Top + kLowerPhotograph.Y);
  observer_->ButtonEvent(1, true);
  ASSERT_TRUE(RunUntil([&] { return !LowerPanelRaised(selector); }, kDeadlineMs))
      << "the press did not lower the panel";
  observer_->ButtonEvent(1, false);
  EXPECT_TRUE(RunUntil([&] { return LowerPanelRaised(selector); }, kDeadlineMs))
      << "the lower panel did not come back up";
  EXPECT_TRUE(observer_->Viewable(selector));
  EXPECT_EQ(ClientWindows(), before) << "a window appeared";

  Click(selector, kUpperPhotograph, 1);
  EXPECT_TRUE(selector_.Ended(kDeadlineMs)) << "the selector did not end";
  // The selector's connection is gone, so its window id may come back for the new window.
  WindowId settings = 0;
  ASSERT_TRUE(RunUntil([&] {
    for (WindowId w : ClientWindows()) {
      if (observer_->Viewable(w) && Maximised(w)) settings = w;
    }
    return settings != 0;
  }, kDeadlineMs)) << "no maximised window of the settings program";
  EXPECT_TRUE(RunUntil([&] { return observer_->OnRoot(settings).Width() == kScreenWidth; },
                       kDeadlineMs));
  std::vector<pid_t> running = ProgramsFromFolder();
  ASSERT_EQ(running.size(), 1u) << "only the settings program runs from the folder";
  EXPECT_EQ(ParentOf(running.front()), getpid()) << "not handed on when the selector ended";
}

}  // namespace
}  // namespace ui::test
