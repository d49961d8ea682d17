// Counting the installed cards through the real sample driver library. The binding looks for
// CARDDRV.dll beside the program and keeps what it loaded for the life of the process, so each
// case copies the probe program (probe/SupporterProbe.cpp) into a fresh folder, puts the
// driver beside it or not, and runs it with the card count in its environment.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/ShellCommand.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using ui::test::AppendQuoted;

namespace {

enum class TDriver { None, Full, Partial };

class ProbeFolder {
 public:
  explicit ProbeFolder(TDriver driver) {
    fs::create_directories(root_ / "bin");
    fs::create_directories(root_ / "work");
    // A copy, not a link: the probe's own folder is where the binding looks.
    fs::copy_file(SUPPORTER_PROBE, root_ / "bin" / "supporter_probe");
    if (driver == TDriver::Full) fs::copy_file(SAMPLE_CARDDRV, root_ / "bin" / "CARDDRV.dll");
    if (driver == TDriver::Partial) {
      fs::copy_file(SAMPLE_CARDDRV_PARTIAL, root_ / "bin" / "CARDDRV.dll");
    }
  }

  // Runs the probe from a folder of its own, with nothing inherited that could lead the
  // binding elsewhere; returns its report as key and value.
  std::map<std::string, std::string> Run(const std::optional<std::string>& count,
                                         const std::vector<std::string>& args) const {
    std::string command;
    AppendQuoted(command, "cd ", (root_ / "work").string());
    command += " && env -u LD_LIBRARY_PATH -u SAMPLE_CARDDRV_COUNT";
    if (count) AppendQuoted(command, " SAMPLE_CARDDRV_COUNT=", *count);
    AppendQuoted(command, " ", (root_ / "bin" / "supporter_probe").string());
    for (const std::string& arg : args) AppendQuoted(command, " ", arg);
    std::map<std::string, std::string> report;
    for (const std::string& line : ui::test::RunCommandLines(command)) {
      const size_t equals = line.find('=');
      if (equals != std::string::npos) report[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return report;
  }

 private:
  ui::test::TTempFolder temp_{"supporter"};
  const fs::path& root_ = temp_.Path();
};

struct CountCase {
  const char* label;
  TDriver driver;
  std::optional<std::string> count;
  std::vector<std::string> args;
  // Expected report.
  std::string header;
  std::string memo;
  std::string asked;
  std::string driverState;
  std::string list = "TRV-8D Cards installed";
  std::string file = "Display TRV-8D Cards Installed|E&xit";
};

class CardCountTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(CardCountTest, HeaderAndCardListFollowTheCount) {
  const CountCase& c = GetParam();
  ProbeFolder folder(c.driver);
  std::map<std::string, std::string> report = folder.Run(c.count, c.args);
  EXPECT_EQ(report["header"], c.header);
  EXPECT_EQ(report["memo"], c.memo);
  EXPECT_EQ(report["asked"], c.asked);
  EXPECT_EQ(report["driver"], c.driverState);
  EXPECT_EQ(report["list"], c.list);
  EXPECT_EQ(report["file"], c.file);
}

// The card list and the indexes asked when the driver's count is held to the first `listed`
// cards (the probe answers "extra" for each), with the note a count above them adds.
std::string ExtraCards(int listed, const std::string& note = {}) {
  std::string memo;
  for (int i = 0; i < listed; ++i) memo += i > 0 ? "|extra" : "extra";
  return note.empty() ? memo : memo + "|" + note;
}
std::string IndexesUpTo(int listed) {
  std::string asked;
  for (int i = 0; i < listed; ++i) {
    if (i > 0) asked += ',';
    asked += std::to_string(i);
  }
  return asked;
}

const char* const kNoCard = "No TRV-8D Series Card Found";
const char* const kFound = "TRV-8D Series Settings Program";

INSTANTIATE_TEST_SUITE_P(
    Counts, CardCountTest,
    ::testing::Values(
        CountCase{"NoCards", TDriver::Full, "0", {"A"}, kNoCard, "No Card Found", "", "loaded"},
        CountCase{"NegativeCount", TDriver::Full, "-1", {"A"}, kNoCard, "No Card Found", "",
                  "loaded"},
        CountCase{"EveryTextEmpty", TDriver::Full, "3", {"", "", ""}, kNoCard,
                  "No Card Found", "0,1,2", "loaded"},
        CountCase{"OneTextEmpty", TDriver::Full, "3", {"A", "", "C"}, kFound, "A|C", "0,1,2",
                  "loaded"},
        CountCase{"NoSeriesFound", TDriver::Full, "2", {"--no-series", "A", "B"},
                  "TRV-8D Settings Program", "A|B", "0,1", "loaded"},
        CountCase{"NoSeriesNoCard", TDriver::Full, "0", {"--no-series"}, "No TRV-8D Found",
                  "No Card Found", "", "loaded"},
        CountCase{"CardNameB", TDriver::Full, "1", {"--name-b", "A"},
                  "TRV-8D-S Series Settings Program", "A", "0", "loaded",
                  "TRV-8D-S Cards installed", "Display TRV-8D-S Cards Installed|E&xit"},
        CountCase{"CardNameBNoCard", TDriver::Full, "0", {"--name-b"},
                  "No TRV-8D-S Series Card Found", "No Card Found", "", "loaded",
                  "TRV-8D-S Cards installed", "Display TRV-8D-S Cards Installed|E&xit"},
        // A driver without its port access exports still counts the cards.
        CountCase{"PartialDriver", TDriver::Partial, "2", {"A", "B"}, kFound, "A|B", "0,1",
                  "loaded"},
        // The count is the driver's word: a wrong one lists no more cards than a machine holds.
        CountCase{"AtTheLimit", TDriver::Full, "64", {}, kFound, ExtraCards(64),
                  IndexesUpTo(64), "loaded"},
        CountCase{"OverTheLimit", TDriver::Full, "65", {}, kFound,
                  ExtraCards(64, "The driver reports 65 cards; the first 64 are listed."),
                  IndexesUpTo(64), "loaded"},
        CountCase{"HugeCount", TDriver::Full, "2147483647", {}, kFound,
                  ExtraCards(64, "The driver reports 2147483647 cards; the first 64 are listed."),
                  IndexesUpTo(64), "loaded"},
        // No library: nothing to ask, so no card.
        CountCase{"NoDriver", TDriver::None, "3", {"A", "B", "C"}, kNoCard, "No Card Found",
                  "", "none"},
        // No card-string handler: the library is never touched and nothing is listed.
        CountCase{"NoHandler", TDriver::Full, "3", {"--no-handler"}, kFound, "-", "", "none",
                  "-", "E&xit"}),
    [](const auto& param) { return std::string(param.param.label); });

}  // namespace
