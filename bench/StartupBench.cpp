// Whole-process start-up: runs each program several times on the current X display and measures
// the time from just before exec to its "first complete frame" mark (controls/FrameMark.h; the
// reference viewer writes the same line), its peak resident memory, and the processor time it
// takes while idle afterwards. Prints a table with each program against the first one named.
// Start-up goes on for a moment after the first frame (the settings programs open their help
// window 100 ms after it), so memory and idle time are taken once that moment has passed.
//
//   startup_bench [--runs N] [--idle SECONDS] NAME=COMMAND [NAME=COMMAND...]
//
// COMMAND is split at spaces. The first program is the yardstick of the ratio column.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kMark = "boardaid: first complete frame";
constexpr int kStartTimeoutMs = 30000;
constexpr auto kSettle = std::chrono::seconds(1);

struct Program {
  std::string name;
  std::vector<std::string> argv;
};

struct Run {
  double startMs = -1;  // negative: no mark came
  double peakMiB = 0;
  double idleCpuPercent = -1;  // negative: not measured in this run
};

// Processor time (user and system) of a process so far, in clock ticks.
long long CpuTicks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The command name in parentheses may hold spaces; the fields after it do not.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  long long utime = 0, stime = 0;
  for (int index = 3; fields >> field; ++index) {
    if (index == 14) utime = std::stoll(field);
    if (index == 15) {
      stime = std::stoll(field);
      break;
    }
  }
  return utime + stime;
}

double PeakResidentMiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

pid_t Start(const Program& program, int errorPipe) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  dup2(errorPipe, STDERR_FILENO);
  std::vector<char*> args;
  for (const std::string& arg : program.argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  std::perror(args[0]);
  _exit(127);
}

// Reads the program's error output until the mark; passes every other line on.
bool AwaitMark(int fd) {
  std::string pending;
  auto deadline = Clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    pollfd p{fd, POLLIN, 0};
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
    char buffer[512];
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) return false;  // the program ended
    pending.append(buffer, static_cast<size_t>(got));
    for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
      std::string line = pending.substr(0, end);
      if (line == kMark) return true;
      std::fprintf(stderr, "  | %s\n", line.c_str());
    }
  }
}

Run Measure(const Program& program, int idleSeconds) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  auto started = Clock::now();
  pid_t pid = Start(program, pipeFds[1]);
  close(pipeFds[1]);
  Run run;
  if (AwaitMark(pipeFds[0])) {
    run.startMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    std::this_thread::sleep_for(kSettle);
    if (idleSeconds > 0) {
      long long before = CpuTicks(pid);
      std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
      long long ticks = CpuTicks(pid) - before;
      run.idleCpuPercent = 100.0 * static_cast<double>(ticks) /
                           (static_cast<double>(sysconf(_SC_CLK_TCK)) * idleSeconds);
    }
    run.peakMiB = PeakResidentMiB(pid);
  }
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  close(pipeFds[0]);
  return run;
}

double Median(std::vector<double> values) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  size_t mid = values.size() / 2;
  return values.size() % 2 != 0 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

struct Summary {
  double startMs, peakMiB, idleCpuPercent;
  int failed;
};

Summary Summarize(const Program& program, int runs, int idleSeconds) {
  std::vector<double> starts, peaks;
  double idle = -1;
  int failed = 0;
  for (int i = 0; i < runs; ++i) {
    // Idle processor time is measured once, in the last run.
    Run run = Measure(program, i == runs - 1 ? idleSeconds : 0);
    if (run.startMs < 0) {
      ++failed;
      continue;
    }
    starts.push_back(run.startMs);
    peaks.push_back(run.peakMiB);
    if (run.idleCpuPercent >= 0) idle = run.idleCpuPercent;
  }
  return {Median(starts), Median(peaks), idle, failed};
}

std::vector<std::string> Split(const std::string& command) {
  std::istringstream words(command);
  std::vector<std::string> argv;
  for (std::string word; words >> word;) argv.push_back(word);
  return argv;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 5, idleSeconds = 10;
  std::vector<Program> programs;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--runs" && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--idle" && i + 1 < argc) {
      idleSeconds = std::max(0, std::atoi(argv[++i]));
    } else if (size_t eq = arg.find('='); eq != std::string::npos && eq > 0) {
      programs.push_back({arg.substr(0, eq), Split(arg.substr(eq + 1))});
    } else {
      std::fprintf(stderr, "usage: %s [--runs N] [--idle SECONDS] NAME=COMMAND...\n", argv[0]);
      return 2;
    }
  }
  if (programs.empty()) return 2;
  signal(SIGPIPE, SIG_IGN);
  std::printf("| program | start to first frame, ms (median of %d) | ratio | peak RSS, MiB | "
              "idle CPU over %d s, %% |\n|---|---:|---:|---:|---:|\n",
              runs, idleSeconds);
  std::fflush(stdout);
  double yardstick = -1;
  int status = 0;
  for (const Program& program : programs) {
    Summary s = Summarize(program, runs, idleSeconds);
    if (yardstick < 0) yardstick = s.startMs;
    if (s.failed > 0) status = 1;
    std::printf("| %s | %.1f | %.2f | %.1f | %.2f |%s\n", program.name.c_str(), s.startMs,
                yardstick > 0 ? s.startMs / yardstick : 0.0, s.peakMiB, s.idleCpuPercent,
                s.failed > 0 ? (" (" + std::to_string(s.failed) + " runs showed no frame)").c_str()
                             : "");
    std::fflush(stdout);
  }
  return status;
}
