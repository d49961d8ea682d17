// A settings program started with font answers kept by an earlier start: once its windows are
// on the screen it asks fontconfig again, and keeps fontconfig's answers in place of kept ones
// that no longer hold.

#include <vector>

#include "X11Env.h"
#include "graphics/Font.h"
#include "graphics/FontMatchCache.h"
#include "graphics/TextEngine.h"
#include "template/SettingsProgram.h"

namespace ui::test {
namespace {

class X11KeptFontsTest : public X11WmTest {};

TEST_F(X11KeptFontsTest, AnAnswerFontconfigNoLongerGivesIsReplacedOnceTheWindowsAreShown) {
  std::vector<FontRequest> requests{{TFont().Name()}};
  requests.insert(requests.end(), kSettingsProgramFonts.begin(), kSettingsProgramFonts.end());
  std::vector<FontMatch> answers;
  for (const FontRequest& r : requests) answers.push_back(MatchFont(r.name, r.bold, r.italic));
  const FontMatch dialogFont = answers.front();
  // The dialog font's answer as if the configuration had given another face before.
  answers.front() = MatchFont("Courier New", false, false);
  ASSERT_NE(answers.front().file, dialogFont.file);
  const auto cache = FontMatchCache::ForUser();
  ASSERT_TRUE(cache.has_value()) << "FONTCONFIG_FILE or FONTCONFIG_PATH is set";
  cache->Write(requests, answers);
  ASSERT_EQ(cache->Read(requests), answers) << "the kept answers do not hold for this start";

  ProgramProcess running(displayName_, std::string(BOARDAID_PROGRAM_DIR) + "/BoardAidFull.exe");
  EXPECT_TRUE(RunUntil(
      [&] { return cache->Read({requests.front()}) == std::vector<FontMatch>{dialogFont}; },
      10000))
      << "the kept answer was not replaced; errors: " << running.ErrorOutput();
  EXPECT_TRUE(running.Running()) << running.ErrorOutput();
}

}  // namespace
}  // namespace ui::test
