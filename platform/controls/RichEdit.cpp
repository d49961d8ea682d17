#include "controls/RichEdit.h"

#include <algorithm>

#include "backend/Backend.h"
#include "controls/TextDraw.h"

namespace ui {

namespace {
constexpr std::string_view kTab = "    ";
}  // namespace

// A font the document uses, made once per format.
struct TRichEdit::Face {
  RtfCharFormat format;
  TFont font;
  int ascent = 0;
  int descent = 0;
};

UI_DEFINE_CLASS(TRichEdit, TScrollingText) { c.Creatable(); }

TRichEdit::TRichEdit(TComponent* owner) : TScrollingText(owner) {}

TRichEdit::~TRichEdit() = default;

void TRichEdit::LoadRtf(std::string_view rtf) {
  document_ = ParseRtf(rtf);
  std::vector<std::string> texts;
  for (const RtfParagraph& paragraph : document_.paragraphs) texts.push_back(paragraph.Text());
  SyncLines(std::move(texts));
  topLine_ = 0;
  LayoutChanged();
}

void TRichEdit::LinesChangedByCode() {
  RtfCharFormat plain;
  plain.halfPoints = 0;
  document_ = {};
  for (const std::string& text : Lines()->Items()) {
    RtfParagraph paragraph;
    if (!text.empty()) paragraph.runs.push_back({text, plain});
    paragraph.mark = plain;
    document_.paragraphs.push_back(std::move(paragraph));
  }
  LayoutChanged();
}

void TRichEdit::FontChanged() {
  // Runs without a face or size of their own follow the control's font.
  faces_.clear();
  TScrollingText::FontChanged();
}

void TRichEdit::LayoutChanged() {
  layoutValid_ = false;
  ScrollTo(topLine_);
  Invalidate();
}

// Layout.

int TRichEdit::FaceOf(const RtfCharFormat& format) const {
  for (size_t i = 0; i < faces_.size(); ++i) {
    if (faces_[i]->format == format) return static_cast<int>(i);
  }
  auto face = std::make_unique<Face>();
  face->format = format;
  const TFont& base = GetFont();
  face->font.SetName(format.face.empty() ? base.Name() : format.face);
  face->font.SetHeight(format.halfPoints > 0
                           ? -Round(format.halfPoints * ScreenPixelsPerInch / 144.0)
                           : base.Height());
  TFontStyles style;
  if (format.bold) style.Include(fsBold);
  if (format.italic) style.Include(fsItalic);
  if (format.underline) style.Include(fsUnderline);
  face->font.SetStyle(style);
  face->font.SetColor(format.color == clWindowText ? base.Color() : format.color);
  TFontCell metrics = FontCell(face->font);
  face->ascent = metrics.ascent;
  face->descent = metrics.descent;
  faces_.push_back(std::move(face));
  return static_cast<int>(faces_.size()) - 1;
}

// Adds text to the line's end, joining it to the last piece when the face is the same.
void TRichEdit::Place(Line& line, const std::string& text, int face) const {
  const Face& f = *faces_[static_cast<size_t>(face)];
  if (!line.pieces.empty() && line.pieces.back().face == face) {
    line.pieces.back().text += text;
  } else {
    line.pieces.push_back({text, face, line.width});
  }
  line.width += TextWidth(f.font, text);
  line.ascent = std::max(line.ascent, f.ascent);
  line.descent = std::max(line.descent, f.descent);
}

void TRichEdit::LayOutParagraph(const RtfParagraph& paragraph, int width) const {
  Line line;
  line.alignment = paragraph.alignment;
  auto finish = [&] {
    layout_.push_back(std::move(line));
    line = {};
    line.alignment = paragraph.alignment;
  };
  for (const RtfRun& run : paragraph.runs) {
    int face = FaceOf(run.format);
    const TFont& font = faces_[static_cast<size_t>(face)]->font;
    std::string text;
    for (char c : run.text) {
      if (c == '\t') {
        text += kTab;
      } else {
        text += c;
      }
    }
    // Words with the spaces after them; a word that does not fit starts a new line, and a
    // word wider than a line is cut.
    size_t start = 0;
    while (start < text.size()) {
      size_t wordEnd = std::min(text.find(' ', start), text.size());
      size_t end = std::min(text.find_first_not_of(' ', wordEnd), text.size());
      std::string word = text.substr(start, wordEnd - start);
      if (WordWrap() && !line.pieces.empty() && line.width + TextWidth(font, word) > width) {
        finish();
      }
      while (WordWrap() && TextWidth(font, word) > width && NextCharOffset(word, 0) < word.size()) {
        size_t fit = std::max(FitText(font, word, width), NextCharOffset(word, 0));
        Place(line, word.substr(0, fit), face);
        finish();
        word.erase(0, fit);
      }
      Place(line, word + text.substr(wordEnd, end - wordEnd), face);
      start = end;
    }
  }
  if (line.pieces.empty()) {
    const Face& mark = *faces_[static_cast<size_t>(FaceOf(paragraph.mark))];
    line.ascent = mark.ascent;
    line.descent = mark.descent;
  }
  finish();
}

const std::vector<TRichEdit::Line>& TRichEdit::Layout() const {
  if (layoutValid_) return layout_;
  layout_.clear();
  int width = TextArea().Width();
  for (const RtfParagraph& paragraph : document_.paragraphs) LayOutParagraph(paragraph, width);
  layoutValid_ = true;
  return layout_;
}

int TRichEdit::LinesFitting(int first) const {
  const auto& lines = Layout();
  int room = TextArea().Height();
  int count = 0;
  for (size_t i = static_cast<size_t>(std::max(first, 0)); i < lines.size(); ++i) {
    room -= lines[i].Height();
    if (room < 0) break;
    ++count;
  }
  return std::max(1, count);
}

void TRichEdit::ScrollTo(int line) {
  // The last top line is the one from which the rest of the document fits.
  const auto& lines = Layout();
  int maxTop = static_cast<int>(lines.size());
  int room = TextArea().Height();
  while (maxTop > 0 && room - lines[static_cast<size_t>(maxTop) - 1].Height() >= 0) {
    room -= lines[static_cast<size_t>(--maxTop)].Height();
  }
  maxTop = std::min(maxTop, std::max(0, static_cast<int>(lines.size()) - 1));
  topLine_ = std::clamp(line, 0, maxTop);
  Bar().SetRange(maxTop, LinesFitting(topLine_));
  Bar().SetPosition(topLine_);
  Invalidate();
}

// Input.

bool TRichEdit::KeyDown(Key key, InputState) {
  int page = LinesFitting(topLine_);
  switch (key) {
    case Key::Up:
      ScrollTo(topLine_ - 1);
      return true;
    case Key::Down:
      ScrollTo(topLine_ + 1);
      return true;
    case Key::PageUp:
      ScrollTo(topLine_ - page);
      return true;
    case Key::PageDown:
      ScrollTo(topLine_ + page);
      return true;
    case Key::Home:
      ScrollTo(0);
      return true;
    case Key::End:
      ScrollTo(LineCount());
      return true;
    default:
      return false;
  }
}

// Painting.

void TRichEdit::PaintWindow(TCanvas& canvas) {
  PaintField(canvas);
  TRect area = TextArea();
  const auto& lines = Layout();
  int y = area.Top;
  canvas.Brush.Style = bsClear;
  for (size_t i = static_cast<size_t>(topLine_); i < lines.size() && y < area.Bottom; ++i) {
    const Line& line = lines[i];
    int slack = area.Width() - line.width;
    int x = area.Left;
    if (line.alignment == taCenter) x += slack / 2;
    if (line.alignment == taRightJustify) x += slack;
    for (const Piece& piece : line.pieces) {
      const Face& face = *faces_[static_cast<size_t>(piece.face)];
      canvas.Font.Assign(face.font);
      canvas.TextRect(area, x + piece.x, y + line.ascent - face.ascent, piece.text);
    }
    y += line.Height();
  }
  PaintBar(canvas);
}

}  // namespace ui
