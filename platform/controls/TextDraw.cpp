#include "controls/TextDraw.h"

#include <algorithm>

#include "controls/Frames.h"

namespace ui {

namespace {
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

int TextWidth(const TFont& font, std::string_view text) {
  if (text.empty()) return 0;
  return MeasureText(font, text);
}

int LineHeight(const TFont& font) {
  TFontCell cell = FontCell(font);
  return cell.ascent + cell.descent;
}

size_t NextCharOffset(std::string_view text, size_t offset) {
  if (offset >= text.size()) return text.size();
  ++offset;
  while (offset < text.size() && IsContinuation(text[offset])) ++offset;
  return offset;
}

size_t PrevCharOffset(std::string_view text, size_t offset) {
  if (offset == 0) return 0;
  offset = std::min(offset, text.size()) - 1;
  while (offset > 0 && IsContinuation(text[offset])) --offset;
  return offset;
}

size_t FitText(const TFont& font, std::string_view text, int width) {
  std::vector<size_t> bounds{0};
  for (size_t i = 0; i < text.size(); i = NextCharOffset(text, i)) {
    bounds.push_back(NextCharOffset(text, i));
  }
  // Widths grow with every character, so the last boundary that fits is found by halving.
  size_t lo = 0, hi = bounds.size() - 1;
  while (lo < hi) {
    size_t mid = (lo + hi + 1) / 2;
    if (TextWidth(font, text.substr(0, bounds[mid])) <= width) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  return bounds[lo];
}

size_t OffsetAtX(const TFont& font, std::string_view text, int x) {
  if (x <= 0) return 0;
  size_t fit = FitText(font, text, x);
  if (fit >= text.size()) return text.size();
  size_t next = NextCharOffset(text, fit);
  int before = TextWidth(font, text.substr(0, fit));
  int after = TextWidth(font, text.substr(0, next));
  return x - before <= after - x ? fit : next;
}

std::vector<TextRow> WrapLine(const TFont& font, std::string_view line, int width) {
  std::vector<TextRow> rows;
  size_t start = 0;
  do {
    std::string_view rest = line.substr(start);
    size_t fit = FitText(font, rest, width);
    size_t end = rest.size();
    if (fit < rest.size()) {
      // Break after the last space that fits (a space just past the fit counts too).
      size_t space = rest.substr(0, fit + 1).find_last_of(' ');
      if (space != std::string_view::npos) {
        end = space + 1;
      } else {
        end = std::max(fit, NextCharOffset(rest, 0));
      }
      while (end < rest.size() && rest[end] == ' ') ++end;
    }
    rows.push_back({start, start + end});
    start += end;
  } while (start < line.size());
  return rows;
}

ShownText ResolveAccelerator(std::string_view caption, bool showAccelChar) {
  if (!showAccelChar) return {std::string(caption)};
  ShownText shown;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) {
      ++i;
      if (caption[i] != '&' && shown.accel == std::string::npos) shown.accel = shown.text.size();
    }
    shown.text += caption[i];
  }
  return shown;
}

namespace {
void DrawUnderlined(TCanvas& canvas, int x, int y, const ShownText& text) {
  canvas.Brush.Style = bsClear;
  canvas.TextOut(x, y, text.text);
  if (text.accel >= text.text.size()) return;
  TFontCell cell = FontCell(canvas.Font);
  size_t next = NextCharOffset(text.text, text.accel);
  int from = x + TextWidth(canvas.Font, std::string_view(text.text).substr(0, text.accel));
  int to = x + TextWidth(canvas.Font, std::string_view(text.text).substr(0, next));
  int row = y + cell.ascent + std::clamp(cell.descent - 1, 0, 1);
  FillSolid(canvas, {from, row, to, row + 1}, canvas.Font.Color());
}
}  // namespace

void DrawShownText(TCanvas& canvas, int x, int y, const ShownText& text, bool enabled) {
  TBrushStyle brush = canvas.Brush.Style;
  if (enabled) {
    DrawUnderlined(canvas, x, y, text);
  } else {
    TColor color = canvas.Font.Color();
    canvas.Font.SetColor(clBtnHighlight);
    DrawUnderlined(canvas, x + 1, y + 1, text);
    canvas.Font.SetColor(clBtnShadow);
    DrawUnderlined(canvas, x, y, text);
    canvas.Font.SetColor(color);
  }
  canvas.Brush.Style = brush;
}

void DrawEditRow(TCanvas& canvas, const TRect& clip, int x, int y, std::string_view text,
                 size_t selBegin, size_t selEnd) {
  selBegin = std::min(selBegin, text.size());
  selEnd = std::clamp(selEnd, selBegin, text.size());
  canvas.Brush.Style = bsClear;
  const TColor color = canvas.Font.Color();
  const int height = LineHeight(canvas.Font);
  int at = x;
  auto part = [&](size_t from, size_t to, bool selected) {
    if (from >= to) return;
    std::string_view piece = text.substr(from, to - from);
    int width = TextWidth(canvas.Font, piece);
    if (selected) {
      FillSolid(canvas, TRect{at, y, at + width, y + height}.Intersect(clip), clHighlight);
      canvas.Brush.Style = bsClear;
      canvas.Font.SetColor(clHighlightText);
    }
    canvas.TextRect(clip, at, y, piece);
    canvas.Font.SetColor(color);
    at += width;
  };
  part(0, selBegin, false);
  part(selBegin, selEnd, true);
  part(selEnd, text.size(), false);
}

}  // namespace ui
