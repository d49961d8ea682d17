#pragma once
// A reader for the part of rich text that the programs' help and about texts use: groups,
// the font and colour tables, bold, italic, underline, font size, colour and face,
// paragraphs, special characters (\emdash, \'hh in code page 1252, \uN) and paragraph
// alignment. Unknown control words are passed over; groups that start with \* and the
// destinations that hold no text for the reader (style sheets, document information,
// pictures, headers and footers) are skipped whole.

#include <string>
#include <string_view>
#include <vector>

#include "controls/Control.h"
#include "graphics/Color.h"

namespace ui {

struct RtfCharFormat {
  std::string face;     // empty: the showing control's font
  int halfPoints = 24;  // font size in half points; 0: the showing control's
  bool bold = false;
  bool italic = false;
  bool underline = false;
  TColor color = clWindowText;  // clWindowText: automatic, the showing control's font colour

  double Points() const { return halfPoints / 2.0; }
  friend bool operator==(const RtfCharFormat&, const RtfCharFormat&) = default;
};

// Text of one format.
struct RtfRun {
  std::string text;  // UTF-8
  RtfCharFormat format;
};

struct RtfParagraph {
  std::vector<RtfRun> runs;
  RtfCharFormat mark;  // the format at the paragraph's end; an empty paragraph is that tall
  TAlignment alignment = taLeftJustify;

  std::string Text() const;
};

struct RtfDocument {
  std::vector<RtfParagraph> paragraphs;

  // The paragraphs' texts joined with CR LF.
  std::string PlainText() const;
};

// Reads a document; what it cannot understand it leaves out, it never fails.
RtfDocument ParseRtf(std::string_view rtf);

}  // namespace ui
