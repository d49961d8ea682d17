#include "LLCARDDRV/ProbeFolders.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "support/ShellCommand.h"

namespace fs = std::filesystem;
using ui::test::AppendQuoted;
using ui::test::RunCommandLines;

namespace {

std::string Command(const std::string& folder, const std::string& probe,
                    const TProbeEnvironment& environment, const std::vector<std::string>& steps) {
  std::string command;
  AppendQuoted(command, "cd ", folder);
  command += " && env -u LD_LIBRARY_PATH -u SAMPLE_CARDDRV_COUNT";
  if (environment.count) AppendQuoted(command, " SAMPLE_CARDDRV_COUNT=", *environment.count);
  if (environment.libraryPath) {
    AppendQuoted(command, " LD_LIBRARY_PATH=", *environment.libraryPath);
  }
  AppendQuoted(command, " ", probe);
  for (const std::string& step : steps) AppendQuoted(command, " ", step);
  return command;
}

}  // namespace

TProbeFolders::TProbeFolders() {
  for (TPlace place : {TPlace::Program, TPlace::Current, TPlace::CurrentSub, TPlace::System}) {
    fs::create_directories(Folder(place));
  }
  // A copy, not a link: the probe's folder is where the kernel finds its file.
  fs::copy_file(CARDDRV_PROBE, fs::path(Folder(TPlace::Program)) / "carddrv_probe");
}

std::string TProbeFolders::Folder(TPlace place) const {
  switch (place) {
    case TPlace::Program: return root_ + "/bin";
    case TPlace::Current: return root_ + "/work";
    case TPlace::CurrentSub: return root_ + "/work/lib";
    case TPlace::System: return root_ + "/system";
  }
  return root_;
}

std::string TProbeFolders::DriverPath(TPlace place) const {
  return Folder(place) + "/CARDDRV.dll";
}

void TProbeFolders::Install(TDriver driver, TPlace place) const {
  fs::copy_file(Sample(driver), DriverPath(place));
}

std::string TProbeFolders::Sample(TDriver driver) {
  return driver == TDriver::Full ? SAMPLE_CARDDRV : SAMPLE_CARDDRV_PARTIAL;
}

std::vector<std::string> TProbeFolders::Run(const TProbeEnvironment& environment,
                                            const std::vector<std::string>& steps) const {
  std::string probe = Folder(TPlace::Program) + "/carddrv_probe";
  std::string command = Command(Folder(TPlace::Current), probe, environment, steps);
  return RunCommandLines(command);
}
