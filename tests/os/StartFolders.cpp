#include "StartFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "support/ShellCommand.h"

namespace fs = std::filesystem;

namespace ui::test {

namespace {

std::vector<std::string> ReadLines(const std::string& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Every start noted its show request and then how its parent went.
bool Complete(const std::vector<std::string>& lines) {
  auto starting = [](const std::string& prefix) {
    return [prefix](const std::string& line) { return line.rfind(prefix, 0) == 0; };
  };
  auto shows = std::count_if(lines.begin(), lines.end(), starting("show="));
  auto parents = std::count_if(lines.begin(), lines.end(), starting("parent="));
  return !lines.empty() && shows == parents;
}

}  // namespace

TStartFolders::TStartFolders(const std::string& probe) {
  for (TPlace place : {TPlace::Program, TPlace::Current, TPlace::Path}) {
    fs::create_directories(Folder(place));
  }
  // A copy, not a link: the probe's folder is where the kernel finds its file.
  probe_ = Folder(TPlace::Program) + "/" + fs::path(probe).filename().string();
  fs::copy_file(probe, probe_);
}

std::string TStartFolders::Folder(TPlace place) const {
  switch (place) {
    case TPlace::Program: return root_ + "/bin";
    case TPlace::Current: return root_ + "/work";
    case TPlace::Path: return root_ + "/path";
  }
  return root_;
}

void TStartFolders::Install(TStandIn standIn, TPlace place, const std::string& name) const {
  fs::path target = fs::path(Folder(place)) / name;
  if (standIn == TStandIn::ShellText) {
    std::ofstream(target) << "touch " << Quote(ShellTrace()) << "\n";
    fs::permissions(target, fs::perms::owner_all);
    return;
  }
  fs::copy_file(START_MARKER, target);
  if (standIn == TStandIn::NotExecutable) {
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
  }
}

std::vector<std::string> TStartFolders::Run(const TProbeRun& run) const {
  std::string command;
  AppendQuoted(command, "cd ", Folder(TPlace::Current));
  AppendQuoted(command, " && env -u UI_SHOW_WINDOW PATH=", run.path);
  if (run.showRequest) AppendQuoted(command, " UI_SHOW_WINDOW=", *run.showRequest);
  AppendQuoted(command, " ", probe_);
  for (const std::string& argument : run.arguments) AppendQuoted(command, " ", argument);
  return RunCommandLines(command);
}

// Every program a start made was running before the starter ended (the start reports success
// only after the exec). Such a program runs a file of this tree, or a shell was handed one and
// has the tree's path in its command line. Once none is left, every note is written.
bool TStartFolders::WaitForStartedPrograms() const {
  auto mentionsTree = [this](const fs::path& process) {
    std::error_code error;
    if (fs::read_symlink(process / "exe", error).string().rfind(root_ + "/", 0) == 0) return true;
    // A process that ends while it is read fails the read (ESRCH): it runs nothing any more.
    try {
      std::ifstream in(process / "cmdline");
      std::string command((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      return command.find(root_) != std::string::npos;
    } catch (const std::ios_base::failure&) {
      return false;
    }
  };
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  for (;;) {
    std::error_code error;
    bool running = false;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
      const std::string name = entry.path().filename().string();
      if (name.find_first_not_of("0123456789") == std::string::npos && mentionsTree(entry.path())) {
        running = true;
        break;
      }
    }
    if (!running) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

std::vector<std::string> TStartFolders::Marks(TPlace place, const std::string& name) const {
  EXPECT_TRUE(WaitForStartedPrograms()) << "a started program still runs after 15 s";
  std::vector<std::string> lines = ReadLines(Folder(place) + "/" + name + ".ran");
  EXPECT_TRUE(lines.empty() || Complete(lines)) << "a start was not noted in full";
  return lines;
}

}  // namespace ui::test
