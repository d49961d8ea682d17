// A smoke case on GNOME's compositor, headless: mutter offers no server-side decorations and
// a newer xdg-shell than sway. A settings program starts there, takes the keyboard, and File,
// Exit chosen from the keyboard (keys through mutter's remote-desktop session) ends it. Mutter
// shows no screen to a client here (its screenshots go through PipeWire), so what is seen is the
// program's own protocol trace and its end.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "SwayRig.h"

namespace ui::test {
namespace {

// A helper process with its standard input and output in pipes.
class Helper {
 public:
  Helper(const std::vector<std::string>& argv, const std::vector<std::string>& environment) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], STDIN_FILENO);
      dup2(out[1], STDOUT_FILENO);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, STDERR_FILENO);
      close(in[1]);
      close(out[0]);
      for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execvp(args[0], args.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    input_ = in[1];
    output_ = fdopen(out[0], "r");
  }
  ~Helper() {
    if (input_ >= 0) close(input_);
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (output_ != nullptr) fclose(output_);
  }
  // The next line it writes, without its end; empty once it has ended.
  std::string ReadLine() {
    char buffer[512];
    if (output_ == nullptr || fgets(buffer, sizeof buffer, output_) == nullptr) return {};
    std::string line = buffer;
    if (!line.empty() && line.back() == '\n') line.pop_back();
    return line;
  }
  // Sends a command and returns its answer.
  std::string Ask(const std::string& command) {
    const std::string line = command + "\n";
    if (write(input_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return {};
    return ReadLine();
  }

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  FILE* output_ = nullptr;
};

bool Installed(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null").c_str()) == 0;
}

TEST(MutterSmokeTest, ASettingsProgramStartsAndEndsByItsFileMenu) {
  for (const char* program : {"mutter", "dbus-daemon"}) {
    if (!Installed(program)) GTEST_SKIP() << program << " is not installed";
  }
  char folder[] = "/tmp/boardaid-mutter-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string runtime = std::string(folder) + "/run";
  mkdir(runtime.c_str(), 0700);

  Helper bus({"dbus-daemon", "--session", "--nofork", "--print-address=1"}, {});
  const std::string address = bus.ReadLine();
  ASSERT_FALSE(address.empty()) << "no D-Bus session";
  const std::vector<std::string> environment{"DBUS_SESSION_BUS_ADDRESS=" + address,
                                             "XDG_RUNTIME_DIR=" + runtime};
  Helper mutter({"mutter", "--headless", "--wayland", "--no-x11", "--virtual-monitor",
                 "1280x1024", "--wayland-display=wayland-test"},
                environment);
  const std::string socket = runtime + "/wayland-test";
  ASSERT_TRUE(WaitUntil([&] { return access(socket.c_str(), F_OK) == 0; }))
      << "mutter did not come up";
  Helper keys({MUTTER_INPUT}, environment);
  ASSERT_EQ(keys.ReadLine(), "ok") << "no remote-desktop session";

  WaylandProgram program(socket, std::string(BOARDAID_PROGRAM_DIR) + "/BoardAidFull.exe",
                         {{"WAYLAND_DEBUG", "client"}});
  // Up once the help window has come and a window of ours has the keyboard after it.
  auto ready = [&] {
    const std::string trace = program.ErrorOutput();
    const size_t help = trace.find("set_title(\"Instructions for Settings utility\")");
    return help != std::string::npos && trace.find(".enter(", help) != std::string::npos &&
           trace.find("wl_keyboard", help) != std::string::npos;
  };
  ASSERT_TRUE(WaitUntil(ready)) << "no window of the program took the keyboard";
  const std::string trace = program.ErrorOutput();
  EXPECT_EQ(trace.find("zxdg_decoration_manager_v1"), std::string::npos)
      << "mutter offers server-side decorations after all";
  EXPECT_EQ(trace.find("trying X11"), std::string::npos) << "it left Wayland";

  // Alt+F drops the File menu down as a grabbing popup; E chooses Exit.
  EXPECT_EQ(keys.Ask("down 0xffe9"), "ok");
  EXPECT_EQ(keys.Ask("key 0x66"), "ok");
  EXPECT_EQ(keys.Ask("up 0xffe9"), "ok");
  ASSERT_TRUE(WaitUntil([&] { return program.ErrorOutput().find(".grab(wl_seat") != std::string::npos; }))
      << "the File menu did not drop down";
  EXPECT_EQ(keys.Ask("key 0x65"), "ok");
  std::optional<int> status = program.WaitForEnd(15000);
  ASSERT_TRUE(status.has_value()) << "File, Exit did not end the program";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
  EXPECT_EQ(std::system((std::string("rm -rf '") + folder + "'").c_str()), 0);
}

}  // namespace
}  // namespace ui::test
