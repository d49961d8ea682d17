// Whole-process start-up: runs each program several times on the current X display and measures
// the time from just before exec to its "first complete frame" mark (controls/FrameMark.h; the
// reference viewer writes the same line), its peak resident memory, and the processor time it
// takes while idle afterwards. The programs run interleaved, one after another in each round;
// the table gives each program's median, and the median and range of its per-round ratio to the
// first one named.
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
#include <utility>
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

std::pair<double, double> Range(const std::vector<double>& values) {
  if (values.empty()) return {-1, -1};
  auto [low, high] = std::minmax_element(values.begin(), values.end());
  return {*low, *high};
}

// Every run of one program, and its ratio to the yardstick's run of the same round.
struct Results {
  std::vector<double> starts, peaks, ratios;
  double idleCpuPercent = -1;
  int failed = 0;
};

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
  // Round by round, every program once in each, so that a machine that slows down or speeds
  // up meanwhile weighs on all of them alike; the ratio is taken within each round.
  std::vector<Results> results(programs.size());
  for (int round = 0; round < runs; ++round) {
    double yardstick = -1;
    for (size_t p = 0; p < programs.size(); ++p) {
      // Idle processor time is measured once, in the last round.
      Run run = Measure(programs[p], round == runs - 1 ? idleSeconds : 0);
      Results& r = results[p];
      if (p == 0) yardstick = run.startMs;
      if (run.startMs < 0) {
        ++r.failed;
        continue;
      }
      r.starts.push_back(run.startMs);
      r.peaks.push_back(run.peakMiB);
      if (yardstick > 0) r.ratios.push_back(run.startMs / yardstick);
      if (run.idleCpuPercent >= 0) r.idleCpuPercent = run.idleCpuPercent;
    }
  }
  std::printf("| program | start to first frame, ms (median of %d) | ratio (median of rounds) | "
              "ratio range | peak RSS, MiB | idle CPU over %d s, %% |\n"
              "|---|---:|---:|---:|---:|---:|\n",
              runs, idleSeconds);
  int status = 0;
  for (size_t p = 0; p < programs.size(); ++p) {
    const Results& r = results[p];
    auto [low, high] = Range(r.ratios);
    if (r.failed > 0) status = 1;
    std::printf("| %s | %.1f | %.2f | %.2f-%.2f | %.1f | %.2f |%s\n", programs[p].name.c_str(),
                Median(r.starts), Median(r.ratios), low, high, Median(r.peaks), r.idleCpuPercent,
                r.failed > 0 ? (" (" + std::to_string(r.failed) + " runs showed no frame)").c_str()
                             : "");
  }
  return status;
}
