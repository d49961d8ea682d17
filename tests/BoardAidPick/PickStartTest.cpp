// What a release on the selector's photographs starts, for real: the selector's form runs in a
// probe (programs/PickProbe.cpp) copied into a fresh folder, with marker programs standing in
// for the settings programs beside it or in the current folder it is started from.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "os/StartFolders.h"

namespace ui::test {
namespace {

const std::string kFull = "BoardAidFull.exe";
const std::string kSlim = "BoardAidSlim.exe";
using Lines = std::vector<std::string>;

std::string State(bool upperLowered, bool lowerLowered, bool open) {
  return std::string("Panel1=") + (upperLowered ? "lowered" : "raised") +
         " Panel2=" + (lowerLowered ? "lowered" : "raised") + " open=" + (open ? "1" : "0") +
         " forms=1";
}
const std::string kShown = State(false, false, true);
const std::string kEnded = State(false, false, false);
// The one start a successful click makes: maximised, and never waited for.
const Lines kStartedOnce{"show=maximized", "parent=ended"};

// The error box a failed start shows; "{folder}" stands for the selector's own folder.
std::string Box(const std::string& program, const std::string& reason) {
  return "box=Setup Selector|" + program + " could not be started: " + reason + "|error";
}
const std::string kMissing = "it is missing from the folder {folder}.";
const std::string kNotExecutable = "it is not executable (permission denied).";
const std::string kNotAProgram = "it is not a program that can be run.";

Lines InFolder(Lines lines, const std::string& folder) {
  for (std::string& line : lines) {
    size_t at = line.find("{folder}");
    if (at != std::string::npos) line.replace(at, 8, folder);
  }
  return lines;
}

struct SiblingSetup {
  std::vector<std::pair<TStandIn, std::string>> beside;  // in the selector's folder
  std::vector<std::string> current;                      // markers in the current folder
};

struct ClickCase {
  const char* label;
  SiblingSetup siblings;
  std::vector<std::string> steps;
  Lines states;        // after each step, each after the box the step showed, if any
  bool fullStarted;
  bool slimStarted;
};

void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.label; }

class PickStartTest : public ::testing::TestWithParam<ClickCase> {};

TEST_P(PickStartTest, TheReleaseStartsTheMatchingProgramOrLeavesTheSelectorAsItWas) {
  const ClickCase& c = GetParam();
  TStartFolders folders(PICK_PROBE);
  for (const auto& [standIn, name] : c.siblings.beside) {
    folders.Install(standIn, TPlace::Program, name);
  }
  for (const std::string& name : c.siblings.current) {
    folders.Install(TStandIn::Marker, TPlace::Current, name);
  }
  // "." and an empty entry name the current folder: they must not count.
  EXPECT_EQ(folders.Run({c.steps, ".::/usr/bin:/bin", std::nullopt}),
            InFolder(c.states, folders.Folder(TPlace::Program)));
  EXPECT_EQ(folders.Marks(TPlace::Program, kFull), c.fullStarted ? kStartedOnce : Lines{});
  EXPECT_EQ(folders.Marks(TPlace::Program, kSlim), c.slimStarted ? kStartedOnce : Lines{});
  for (const std::string& name : c.siblings.current) {
    EXPECT_EQ(folders.Marks(TPlace::Current, name), Lines{}) << name << " in the current folder";
  }
  EXPECT_FALSE(std::filesystem::exists(folders.ShellTrace())) << "a shell ran the text file";
}

const SiblingSetup kBoth{{{TStandIn::Marker, kFull}, {TStandIn::Marker, kSlim}}, {}};
const SiblingSetup kSlimMissing{{{TStandIn::Marker, kFull}}, {}};
const SiblingSetup kSlimNotExecutable{
    {{TStandIn::Marker, kFull}, {TStandIn::NotExecutable, kSlim}}, {}};
const SiblingSetup kSlimNotAProgram{{{TStandIn::Marker, kFull}, {TStandIn::ShellText, kSlim}}, {}};
const SiblingSetup kOnlyInCurrentFolder{{}, {kFull, kSlim}};
const SiblingSetup kBesideAndInCurrentFolder{
    {{TStandIn::Marker, kFull}, {TStandIn::Marker, kSlim}}, {kFull, kSlim}};

INSTANTIATE_TEST_SUITE_P(
    Clicks, PickStartTest,
    ::testing::Values(
        // The press only lowers; the release starts, raises the panel and ends the selector.
        ClickCase{"PressThenReleaseOnTheUpperPhotograph", kBoth,
                  {"down:Image1:left", "up:Image1:left"},
                  {State(true, false, true), kEnded}, true, false},
        ClickCase{"PressThenReleaseOnTheLowerPhotograph", kBoth,
                  {"down:Image2:left", "up:Image2:left"},
                  {State(false, true, true), kEnded}, false, true},
        ClickCase{"RightButton", kBoth, {"click:Image1:right"}, {kEnded}, true, false},
        ClickCase{"MiddleButton", kBoth, {"click:Image2:middle"}, {kEnded}, false, true},
        ClickCase{"UpperBevel", kBoth, {"click:Panel1:left"}, {kEnded}, true, false},
        ClickCase{"LowerBevel", kBoth, {"click:Panel2:right"}, {kEnded}, false, true},
        // The second of two quick clicks comes after the selector has closed: nothing more.
        ClickCase{"TwoQuickClicks", kBoth, {"twice:Image1:left"}, {kEnded}, true, false},
        ClickCase{"PressWithoutRelease", kBoth, {"down:Image1:left"},
                  {State(true, false, true)}, false, false},
        ClickCase{"MemoStartsNothing", kBoth, {"click:Memo1:left", "click:Memo1:right"},
                  {kShown, kShown}, false, false},
        // A failed start names the program and why in an error box, every time, and leaves
        // the selector with its panel raised, ready for the other photograph.
        ClickCase{"LowerMissingThenUpper", kSlimMissing,
                  {"click:Image2:left", "click:Image2:right", "click:Image1:left"},
                  {Box(kSlim, kMissing), kShown, Box(kSlim, kMissing), kShown, kEnded}, true,
                  false},
        ClickCase{"LowerNotExecutable", kSlimNotExecutable, {"click:Image2:left"},
                  {Box(kSlim, kNotExecutable), kShown}, false, false},
        ClickCase{"LowerNotAProgram", kSlimNotAProgram, {"click:Panel2:left"},
                  {Box(kSlim, kNotAProgram), kShown}, false, false},
        ClickCase{"SiblingsOnlyInTheCurrentFolder", kOnlyInCurrentFolder,
                  {"click:Image1:left", "click:Image2:left"},
                  {Box(kFull, kMissing), kShown, Box(kSlim, kMissing), kShown}, false, false},
        ClickCase{"OwnFolderWinsOverTheCurrentFolder", kBesideAndInCurrentFolder,
                  {"click:Image2:left"}, {kEnded}, false, true}),
    [](const auto& param) { return std::string(param.param.label); });

}  // namespace
}  // namespace ui::test
