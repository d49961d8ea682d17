#pragma once
// Text as the standard controls measure and draw it: lines broken at a width, captions whose
// & marks underline a letter, text etched the way disabled controls show it, and rows of edit
// fields with their selection.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/Types.h"
#include "graphics/Canvas.h"
#include "graphics/Font.h"

namespace ui {

int TextWidth(const TFont& font, std::string_view text);
// The height of one line of text in font.
int LineHeight(const TFont& font);

// Byte offsets move by whole UTF-8 characters.
size_t NextCharOffset(std::string_view text, size_t offset);
size_t PrevCharOffset(std::string_view text, size_t offset);

// The longest start of text, ending between characters, that is no wider than width.
size_t FitText(const TFont& font, std::string_view text, int width);
// The offset between characters nearest to x pixels from the start of text.
size_t OffsetAtX(const TFont& font, std::string_view text, int x);

// A row of a broken line: bytes begin..end of the line.
struct TextRow {
  size_t begin = 0;
  size_t end = 0;
};
// Breaks a line into rows no wider than width, after a space where there is one; spaces at a
// break stay at the end of the row. A word wider than width is cut between characters. An
// empty line gives one empty row.
std::vector<TextRow> WrapLine(const TFont& font, std::string_view line, int width);

// A caption line with its & marks resolved: "&&" shows one &, "&x" shows x underlined.
struct ShownText {
  std::string text;
  size_t accel = std::string::npos;  // byte offset of the underlined character
};
ShownText ResolveAccelerator(std::string_view caption, bool showAccelChar);

// Draws text with its top-left corner at (x, y) in the canvas font, the brush left untouched
// underneath; disabled text is etched in grey.
void DrawShownText(TCanvas& canvas, int x, int y, const ShownText& text, bool enabled);

// One row of an edit field at (x, y), clipped to clip; bytes selBegin..selEnd are drawn
// highlighted.
void DrawEditRow(TCanvas& canvas, const TRect& clip, int x, int y, std::string_view text,
                 size_t selBegin, size_t selEnd);

}  // namespace ui
