// Starting a program by bare file name: found beside the starter first, then in the absolute
// folders of PATH, never in the current folder; executed without a shell; the answer known
// when the call returns; a failed child reaped, a started one never waited for; the show
// request carried to the new program and nothing inherited in its place.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "StartFolders.h"
#include "os/ProgramStart.h"

namespace ui::test {
namespace {

constexpr const char* kName = "Settings.exe";
// Relative entries, which name the current folder, come first.
std::string PathWith(const TStartFolders& folders) {
  return ".::" + folders.Folder(TPlace::Path) + ":/usr/bin:/bin";
}

struct StartCase {
  const char* label;
  std::vector<std::pair<TStandIn, TPlace>> standIns;
  unsigned showCommand;
  std::optional<std::string> inheritedRequest;
  unsigned result;                  // kProgramStarted or the error code
  std::optional<TPlace> ranFrom;    // where the stand-in that ran lies
  const char* showSeen;             // the request the started program found
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.label; }

std::string Report(unsigned result) {
  return "result=" + std::to_string(result) +
         " children=" + (result == kProgramStarted ? "running" : "none");
}

class ProgramStartTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(ProgramStartTest, StartsOnlyWhatItShouldAndKnowsTheOutcome) {
  const StartCase& c = GetParam();
  TStartFolders folders(START_PROBE);
  for (const auto& [standIn, place] : c.standIns) folders.Install(standIn, place, kName);
  std::vector<std::string> output = folders.Run(
      {{kName, std::to_string(c.showCommand)}, PathWith(folders), c.inheritedRequest});
  EXPECT_EQ(output, std::vector<std::string>{Report(c.result)});
  for (TPlace place : {TPlace::Program, TPlace::Current, TPlace::Path}) {
    std::vector<std::string> marks = folders.Marks(place, kName);
    if (c.ranFrom == place) {
      // One start, with the request, and the starter ended while it ran.
      EXPECT_EQ(marks, (std::vector<std::string>{std::string("show=") + c.showSeen,
                                                 "parent=ended"}));
    } else {
      EXPECT_TRUE(marks.empty()) << "started from the wrong folder: " << folders.Folder(place);
    }
  }
  EXPECT_FALSE(std::filesystem::exists(folders.ShellTrace())) << "a shell ran the text file";
}

using enum TStandIn;
using enum TPlace;

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramStartTest,
    ::testing::Values(
        StartCase{"BesideTheStarterMaximised", {{Marker, Program}}, SW_SHOWMAXIMIZED,
                  std::nullopt, kProgramStarted, Program, "maximized"},
        StartCase{"NormalShowReplacesAnInheritedRequest", {{Marker, Program}}, SW_SHOWNORMAL,
                  "maximized", kProgramStarted, Program, "none"},
        StartCase{"OwnFolderBeforePathAndCurrentFolder",
                  {{Marker, Program}, {Marker, Path}, {Marker, Current}}, SW_SHOWMAXIMIZED,
                  std::nullopt, kProgramStarted, Program, "maximized"},
        StartCase{"AbsolutePathFolderWhenNotBesideTheStarter",
                  {{Marker, Path}, {Marker, Current}}, SW_SHOWMAXIMIZED, std::nullopt,
                  kProgramStarted, Path, "maximized"},
        StartCase{"NeverFromTheCurrentFolder", {{Marker, Current}}, SW_SHOWMAXIMIZED,
                  std::nullopt, ERROR_FILE_NOT_FOUND, std::nullopt, ""},
        StartCase{"Missing", {}, SW_SHOWMAXIMIZED, std::nullopt, ERROR_FILE_NOT_FOUND,
                  std::nullopt, ""},
        StartCase{"PresentButNotExecutable", {{NotExecutable, Program}, {Marker, Path}},
                  SW_SHOWMAXIMIZED, std::nullopt, ERROR_ACCESS_DENIED, std::nullopt, ""},
        StartCase{"TextWithoutInterpreterIsNotGivenToAShell", {{ShellText, Program}},
                  SW_SHOWMAXIMIZED, std::nullopt, ERROR_BAD_FORMAT, std::nullopt, ""}),
    [](const auto& param) { return std::string(param.param.label); });

}  // namespace
}  // namespace ui::test
