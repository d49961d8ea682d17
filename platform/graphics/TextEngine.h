#pragma once
// Text through FreeType: font names matched to installed faces by fontconfig; faces, sizes and
// rendered glyphs are kept for the life of the process.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class TFont;

// The installed face fontconfig chose for a name and style.
struct FontMatch {
  std::string file;
  int index = 0;
  std::vector<std::string> families;  // the face's family names, as it gives them
  bool embolden = false;  // bold was asked for but the face is not: its strokes are thickened
  bool oblique = false;   // italic was asked for but the face is upright: it is slanted

  bool operator==(const FontMatch&) const = default;
};

// A Windows family is first replaced by its stand-in (graphics/FontSubstitutes.h); whatever
// face fontconfig then finds is used. Throws EFontError only when there is no font file at all.
FontMatch MatchFont(const std::string& name, bool bold, bool italic);

// One glyph's anti-aliased coverage, rows top-down, from 0 (none) to 255 (full).
struct GlyphImage {
  int width = 0;
  int rows = 0;
  int left = 0;  // from the pen position right to the first column
  int top = 0;   // from the baseline up to the first row
  int64_t advance = 0;  // in 1/64 pixel
  std::vector<uint8_t> coverage;
};

struct PlacedGlyph {
  int x = 0;  // the image's top-left, relative to the top-left of the text cell
  int y = 0;
  const GlyphImage* image = nullptr;  // owned by the process-wide glyph cache
};

struct TextLayout {
  int width = 0;    // the advances, with kerning where the face has it
  int ascent = 0;   // rows of the cell above the baseline
  int descent = 0;  // rows below it
  std::vector<PlacedGlyph> glyphs;
};

// The text in pixels of a target with scale pixels per logical pixel: the font rendered at
// scale times its size. Throws EFontError when the font cannot be found or loaded.
TextLayout LayOutText(const TFont& font, std::string_view text, int scale = 1);

// The em size in pixels of the font's face when its cell is cellHeight pixels tall.
int EmSizeForCellHeight(const TFont& font, int cellHeight);

}  // namespace ui
