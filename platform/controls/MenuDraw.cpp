#include "controls/MenuDraw.h"

#include <algorithm>
#include <cctype>

#include "controls/Menus.h"
#include "graphics/Bitmap.h"

namespace ui {

namespace {

// A caption cut around its mnemonic letter, & marks resolved.
struct CaptionParts {
  std::string before;
  std::string letter;
  std::string after;
};

size_t Utf8SequenceLength(unsigned char lead) {
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

CaptionParts SplitAtMnemonic(std::string_view caption) {
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    size_t length = Utf8SequenceLength(static_cast<unsigned char>(caption[i + 1]));
    length = std::min(length, caption.size() - i - 1);
    return {StripMnemonic(caption.substr(0, i)), std::string(caption.substr(i + 1, length)),
            StripMnemonic(caption.substr(i + 1 + length))};
  }
  return {StripMnemonic(caption), {}, {}};
}

int PartWidth(TCanvas& canvas, const std::string& text) {
  return text.empty() ? 0 : canvas.TextWidth(text);
}

}  // namespace

const TFont& MenuFont() {
  static const TFont font;
  return font;
}

TSize MenuTextExtent(std::string_view caption) {
  TBitmap scratch;
  TCanvas canvas(scratch);
  canvas.Font.Assign(MenuFont());
  // Measured part by part, as DrawMenuCaption draws it.
  const CaptionParts parts = SplitAtMnemonic(caption);
  int width = PartWidth(canvas, parts.before) + PartWidth(canvas, parts.letter) +
              PartWidth(canvas, parts.after);
  return {width, canvas.TextHeight("Ag")};
}

char CaptionMnemonic(std::string_view caption) {
  const std::string letter = SplitAtMnemonic(caption).letter;
  if (letter.empty()) return 0;
  return static_cast<char>(std::tolower(static_cast<unsigned char>(letter[0])));
}

void DrawMenuCaption(TCanvas& canvas, int x, int y, std::string_view caption) {
  const CaptionParts parts = SplitAtMnemonic(caption);
  const TBrushStyle brushStyle = canvas.Brush.Style;
  canvas.Brush.Style = bsClear;
  if (!parts.before.empty()) canvas.TextOut(x, y, parts.before);
  x += PartWidth(canvas, parts.before);
  if (!parts.letter.empty()) {
    const TFontStyles style = canvas.Font.Style();
    canvas.Font.SetStyle(TFontStyles(style).Include(fsUnderline));
    canvas.TextOut(x, y, parts.letter);
    x += PartWidth(canvas, parts.letter);
    canvas.Font.SetStyle(style);
  }
  if (!parts.after.empty()) canvas.TextOut(x, y, parts.after);
  canvas.Brush.Style = brushStyle;
}

void DrawDisabledMenuCaption(TCanvas& canvas, int x, int y, std::string_view caption) {
  canvas.Font.SetColor(clBtnHighlight);
  DrawMenuCaption(canvas, x + 1, y + 1, caption);
  canvas.Font.SetColor(clBtnShadow);
  DrawMenuCaption(canvas, x, y, caption);
}

void DrawCheckMark(TCanvas& canvas, const TRect& box, TColor color) {
  constexpr int kSize = 7;
  const int left = box.Left + (box.Width() - kSize) / 2;
  const int top = box.Top + (box.Height() - kSize) / 2;
  canvas.Pen.Style = psSolid;
  canvas.Pen.Color = color;
  // Three strokes one below the other make the tick three pixels thick.
  for (int i = 0; i < 3; ++i) {
    canvas.MoveTo(left, top + 2 + i);
    canvas.LineTo(left + 2, top + 4 + i);
    canvas.LineTo(left + kSize, top - 1 + i);
  }
}

void DrawSubmenuArrow(TCanvas& canvas, const TRect& box, TColor color) {
  const int left = box.Left + (box.Width() - 4) / 2;
  const int middle = box.Top + box.Height() / 2;
  canvas.Pen.Style = psSolid;
  canvas.Pen.Color = color;
  canvas.Brush.Style = bsSolid;
  canvas.Brush.Color = color;
  canvas.Polygon({{left, middle - 3}, {left + 3, middle}, {left, middle + 3}});
}

}  // namespace ui
