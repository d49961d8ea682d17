// fontconfig's set-up on a thread of its own, taken by the first text measured. The set-up runs
// once per process, so each case runs in a process of its own.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/Exceptions.h"
#include "graphics/Font.h"
#include "graphics/FontSetUp.h"
#include "graphics/TextEngine.h"

namespace ui {
namespace {

bool Has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// Each style asked for during the set-up comes back as its own face, not another's.
TEST(FontSetUpDeathTest, EachStyleAskedAheadIsItsOwnFace) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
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

}  // namespace
}  // namespace ui
