#include "os/ProgramStart.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <vector>

#include "os/ProgramFolder.h"
#include "os/ShowRequest.h"

namespace ui {

namespace {

std::vector<std::string> SearchFolders() {
  std::vector<std::string> folders;
  std::string own = ProgramFolder();
  if (!own.empty()) folders.push_back(own);
  const char* path = std::getenv("PATH");
  std::string list = path != nullptr ? path : "";
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    std::string folder = list.substr(start, end - start);
    if (!folder.empty() && folder.front() == '/') folders.push_back(folder);
    start = end + 1;
  }
  return folders;
}

// The first file of that name, whether or not it can be executed: trying it tells why not,
// as the system does when a search finds a file it cannot run.
std::optional<std::string> Locate(const std::string& name) {
  if (name.empty()) return std::nullopt;
  if (name.find('/') != std::string::npos) return name;
  for (const std::string& folder : SearchFolders()) {
    std::string candidate = folder + "/" + name;
    if (access(candidate.c_str(), F_OK) == 0) return candidate;
  }
  return std::nullopt;
}

// This process's environment with the show request replaced by the one for the new program.
std::vector<std::string> ChildEnvironment(unsigned showCommand) {
  const std::string entry = std::string(kShowWindowVariable) + "=";
  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::string_view(*e).substr(0, entry.size()) != entry) environment.emplace_back(*e);
  }
  if (showCommand == SW_SHOWMAXIMIZED) environment.push_back(entry + std::string(kShowMaximized));
  return environment;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

unsigned ErrorCodeOf(int error) {
  switch (error) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM: return ERROR_ACCESS_DENIED;
    case ENOEXEC:
    case ELIBBAD:
    case ETXTBSY: return ERROR_BAD_FORMAT;
    default: return 0;
  }
}

void Reap(pid_t pid) {
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

// Between fork and exec only async-signal-safe calls: everything is prepared beforehand. The
// pipe's write end closes on a successful exec; otherwise it carries exec's errno.
[[noreturn]] void ExecInChild(const char* path, char* const* argv, char* const* envp,
                              int reportFd) {
  execve(path, argv, envp);
  int error = errno;
  ssize_t written = write(reportFd, &error, sizeof error);
  (void)written;
  _exit(127);
}

}  // namespace

unsigned WinExec(const std::string& commandLine, unsigned showCommand) {
  std::optional<std::string> path = Locate(commandLine);
  if (!path) return ERROR_FILE_NOT_FOUND;
  std::vector<std::string> arguments{commandLine};
  std::vector<std::string> environment = ChildEnvironment(showCommand);
  std::vector<char*> argv = Pointers(arguments);
  std::vector<char*> envp = Pointers(environment);

  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return 0;
  pid_t pid = fork();
  if (pid < 0) {
    close(report[0]);
    close(report[1]);
    return 0;
  }
  if (pid == 0) ExecInChild(path->c_str(), argv.data(), envp.data(), report[1]);
  close(report[1]);
  int error = 0;
  ssize_t got;
  do {
    got = read(report[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  if (got == 0) return kProgramStarted;
  if (got != static_cast<ssize_t>(sizeof error)) {
    // No telling whether the exec happened: better no program than one nobody knows of.
    kill(pid, SIGKILL);
    Reap(pid);
    return 0;
  }
  Reap(pid);
  return ErrorCodeOf(error);
}

}  // namespace ui
