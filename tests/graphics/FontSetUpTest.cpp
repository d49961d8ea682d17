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
#include <functional>
#include <iterator>

#include <sys/stat.h>
#include <unistd.h>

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

  // A face fontconfig does not know of, where no file of its own is.
  FontMatch planted = found->front();
  planted.file = (folder.Path() / "planted.ttf").string();
  std::filesystem::copy_file(found->front().file, planted.file);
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

// A program that starts with text: the kept answers are those of this cache folder. Ends with
// 0 when the text has ink and its face is the one fontconfig gives.
[[noreturn]] void StartWithText(const FontMatch& fontconfigs) {
  alarm(30);  // a start that would wait for ever fails instead of holding up the run
  StartFontSetUp({{"Verdana"}});
  TFont font;
  font.SetName("Verdana");
  const TextLayout layout = LayOutText(font, "Setup");
  int ink = 0;
  for (const PlacedGlyph& glyph : layout.glyphs) {
    if (glyph.image == nullptr) continue;
    for (uint8_t coverage : glyph.image->coverage) ink += coverage > 0 ? 1 : 0;
  }
  const FontMatch taken = MatchFont("Verdana", false, false);
  std::fprintf(stderr, "ink=%d taken=%s\n", ink, taken.file.c_str());
  std::exit(ink > 0 && taken == fontconfigs ? 0 : 1);  // waits for the set-up thread
}

struct DamagedCache {
  const char* what;
  // Puts the damage at file; good is fontconfig's answer, kept is a well-formed file of it.
  std::function<void(const std::filesystem::path& file, const FontMatch& good,
                     const std::string& kept)> make;
  // Afterwards: fontconfig's answer is in the file; the file is left as it is (nothing can be
  // written in its place); or the kept answer was taken, as FreeType draws with it.
  enum Then { kMended, kLeftAlone, kTaken } then;
};

// Whatever the file of kept answers holds, a program starts with the right text, and the file
// holds fontconfig's answers afterwards wherever a file can be written.
TEST(FontSetUpDeathTest, ADamagedCacheNeverStopsAStart) {
  GTEST_FLAG_SET(death_test_style, "fast");
  namespace fs = std::filesystem;
  OwnCacheFolder folder;
  const auto cache = FontMatchCache::ForUser();
  ASSERT_TRUE(cache.has_value()) << "FONTCONFIG_FILE or FONTCONFIG_PATH is set";
  EXPECT_EXIT(
      {
        StartFontSetUp({{"Verdana"}});
        MatchFont("Verdana", false, false);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  const auto found = cache->Read({{"Verdana"}});
  ASSERT_TRUE(found.has_value()) << "the first start kept nothing";
  const FontMatch good = found->front();
  std::string kept;
  {
    std::ifstream in(cache->File(), std::ios::binary);
    kept.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_FALSE(kept.empty());
  const fs::path side = folder.Path() / "side";
  fs::create_directories(side);
  auto keep = [&](const FontMatch& answer) { cache->Write({{"Verdana"}}, {answer}); };
  // A copy of the face without its last 1/part.
  auto Cut = [&](const FontMatch& g, int part) {
    FontMatch cut = g;
    cut.file = (side / ("cut" + std::to_string(part) + ".ttf")).string();
    fs::copy_file(g.file, cut.file, fs::copy_options::overwrite_existing);
    const auto size = fs::file_size(g.file);
    fs::resize_file(cut.file, size - size / static_cast<unsigned>(part));
    return cut;
  };

  const DamagedCache cases[] = {
      {"a face index the file does not have",
       [&](auto&, const FontMatch& g, auto&) {
         FontMatch wrong = g;
         wrong.index = 1;
         keep(wrong);
       },
       DamagedCache::kMended},
      {"a file that is no font",
       [&](auto&, const FontMatch& g, auto&) {
         FontMatch wrong = g;
         wrong.file = (side / "hostname").string();
         std::ofstream(wrong.file) << "a-machine\n";
         keep(wrong);
       },
       DamagedCache::kMended},
      {"a font file cut to half", [&](auto&, const FontMatch& g, auto&) { keep(Cut(g, 2)); },
       DamagedCache::kMended},
      // Its tables of glyph names and of the hinting program go; text draws without them.
      {"a font file missing its last tenth",
       [&](auto&, const FontMatch& g, auto&) { keep(Cut(g, 10)); },
       DamagedCache::kTaken},
      {"a FIFO", [](const fs::path& f, auto&, auto&) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); },
       DamagedCache::kMended},
      {"random bytes",
       [](const fs::path& f, auto&, auto&) {
         std::ofstream out(f, std::ios::binary);
         uint32_t x = 12345;
         for (int i = 0; i < 4096; ++i) out.put(static_cast<char>((x = x * 1103515245 + 12345) >> 24));
       },
       DamagedCache::kMended},
      {"the file cut short, in the middle of the font's path",
       [](const fs::path& f, const FontMatch& g, const std::string& k) {
         std::ofstream(f, std::ios::binary) << k.substr(0, k.find(g.file) + g.file.size() / 2);
       },
       DamagedCache::kMended},
      {"huge numbers",
       [](const fs::path& f, const FontMatch& g, const std::string& k) {
         const std::string index = "\t" + std::to_string(g.index) + "\t";
         std::string text = k;
         text.replace(text.find(index, text.find(g.file)), index.size(), "\t99999999999999999999\t");
         std::ofstream(f, std::ios::binary) << text;
       },
       DamagedCache::kMended},
      {"a folder", [](const fs::path& f, auto&, auto&) { fs::create_directory(f); },
       DamagedCache::kLeftAlone},
      {"a link to a well-formed file",
       [&](const fs::path& f, auto&, const std::string& k) {
         std::ofstream(side / "linked", std::ios::binary) << k;
         fs::create_symlink(side / "linked", f);
       },
       DamagedCache::kMended},
  };
  for (const DamagedCache& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(cache->File());
    c.make(cache->File(), good, kept);
    const auto planted = cache->Read({{"Verdana"}});
    const bool taken = c.then == DamagedCache::kTaken;
    ASSERT_TRUE(!taken || planted.has_value());
    EXPECT_EXIT(StartWithText(taken ? planted->front() : good), ::testing::ExitedWithCode(0),
                "ink=");
    EXPECT_EQ(cache->Read({{"Verdana"}}) == found, c.then == DamagedCache::kMended);
  }
}

}  // namespace
}  // namespace ui
