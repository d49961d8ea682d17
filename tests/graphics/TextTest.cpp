/*
 * Checks text from font names to pixels: which installed face a family name leads to, how large
 * text measures, what is drawn, and how bytes become code points. Most drawing tests measure a
 * string with TextExtent, draw it on a white Page and compare the pixels with the measured cell,
 * so measuring and drawing are held to the same size. The tests use the real fonts found through
 * fontconfig, so sizes are compared loosely, while cell edges and clipping are compared exactly.
 * The last test needs a process without fonts and runs its body in a child.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/Exceptions.h"
#include "graphics/Canvas.h"
#include "graphics/FontSubstitutes.h"
#include "graphics/TextEngine.h"
#include "graphics/Utf8.h"

namespace ui {
namespace {

// A white bitmap with a canvas whose font is black and whose brush is clear.
struct Page {
  // The bitmap must be declared before the canvas, since members are initialised in that order and
  // the reference is taken from the bitmap. A copied Page would still draw on the first one's
  // bitmap.
  TBitmap bitmap;
  TCanvas& canvas;
  Page(int width, int height) : canvas(bitmap.Canvas()) {
    bitmap.SetSize(width, height);
    canvas.Font.SetColor(clBlack);
    canvas.Brush.Style = bsClear;
  }
};

// With black text on white, this counts a pixel once the blend is past the middle: a grey of 127
// is dark, one of 128 is not.
bool Dark(uint32_t pixel) {
  return GetRValue(pixel) < 128 && GetGValue(pixel) < 128 && GetBValue(pixel) < 128;
}

// Each Windows family the forms and rich text may name, and the free family of matching
// metrics that stands in for it; other names go to fontconfig as they are.
struct Substitution {
  const char* asked;
  const char* family;
};

// A match can carry several family names, and one exact, case-sensitive hit is enough.
bool Names(const FontMatch& match, const std::string& family) {
  return std::find(match.families.begin(), match.families.end(), family) != match.families.end();
}

class FaceNames : public ::testing::TestWithParam<Substitution> {};

TEST_P(FaceNames, ResolveToTheirStandIn) {
  EXPECT_EQ(SubstituteFamily(GetParam().asked), GetParam().family);
  const FontMatch match = MatchFont(GetParam().asked, false, false);
  EXPECT_TRUE(std::filesystem::exists(match.file)) << match.file;
  EXPECT_TRUE(Names(match, GetParam().family)) << match.file;
}

// The lower-case row shows that case does not matter in the lookup, and the last row that a name
// without a substitute comes back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Text, FaceNames,
    ::testing::Values(Substitution{"MS Sans Serif", "Liberation Sans"},
                      Substitution{"ms sans serif", "Liberation Sans"},
                      Substitution{"Microsoft Sans Serif", "Liberation Sans"},
                      Substitution{"MS Shell Dlg", "Liberation Sans"},
                      Substitution{"Arial", "Liberation Sans"},
                      Substitution{"Tahoma", "DejaVu Sans Condensed"},
                      Substitution{"MS Shell Dlg 2", "DejaVu Sans Condensed"},
                      Substitution{"Verdana", "DejaVu Sans"},
                      Substitution{"Times New Roman", "Liberation Serif"},
                      Substitution{"MS Serif", "Liberation Serif"},
                      Substitution{"Courier New", "Liberation Mono"},
                      Substitution{"Courier", "Liberation Mono"},
                      Substitution{"DejaVu Serif", "DejaVu Serif"}),
    [](const auto& test) {
      // Test names may hold only letters, digits and underscores, so "MS Shell Dlg 2" becomes
      // MS_Shell_Dlg_2. The suffix keeps the two spellings of MS Sans Serif apart even where case
      // is ignored.
      std::string name;
      for (char c : std::string(test.param.asked)) name += std::isalnum(c) ? c : '_';
      return name + (std::islower(test.param.asked[0]) ? "_lower" : "");
    });

TEST(Text, EveryWindowsFamilyHasAStandInOfAnotherName) {
  for (const FontSubstitute& s : FontSubstitutes()) {
    SCOPED_TRACE(s.windowsFamily);
    EXPECT_STRNE(s.windowsFamily, s.freeFamily);
    EXPECT_TRUE(Names(MatchFont(s.windowsFamily, false, false), s.freeFamily));
  }
}

// The class library's own measure of the 8-point dialog font: 13 pixels per line and 6 pixels
// for the average width of the 52 letters at height -11. Forms were laid out for it.
TEST(Text, TheDialogFontKeepsTheDialogMetricsWithinAPixel) {
  TFont font;
  font.SetName("MS Sans Serif");
  font.SetHeight(-11);
  const TextLayout letters =
      LayOutText(font, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  EXPECT_NEAR(letters.width / 52.0, 6.0, 1.0);
  EXPECT_NEAR(letters.ascent + letters.descent, 13, 1);
}

TEST(Text, BoldAndItalicAskForThoseFaces) {
  const FontMatch regular = MatchFont("Verdana", false, false);
  const FontMatch bold = MatchFont("Verdana", true, false);
  const FontMatch italic = MatchFont("Verdana", false, true);
  // A family may have a bold face in a file of its own or have it made from the regular one;
  // either the file or the flag must tell them apart. The same goes for italic below.
  EXPECT_TRUE(bold.file != regular.file || bold.embolden);
  EXPECT_TRUE(italic.file != regular.file || italic.oblique);
}

TEST(Text, ExtentGrowsWithTheText) {
  Page page(10, 10);
  const char* texts[] = {"H", "He", "Hel", "Hell", "Hello", "Hello, world"};
  TSize previous{0, 0};
  for (const char* text : texts) {
    const TSize extent = page.canvas.TextExtent(text);
    EXPECT_GT(extent.cx, previous.cx) << text;
    EXPECT_GT(extent.cy, 0) << text;
    // The first text has no predecessor, which the zero height marks.
    if (previous.cy != 0) {
      EXPECT_EQ(extent.cy, previous.cy) << "one line is one height";
    }
    previous = extent;
  }
  EXPECT_EQ(page.canvas.TextWidth(""), 0);
}

TEST(Text, BoldIsAtLeastAsWideAndBiggerIsBigger) {
  Page page(10, 10);
  const char* text = "Bold and regular";
  const TSize regular = page.canvas.TextExtent(text);
  page.canvas.Font.SetStyle({fsBold});
  EXPECT_GE(page.canvas.TextWidth(text), regular.cx);
  // Bold is taken off again so that the height is the only difference from the regular
  // measurement.
  page.canvas.Font.SetStyle({});
  page.canvas.Font.SetHeight(-22);
  const TSize big = page.canvas.TextExtent(text);
  // Multiplying before dividing matters in whole numbers: 81 * 3 / 2 is 121, while 3 / 2 on its
  // own would be 1.
  EXPECT_GT(big.cx, regular.cx * 3 / 2);
  EXPECT_GT(big.cy, regular.cy * 3 / 2);
}

// A positive height asks for the whole line, ascent and descent together, unlike the negative
// heights used elsewhere here. One pixel is allowed for rounding.
TEST(Text, PositiveHeightIsTheCellHeight) {
  Page page(10, 10);
  for (int height : {12, 16, 25, 40}) {
    page.canvas.Font.SetHeight(height);
    EXPECT_NEAR(page.canvas.TextHeight("Xg"), height, 1) << height;
  }
}

// Dark pixels appear, all inside the measured cell; nothing else changes.
struct DrawCase {
  const char* name;
  TFontStyles style;
  const char* text;
};

class TextDrawing : public ::testing::TestWithParam<DrawCase> {};

TEST_P(TextDrawing, StaysInsideTheMeasuredBox) {
  Page page(160, 40);
  page.canvas.Font.SetStyle(GetParam().style);
  const TSize extent = page.canvas.TextExtent(GetParam().text);
  // Set in from the corner so that ink straying to the left or above lands on the bitmap and is
  // noticed.
  const TRect cell = Bounds(7, 9, extent.cx, extent.cy);
  page.canvas.TextOut(cell.Left, cell.Top, GetParam().text);
  int dark = 0;
  for (int y = 0; y < page.bitmap.Height(); ++y) {
    for (int x = 0; x < page.bitmap.Width(); ++x) {
      const uint32_t pixel = page.bitmap.Pixel(x, y);
      if (!cell.Contains({x, y})) {
        EXPECT_EQ(pixel, 0xFFFFFFu) << "outside the cell at " << x << "," << y;
      } else if (Dark(pixel)) {
        ++dark;
      }
    }
  }
  // Without this, a call that drew nothing would pass.
  EXPECT_GT(dark, 10);
}

// The accented text is UTF-8 for two non-ASCII letters. Its literal is split before the final e,
// which would otherwise be read as another hex digit of the escape.
INSTANTIATE_TEST_SUITE_P(
    Text, TextDrawing,
    ::testing::Values(DrawCase{"Plain", {}, "Hello, world"},
                      DrawCase{"Bold", {fsBold}, "Hello, world"},
                      DrawCase{"Underlined", {fsUnderline}, "Hello, world"},
                      DrawCase{"StruckOut", {fsStrikeOut}, "Hello, world"},
                      DrawCase{"Accented", {}, "Gr\xC3\xBC\xC3\x9F" "e"},
                      DrawCase{"Descenders", {}, "quag, jumpy"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Text, GlyphsAreBlendedInTheFontColour) {
  Page page(80, 30);
  page.canvas.Font.SetColor(clRed);
  page.canvas.Font.SetHeight(-20);
  page.canvas.TextOut(2, 2, "HHH");
  int full = 0;
  int partial = 0;
  for (int y = 0; y < page.bitmap.Height(); ++y) {
    for (int x = 0; x < page.bitmap.Width(); ++x) {
      const uint32_t pixel = page.bitmap.Pixel(x, y);
      // Red and white both have full red, so blending them can only lower green and blue, and
      // those two by the same amount.
      EXPECT_EQ(GetRValue(pixel), 0xFF) << "red over white keeps full red";
      EXPECT_EQ(GetGValue(pixel), GetBValue(pixel));
      if (pixel == ColorToRGB(clRed)) ++full;
      if (pixel != ColorToRGB(clRed) && pixel != 0xFFFFFFu) ++partial;
    }
  }
  EXPECT_GT(full, 20);
  EXPECT_GT(partial, 0) << "edges are anti-aliased";
}

TEST(Text, SolidBrushFillsExactlyTheCell) {
  Page page(100, 30);
  page.canvas.Brush.Style = bsSolid;
  page.canvas.Brush.Color = clYellow;
  const TSize extent = page.canvas.TextExtent("Filled");
  page.canvas.TextOut(3, 4, "Filled");
  const TRect cell = Bounds(3, 4, extent.cx, extent.cy);
  for (int y = 0; y < page.bitmap.Height(); ++y) {
    for (int x = 0; x < page.bitmap.Width(); ++x) {
      const uint32_t pixel = page.bitmap.Pixel(x, y);
      if (cell.Contains({x, y})) {
        // Yellow and black both have no blue, so no blend of background and glyph inside the cell
        // can come out white.
        EXPECT_NE(pixel, 0xFFFFFFu) << x << "," << y;
      } else {
        EXPECT_EQ(pixel, 0xFFFFFFu) << x << "," << y;
      }
    }
  }
}

// Only the underline makes a row of the cell dark from end to end.
TEST(Text, UnderlineIsAFullRowBelowTheBaseline) {
  // Draws at the origin, so cell coordinates are also bitmap coordinates, and returns the rows
  // that are dark across the full measured width together with the cell's height.
  auto fullRows = [](TFontStyles style) {
    Page page(120, 30);
    page.canvas.Font.SetStyle(style);
    const TSize extent = page.canvas.TextExtent("Underlined");
    page.canvas.TextOut(0, 0, "Underlined");
    std::vector<int> rows;
    for (int y = 0; y < extent.cy; ++y) {
      bool full = true;
      for (int x = 0; x < extent.cx; ++x) full = full && Dark(page.bitmap.Pixel(x, y));
      if (full) rows.push_back(y);
    }
    return std::make_pair(rows, extent.cy);
  };
  EXPECT_TRUE(fullRows({}).first.empty());
  const auto [rows, height] = fullRows({fsUnderline});
  // Must hold before rows[0] is read; it also fixes the underline at one pixel thick.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_GT(rows[0], height / 2) << "below the baseline";
}

TEST(Text, TextRectClipsToItsRectangleAndFillsIt) {
  Page page(60, 30);
  page.canvas.Brush.Style = bsSolid;
  page.canvas.Brush.Color = clYellow;
  const TRect box = Rect(5, 5, 25, 12);
  page.canvas.TextRect(box, 5, 5, "A longer text than fits");
  for (int y = 0; y < page.bitmap.Height(); ++y) {
    for (int x = 0; x < page.bitmap.Width(); ++x) {
      const bool changed = page.bitmap.Pixel(x, y) != 0xFFFFFFu;
      // Compares in both directions: a white pixel inside the box is as wrong as a coloured one
      // outside it.
      EXPECT_EQ(changed, box.Contains({x, y})) << x << "," << y;
    }
  }
}

struct Utf8Case {
  const char* name;
  std::string text;
  std::u32string expected;
};

class Utf8Decoding : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Decoding, GivesCodePointsOrReplacementCharacters) {
  EXPECT_EQ(DecodeUtf8(GetParam().text), GetParam().expected);
}

// The two-byte case works out as 3 * 64 + 0x29 = 0xE9. Each malformed sequence gives one
// replacement character however many bytes it has, and a character that interrupts a sequence is
// kept, as the Z after C3 shows. The last three are well formed in their bit patterns but stand
// for forbidden values: a slash in two bytes, the surrogate D800, and 110000, one past the end of
// Unicode.
INSTANTIATE_TEST_SUITE_P(
    Text, Utf8Decoding,
    ::testing::Values(Utf8Case{"Ascii", "Ab", U"Ab"},
                      Utf8Case{"TwoBytes", "\xC3\xA9", U"\u00E9"},
                      Utf8Case{"ThreeBytes", "\xE2\x82\xAC!", U"\u20AC!"},
                      Utf8Case{"FourBytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
                      Utf8Case{"LoneContinuation", "a\x80z", U"a\uFFFDz"},
                      Utf8Case{"InvalidLead", "\xFF", U"\uFFFD"},
                      Utf8Case{"CutShortAtTheEnd", "a\xE2\x82", U"a\uFFFD"},
                      Utf8Case{"CutShortByAnotherCharacter", "\xC3Z", U"\uFFFDZ"},
                      Utf8Case{"Overlong", "\xC0\xAF", U"\uFFFD"},
                      Utf8Case{"Surrogate", "\xED\xA0\x80", U"\uFFFD"},
                      Utf8Case{"BeyondUnicode", "\xF4\x90\x80\x80", U"\uFFFD"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Text, BadBytesMeasureAsTheReplacementCharacter) {
  Page page(10, 10);
  // EF BF BD is the replacement character itself in UTF-8. The literals are split because b is a
  // hex digit too.
  EXPECT_EQ(page.canvas.TextWidth("a\xFF" "b"), page.canvas.TextWidth("a\xEF\xBF\xBD" "b"));
}

// A font larger than text can be drawn at, as a damaged description may ask for, is an error
// rather than seconds of rendering and gigabytes of glyphs. On a canvas of scale 2 the limit
// counts its own pixels.
TEST(Text, AFontTooLargeToDrawIsAnError) {
  TFont font;
  font.SetHeight(-2048);
  EXPECT_GT(LayOutText(font, "W").width, 0);
  font.SetHeight(-2049);
  EXPECT_THROW(LayOutText(font, "W"), EFontError);
  // At scale 2 this makes 2050 pixels, over the limit of 2048, although 1025 alone would be
  // accepted.
  font.SetHeight(-1025);
  EXPECT_THROW(LayOutText(font, "W", 2), EFontError);
}

// With a font configuration that knows no fonts at all, text fails with a message naming the
// face instead of bringing the program down. Fontconfig reads its configuration once per
// process, hence a process of its own.
TEST(TextDeathTest, NoInstalledFontAtAllIsAnError) {
  // This style runs the test program afresh for the child instead of only forking, so no
  // fontconfig state from earlier tests is carried over.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto config = std::filesystem::temp_directory_path() / "graphics-tests-no-fonts.conf";
  std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
  // The variable has to be set before the first layout in the child, which is when the
  // configuration is read. The child exits with 0 only if the font error was caught, and with 1 if
  // the layout succeeded.
  EXPECT_EXIT(
      {
        setenv("FONTCONFIG_FILE", config.c_str(), 1);
        TFont font;
        font.SetName("Verdana");
        try {
          LayOutText(font, "text");
        } catch (const EFontError& e) {
          // The expected message is matched against the child's standard error, so the text has to
          // be printed there.
          std::fprintf(stderr, "%s\n", e.what());
          std::_Exit(0);
        }
        std::_Exit(1);
      },
      ::testing::ExitedWithCode(0), "no installed font for 'Verdana'");
  // The child has ended by now, so nothing still needs the configuration.
  std::filesystem::remove(config);
}

}  // namespace
}  // namespace ui
