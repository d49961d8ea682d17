#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "LLCARDDRV/ProbeFolders.h"

namespace {

constexpr int kExports = 33;
// The sample without port access lacks the last 16 exports of the driver's order.
constexpr int kPartialExports = 17;

const std::string kAllBound(kExports, '1');
const std::string kNoneBound(kExports, '0');
const std::string kPartialBound =
    std::string(kPartialExports, '1') + std::string(kExports - kPartialExports, '0');

std::string Report(bool ready, const std::string& entries, const std::string& count,
                   const std::string& loaded, int loads) {
  return "ready=" + std::string(ready ? "1" : "0") + " entries=" + entries + " count=" + count +
         " loaded=" + loaded + " loads=" + std::to_string(loads);
}

std::string Field(const std::string& report, const std::string& name) {
  std::string key = " " + name + "=";
  std::size_t start = (" " + report).find(key);
  if (start == std::string::npos) return {};
  start += key.size() - 1;
  return report.substr(start, report.find(' ', start) - start);
}

using Lines = std::vector<std::string>;

TEST(CardDriver, FullDriverBesideProgramBindsEveryExportInOrder) {
  TProbeFolders folders;
  folders.Install(TDriver::Full, TPlace::Program);
  EXPECT_EQ(folders.Run({}, {"load"}),
            Lines{Report(true, kAllBound, "0", folders.DriverPath(TPlace::Program), 1)});
}

TEST(CardDriver, DriverLackingExportsBindsThoseItHasAndIsNotReady) {
  TProbeFolders folders;
  folders.Install(TDriver::Partial, TPlace::Program);
  EXPECT_EQ(folders.Run({}, {"load"}),
            Lines{Report(false, kPartialBound, "0", folders.DriverPath(TPlace::Program), 1)});
}

TEST(CardDriver, LoadAfterSuccessLoadsNothingAgain) {
  TProbeFolders folders;
  folders.Install(TDriver::Full, TPlace::Program);
  std::string ready = Report(true, kAllBound, "0", folders.DriverPath(TPlace::Program), 1);
  EXPECT_EQ(folders.Run({}, {"load", "load"}), (Lines{ready, ready}));
}

// Unlike a ready driver, one lacking exports is looked for again.
TEST(CardDriver, LoadAfterIncompleteLoadTriesAgain) {
  TProbeFolders folders;
  folders.Install(TDriver::Partial, TPlace::Program);
  std::string installed = folders.DriverPath(TPlace::Program);
  EXPECT_EQ(folders.Run({}, {"load", "load"}),
            (Lines{Report(false, kPartialBound, "0", installed, 1),
                   Report(false, kPartialBound, "0", installed, 2)}));
}

TEST(CardDriver, MissingDriverBindsNothingAndALaterLoadFindsIt) {
  TProbeFolders folders;
  std::string installed = folders.DriverPath(TPlace::Program);
  EXPECT_EQ(
      folders.Run({}, {"load", "copy", TProbeFolders::Sample(TDriver::Full), installed, "load"}),
      (Lines{Report(false, kNoneBound, "-", "-", 0), Report(true, kAllBound, "0", installed, 1)}));
}

TEST(CardDriver, GetNumCardsAnswersTheDriversCount) {
  struct TCase {
    std::optional<std::string> set;
    std::string answered;
  };
  const TCase cases[] = {{std::nullopt, "0"}, {"0", "0"}, {"-1", "-1"}, {"3", "3"}};
  TProbeFolders folders;
  folders.Install(TDriver::Full, TPlace::Program);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.set.value_or("unset"));
    Lines reports = folders.Run({c.set, std::nullopt}, {"load"});
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(Field(reports[0], "count"), c.answered);
  }
}

// Where the driver is found. "<system>" in LD_LIBRARY_PATH stands for the System folder;
// "." and empty entries would have the loader search the current folder, "lib" its subfolder.
TEST(CardDriver, SearchesProgramFolderThenSystemButNeverCurrentFolder) {
  struct TCase {
    const char* what;
    std::vector<std::pair<TDriver, TPlace>> installed;
    std::optional<std::string> libraryPath;
    std::optional<TPlace> loadedFrom;
  };
  const TCase cases[] = {
      {"program folder before the system's",
       {{TDriver::Full, TPlace::Program}, {TDriver::Partial, TPlace::System}},
       "<system>",
       TPlace::Program},
      {"system folder", {{TDriver::Full, TPlace::System}}, "<system>", TPlace::System},
      {"current folder, plain", {{TDriver::Full, TPlace::Current}}, std::nullopt, std::nullopt},
      {"current folder as .", {{TDriver::Full, TPlace::Current}}, ".", std::nullopt},
      {"current folder as empty entries", {{TDriver::Full, TPlace::Current}}, ":", std::nullopt},
      {"relative folder", {{TDriver::Full, TPlace::CurrentSub}}, "lib", std::nullopt},
      {"system folder after a relative one",
       {{TDriver::Partial, TPlace::Current}, {TDriver::Full, TPlace::System}},
       ".:<system>",
       TPlace::System},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TProbeFolders folders;
    for (auto [driver, place] : c.installed) folders.Install(driver, place);
    std::optional<std::string> libraryPath = c.libraryPath;
    if (libraryPath) {
      std::size_t marker = libraryPath->find("<system>");
      if (marker != std::string::npos) {
        libraryPath->replace(marker, 8, folders.Folder(TPlace::System));
      }
    }
    Lines reports = folders.Run({std::nullopt, libraryPath}, {"load"});
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(Field(reports[0], "loaded"),
              c.loadedFrom ? folders.DriverPath(*c.loadedFrom) : std::string("-"));
    EXPECT_EQ(Field(reports[0], "ready"), c.loadedFrom ? "1" : "0");
  }
}

}  // namespace
