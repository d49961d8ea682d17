#pragma once
// Pictures of tiny bitmaps as rows of characters, one per pixel, so that a test can spell out
// the exact picture it expects.

#include <map>
#include <string>
#include <vector>

#include "core/Types.h"
#include "graphics/Bitmap.h"
#include "graphics/Color.h"

namespace ui::testing {

using Art = std::vector<std::string>;

// The colours the painter tests draw with and the characters that stand for them.
constexpr TColor kBackground = clWhite;  // '.'
constexpr TColor kPen = clBlack;         // '#'
constexpr TColor kBrush = clRed;         // 'o'

// Rows end in a line break, so that a failed comparison shows the two pictures line by line;
// a pixel of any other colour shows as '?'.
inline std::string Picture(const TBitmap& bitmap) {
  const std::map<uint32_t, char> legend{{ColorToRGB(kBackground), '.'},
                                        {ColorToRGB(kPen), '#'},
                                        {ColorToRGB(kBrush), 'o'}};
  std::string picture;
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      auto it = legend.find(bitmap.Pixel(x, y));
      picture += it == legend.end() ? '?' : it->second;
    }
    picture += '\n';
  }
  return picture;
}

inline std::string Picture(const Art& art) {
  std::string picture;
  for (const std::string& row : art) picture += row + '\n';
  return picture;
}

// A white bitmap the size of art.
inline void SizeLike(TBitmap& bitmap, const Art& art) {
  bitmap.SetSize(art.empty() ? 0 : static_cast<int>(art[0].size()), static_cast<int>(art.size()));
}

// Every pixel that differs between two bitmaps of the same size.
inline std::vector<TPoint> Differences(const TBitmap& a, const TBitmap& b) {
  std::vector<TPoint> points;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      if (a.Pixel(x, y) != b.Pixel(x, y)) points.push_back({x, y});
    }
  }
  return points;
}

}  // namespace ui::testing
