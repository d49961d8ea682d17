// fontconfig's answers kept between starts: taken back only while they can still be right.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/FontMatchCache.h"
#include "support/TempFolder.h"

namespace ui {
namespace {

namespace fs = std::filesystem;

FontMatch Face(const std::string& file) {
  FontMatch match;
  match.file = file;
  return match;
}

// A folder of its own for each case, with two stand-in font files in it.
class FontMatchCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    regular_ = MakeFile("Regular.ttf");
    bold_ = MakeFile("Bold.ttf");
  }
  std::string MakeFile(const std::string& name) const {
    std::ofstream(folder_ / name) << "not really a face";
    return (folder_ / name).string();
  }
  FontMatchCache Cache(const std::string& stamp) const {
    return FontMatchCache(folder_ / "cache" / "font-matches", stamp);
  }
  void Overwrite(const std::string& text) const {
    std::ofstream(folder_ / "cache" / "font-matches", std::ios::trunc) << text;
  }

  ui::test::TTempFolder temp_{"font-match-cache"};
  const fs::path& folder_ = temp_.Path();
  std::string regular_;
  std::string bold_;
};

TEST_F(FontMatchCacheTest, AnswersComeBackUnderTheStampTheyWereWrittenUnder) {
  const std::vector<FontRequest> requests{{"Tahoma"}, {"Tahoma", true, false}};
  const std::vector<FontMatch> answers{{regular_, 0, {"DejaVu Sans", "DejaVu Sans Condensed"}},
                                       {bold_, 2, {"DejaVu Sans"}, true, false}};
  Cache("a").Write(requests, answers);

  EXPECT_EQ(Cache("a").Read(requests), answers);
  EXPECT_EQ(Cache("a").Read({requests[1]}), std::vector<FontMatch>{answers[1]});
  EXPECT_EQ(Cache("b").Read(requests), std::nullopt) << "another font configuration";
  EXPECT_EQ(Cache("a").Read({{"Tahoma", false, true}}), std::nullopt) << "a style not asked";
  EXPECT_EQ(Cache("a").Read({{"Verdana"}}), std::nullopt) << "a name not asked";
}

// The three programs ask for different fonts and share the file.
TEST_F(FontMatchCacheTest, AnswersToOtherRequestsStayBesideNewOnes) {
  Cache("a").Write({{"Tahoma"}}, {Face(regular_)});
  Cache("a").Write({{"Verdana"}, {"Tahoma"}}, {Face(bold_), Face(bold_)});
  EXPECT_EQ(Cache("a").Read({{"Tahoma"}, {"Verdana"}}),
            (std::vector<FontMatch>{Face(bold_), Face(bold_)}));
  // Under a new stamp the old answers are dropped.
  Cache("b").Write({{"Verdana"}}, {Face(regular_)});
  EXPECT_EQ(Cache("b").Read({{"Tahoma"}}), std::nullopt);
  EXPECT_EQ(Cache("b").Read({{"Verdana"}}), std::vector<FontMatch>{Face(regular_)});
}

TEST_F(FontMatchCacheTest, AnAnswerWhoseFontFileIsGoneIsNotTaken) {
  Cache("a").Write({{"Tahoma"}, {"Verdana"}}, {Face(regular_), Face(bold_)});
  fs::remove(bold_);
  EXPECT_EQ(Cache("a").Read({{"Tahoma"}}), std::vector<FontMatch>{Face(regular_)});
  EXPECT_EQ(Cache("a").Read({{"Tahoma"}, {"Verdana"}}), std::nullopt);
}

// An answer found for a name under another stand-in family (a program of another version)
// is not taken for this one.
TEST_F(FontMatchCacheTest, AnAnswerForAnotherStandInIsNotTaken) {
  Cache("a").Write({{"Tahoma"}}, {Face(regular_)});
  Overwrite("boardaid font matches 1\nstamp\ta\nTahoma\t0\t0\tLiberation Sans\t" + regular_ +
            "\t0\t0\t0\tLiberation Sans\n");
  EXPECT_EQ(Cache("a").Read({{"Tahoma"}}), std::nullopt);
}

TEST_F(FontMatchCacheTest, ADamagedFileIsNotTakenAndIsReplaced) {
  const std::string good = "Tahoma\t0\t0\tDejaVu Sans Condensed\t" + regular_ + "\t0\t0\t0\tX\n";
  const std::string head = "boardaid font matches 1\nstamp\ta\n";
  const std::vector<std::pair<const char*, std::string>> damaged{
      {"empty", ""},
      {"another header", "boardaid font matches 2\nstamp\ta\n" + good},
      {"no stamp", "boardaid font matches 1\n" + good},
      {"a field short", head + "Tahoma\t0\t0\tDejaVu Sans Condensed\t" + regular_ + "\t0\t0\n"},
      {"a flag not 0 or 1", head + "Tahoma\t2\t0\tDejaVu Sans Condensed\t" + regular_ +
                                "\t0\t0\t0\tX\n"},
      {"a face index not a number", head + "Tahoma\t0\t0\tDejaVu Sans Condensed\t" + regular_ +
                                        "\t1x\t0\t0\tX\n"},
      {"a negative face index", head + "Tahoma\t0\t0\tDejaVu Sans Condensed\t" + regular_ +
                                    "\t-1\t0\t0\tX\n"},
      {"no file", head + "Tahoma\t0\t0\tDejaVu Sans Condensed\t\t0\t0\t0\tX\n"},
      {"a good line, then a bad one", head + good + "junk\n"},
      {"too large", head + good + std::string(70 * 1024, 'x')},
  };
  fs::create_directories(folder_ / "cache");
  Overwrite(head + good);
  ASSERT_NE(Cache("a").Read({{"Tahoma"}}), std::nullopt) << "the well-formed file";
  for (const auto& [what, text] : damaged) {
    Overwrite(text);
    EXPECT_EQ(Cache("a").Read({{"Tahoma"}}), std::nullopt) << what;
    Cache("a").Write({{"Tahoma"}}, {Face(bold_)});
    EXPECT_EQ(Cache("a").Read({{"Tahoma"}}), std::vector<FontMatch>{Face(bold_)}) << what;
  }
}

// A name that would break the file's lines is not kept; the file stays as it was.
TEST_F(FontMatchCacheTest, ANameWithATabIsNotKept) {
  Cache("a").Write({{"Tahoma"}}, {Face(regular_)});
  Cache("a").Write({{"Odd\tName"}}, {Face(bold_)});
  EXPECT_EQ(Cache("a").Read({{"Tahoma"}}), std::vector<FontMatch>{Face(regular_)});
  EXPECT_EQ(Cache("a").Read({{"Odd\tName"}}), std::nullopt);
}

TEST_F(FontMatchCacheTest, AFolderThatCannotBeMadeLeavesNoFileAndNoError) {
  std::ofstream(folder_ / "cache") << "a file where the folder would be";
  Cache("a").Write({{"Tahoma"}}, {Face(regular_)});
  EXPECT_EQ(Cache("a").Read({{"Tahoma"}}), std::nullopt);
}

// Sets environment variables for one case and puts them back after it.
class Environment {
 public:
  void Set(const char* name, const std::string& value) {
    Remember(name);
    setenv(name, value.c_str(), 1);
  }
  void Unset(const char* name) {
    Remember(name);
    unsetenv(name);
  }
  ~Environment() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

 private:
  void Remember(const char* name) {
    const char* value = std::getenv(name);
    saved_.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(FontMatchCacheTest, TheStampFollowsTheUsersFontConfigurationAndFonts) {
  Environment environment;
  environment.Set("XDG_CONFIG_HOME", (folder_ / "config").string());
  environment.Set("XDG_DATA_HOME", (folder_ / "data").string());
  environment.Set("XDG_CACHE_HOME", (folder_ / "cache").string());
  const std::string untouched = FontConfigurationStamp();
  EXPECT_EQ(FontConfigurationStamp(), untouched);

  fs::create_directories(folder_ / "config" / "fontconfig");
  std::ofstream(folder_ / "config" / "fontconfig" / "fonts.conf") << "<fontconfig/>\n";
  const std::string configured = FontConfigurationStamp();
  EXPECT_NE(configured, untouched) << "a configuration of the user's own";

  fs::create_directories(folder_ / "data" / "fonts");
  EXPECT_NE(FontConfigurationStamp(), configured) << "a font folder of the user's own";
}

TEST_F(FontMatchCacheTest, TheUsersFileIsInTheCacheFolderUnlessFontconfigIsPointedElsewhere) {
  Environment environment;
  environment.Set("XDG_CACHE_HOME", (folder_ / "cache").string());
  for (const char* variable : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"}) {
    environment.Unset(variable);
  }
  auto cache = FontMatchCache::ForUser();
  ASSERT_TRUE(cache.has_value());
  EXPECT_EQ(cache->File(), folder_ / "cache" / "boardaid" / "font-matches");

  for (const char* variable : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"}) {
    environment.Set(variable, (folder_ / "elsewhere.conf").string());
    EXPECT_FALSE(FontMatchCache::ForUser().has_value()) << variable;
    environment.Unset(variable);
  }
  environment.Set("HOME", "relative/home");
  environment.Unset("XDG_CACHE_HOME");
  EXPECT_FALSE(FontMatchCache::ForUser().has_value()) << "no usable home folder";
}

}  // namespace
}  // namespace ui
