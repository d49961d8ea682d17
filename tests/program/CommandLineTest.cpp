// The command line of every program: --help and --version are answered, anything else is named
// on the error output and does not stop the program.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/CommandLine.h"

namespace ui::test {
namespace {

struct LineCase {
  const char* label;
  std::vector<const char*> argv;
  bool help;
  bool version;
  std::vector<std::string> unknown;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.label; }

class CommandLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLineTest, SortsTheArguments) {
  const LineCase& c = GetParam();
  TCommandLine line = ParseCommandLine(static_cast<int>(c.argv.size()), c.argv.data());
  EXPECT_EQ(line.help, c.help);
  EXPECT_EQ(line.version, c.version);
  EXPECT_EQ(line.unknown, c.unknown);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineTest,
    ::testing::Values(
        LineCase{"none", {"/usr/bin/boardaid-pick"}, false, false, {}},
        LineCase{"help", {"boardaid-pick", "--help"}, true, false, {}},
        LineCase{"short_help", {"boardaid-pick", "-h"}, true, false, {}},
        LineCase{"version", {"boardaid-pick", "--version"}, false, true, {}},
        LineCase{"unknown_kept_in_order", {"boardaid-pick", "--fast", "photo.jpg"}, false, false,
                 {"--fast", "photo.jpg"}},
        // Only exact words count: a prefix or a different case is not an option we know.
        LineCase{"near_misses", {"boardaid-pick", "--hel", "--VERSION", "-help"}, false, false,
                 {"--hel", "--VERSION", "-help"}},
        LineCase{"mixed", {"boardaid-pick", "-x", "--version"}, false, true, {"-x"}},
        LineCase{"no_argv", {}, false, false, {}}),
    [](const auto& param) { return std::string(param.param.label); });

TEST(CommandLineTextTest, UsageNamesTheCommandTheProgramWasStartedBy) {
  const char* argv[] = {"/usr/bin/boardaid-slim", "--help"};
  std::string usage = UsageText(ParseCommandLine(2, argv), "BoardAidSlim");
  EXPECT_EQ(usage.rfind("usage: boardaid-slim [--help] [--version]\n", 0), 0u) << usage;
  EXPECT_NE(usage.find("BoardAidSlim window"), std::string::npos) << usage;
}

TEST(CommandLineTextTest, UsageFallsBackToTheProgramClassWithoutArgv0) {
  std::string usage = UsageText(ParseCommandLine(0, nullptr), "BoardAidPick");
  EXPECT_EQ(usage.rfind("usage: BoardAidPick ", 0), 0u) << usage;
}

TEST(CommandLineTextTest, VersionCarriesTheProjectVersion) {
  EXPECT_EQ(VersionText("BoardAidFull"), "BoardAidFull (BoardAid) " BOARDAID_VERSION "\n");
}

TEST(CommandLineTextTest, EveryUnknownArgumentIsNamedOnItsOwnLine) {
  const char* argv[] = {"./BoardAidPick.exe", "--fast", "x"};
  EXPECT_EQ(UnknownArgumentsText(ParseCommandLine(3, argv)),
            "BoardAidPick.exe: unknown option '--fast' is ignored (--help lists the options)\n"
            "BoardAidPick.exe: unknown option 'x' is ignored (--help lists the options)\n");
  const char* clean[] = {"./BoardAidPick.exe"};
  EXPECT_EQ(UnknownArgumentsText(ParseCommandLine(1, clean)), "");
}

}  // namespace
}  // namespace ui::test
