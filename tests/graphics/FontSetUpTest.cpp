// fontconfig's set-up on a thread of its own, taken by the first text measured, or the answers
// an earlier start kept. The set-up runs once per process, so each case runs in a process of
// its own, with a cache folder of its own.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/Exceptions.h"
#include "graphics/Font.h"
#include "graphics/FontMatchCache.h"
#include "graphics/FontSetUp.h"
#include "graphics/TextEngine.h"
#include "support/TempFolder.h"

namespace ui {
namespace {

bool Has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// Points the user's cache folder at an empty folder of its own for the life of a case.
class OwnCacheFolder {
 public:
  OwnCacheFolder() {
    const char* before = std::getenv("XDG_CACHE_HOME");
    if (before != nullptr) before_ = before;
    setenv("XDG_CACHE_HOME", Path().c_str(), 1);
  }
  ~OwnCacheFolder() {
    if (before_) {
      setenv("XDG_CACHE_HOME", before_->c_str(), 1);
    } else {
      unsetenv("XDG_CACHE_HOME");
    }
  }
  const std::filesystem::path& Path() const { return folder_.Path(); }

 private:
  test::TTempFolder folder_{"font-set-up"};
  std::optional<std::string> before_;
};

// Each style asked for during the set-up comes back as its own face, not another's.
TEST(FontSetUpDeathTest, EachStyleAskedAheadIsItsOwnFace) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  OwnCacheFolder cache;
  EXPECT_EXIT(
      {
        StartFontSetUp({{"Verdana", true, false}, {"Verdana", false, true}, {"Verdana"}});
        const FontMatch bold = MatchFont("Verdana", true, false);
        const FontMatch italic = MatchFont("Verdana", false, true);
        const FontMatch regular = MatchFont("Verdana", false, false);
        std::fprintf(stderr, "bold=%s italic=%s regular=%s\n", bold.file.c_str(),
                     italic.file.c_str(), regular.file.c_str());
        const bool right = Has(bold.file, "Bold") && !Has(bold.file, "Oblique") &&
                           Has(italic.file, "Oblique") && !Has(italic.file, "Bold") &&
                           !Has(regular.file, "Bold") && !Has(regular.file, "Oblique") &&
                           !bold.embolden && !italic.oblique;
        std::_Exit(right ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "bold=");
}

// With a configuration that knows no fonts, the set-up's failed look-up reaches the thread
// that measures, with the name it was asked for, and so does one the set-up was not asked.
TEST(FontSetUpDeathTest, AFontTheSetUpCouldNotFindFailsWhereItIsMeasured) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto config = std::filesystem::temp_directory_path() / "font-set-up-no-fonts.conf";
  std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
  EXPECT_EXIT(
      {
        setenv("FONTCONFIG_FILE", config.c_str(), 1);
        StartFontSetUp({{"Verdana"}});
        for (const char* name : {"Verdana", "Tahoma"}) {
          TFont font;
          font.SetName(name);
          try {
            LayOutText(font, "text");
            std::_Exit(1);
          } catch (const EFontError& e) {
            std::fprintf(stderr, "%s\n", e.what());
          }
        }
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0),
      "no installed font for 'Verdana'.*\n.*no installed font for 'Tahoma'");
  std::filesystem::remove(config);
}

// A program that ends while the set-up is still looking fonts up waits for it and ends
// cleanly: nothing the set-up's thread uses is gone before it.
TEST(FontSetUpDeathTest, AProgramEndingDuringTheSetUpEndsCleanly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  OwnCacheFolder folder;
  EXPECT_EXIT(
      {
        StartFontSetUp({{"Verdana"}, {"Tahoma"}, {"Tahoma", true, false}, {"Arial"},
                        {"Arial", true, true}, {"Courier New"}, {"Times New Roman"}});
        MatchFont("Verdana", false, false);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

// A start with nothing kept asks fontconfig and keeps its answers. A start with answers kept
// takes them without asking; its check, once its windows are shown, puts fontconfig's answers
// in their place for the next start. No text is measured here outside the children: the
// process's own answers would be taken instead of the set-up's.
TEST(FontSetUpDeathTest, KeptAnswersAreTakenAndCheckedForTheNextStart) {
  // Forked, not started again, so that the children share this process's cache folder; this
  // process runs no thread of its own to fork with.
  GTEST_FLAG_SET(death_test_style, "fast");
  OwnCacheFolder folder;
  const auto cache = FontMatchCache::ForUser();
  ASSERT_TRUE(cache.has_value()) << "FONTCONFIG_FILE or FONTCONFIG_PATH is set";

  EXPECT_EXIT(
      {
        StartFontSetUp({{"Verdana"}});
        MatchFont("Verdana", false, false);
        std::exit(0);  // waits for the set-up thread
      },
      ::testing::ExitedWithCode(0), "");
  const auto found = cache->Read({{"Verdana"}});
  ASSERT_TRUE(found.has_value()) << "the first start kept nothing";
  EXPECT_TRUE(Has(found->front().file, "DejaVuSans")) << found->front().file;

  FontMatch planted;
  planted.file = (folder.Path() / "planted.ttf").string();
  std::ofstream(planted.file) << "a file in the way";
  cache->Write({{"Verdana"}}, {planted});
  EXPECT_EXIT(
      {
        StartFontSetUp({{"Verdana"}});
        const FontMatch taken = MatchFont("Verdana", false, false);
        std::fprintf(stderr, "taken=%s\n", taken.file.c_str());
        CheckFontSetUp();
        std::exit(taken == planted ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "taken=.*planted.ttf");
  EXPECT_EQ(cache->Read({{"Verdana"}}), found) << "after the check";
}

}  // namespace
}  // namespace ui
