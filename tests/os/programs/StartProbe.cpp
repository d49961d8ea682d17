// Starts one program through ui::WinExec and reports what came of it:
//   start_probe <command line> <show command>
// prints "result=<WinExec's answer> children=<none|running|unreaped>", where children tells
// whether the probe is left with a child process: none after a failed start (the failed child
// was reaped), running after a successful one (it was not waited for). The probe then ends
// without waiting, so a started program is handed to the system. It names itself to the
// marker programs it starts in MARKER_STARTER_PID.

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "os/ProgramStart.h"

namespace {

const char* Children() {
  pid_t pid = waitpid(-1, nullptr, WNOHANG);
  if (pid == 0) return "running";
  if (pid < 0 && errno == ECHILD) return "none";
  return "unreaped";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: start_probe <command line> <show command>\n");
    return 2;
  }
  setenv("MARKER_STARTER_PID", std::to_string(getpid()).c_str(), 1);
  unsigned result = ui::WinExec(argv[1], static_cast<unsigned>(std::stoul(argv[2])));
  std::printf("result=%u children=%s\n", result, Children());
  return 0;
}
