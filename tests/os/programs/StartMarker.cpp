// Stands in for a program that another one starts. It notes each start beside its own file, in
// "<its file>.ran": one line with the show request it was given, and, once the program that
// started it has ended (or after 10 s), whether that happened while it ran. A starter that waits
// for its child would see "parent=alive". The starter names itself in MARKER_STARTER_PID: it
// may well have ended before this program asks for its parent.

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

void Note(const std::string& file, const std::string& line) {
  std::ofstream out(file, std::ios::app);
  out << line << '\n';
}

pid_t Starter() {
  const char* starter = std::getenv("MARKER_STARTER_PID");
  return starter != nullptr ? static_cast<pid_t>(std::atoi(starter)) : getppid();
}

bool ParentEnds(pid_t parent) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (getppid() == parent) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace

int main() {
  // Whoever reads the starter's output must not wait for this program too.
  int null = open("/dev/null", O_RDWR);
  dup2(null, STDOUT_FILENO);
  dup2(null, STDERR_FILENO);
  pid_t parent = Starter();
  std::string file = std::filesystem::read_symlink("/proc/self/exe").string() + ".ran";
  const char* show = std::getenv("UI_SHOW_WINDOW");
  Note(file, std::string("show=") + (show != nullptr ? show : "none"));
  Note(file, ParentEnds(parent) ? "parent=ended" : "parent=alive");
  return 0;
}
