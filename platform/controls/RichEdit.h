#pragma once
// Rich edits, as the programs use them: a scrolling read-only view of a rich text document.
// Runs keep their face, size, weight and colour; the arrow and page keys scroll. Lines set from
// code show as plain paragraphs in the control's font.

#include <memory>
#include <string_view>
#include <vector>

#include "controls/Rtf.h"
#include "controls/ScrollingText.h"

namespace ui {

class TRichEdit : public TScrollingText, public TAccessibleText {
  UI_CLASS(TRichEdit, TScrollingText)
 public:
  explicit TRichEdit(TComponent* owner);
  ~TRichEdit() override;

  // Lines are the paragraphs' plain texts.
  // Shows a rich text document, scrolled to its top.
  void LoadRtf(std::string_view rtf);
  const RtfDocument& Document() const { return document_; }
  std::string PlainText() const { return document_.PlainText(); }

  // The laid-out lines and the first one on show.
  int LineCount() const { return static_cast<int>(Layout().size()); }
  int TopLine() const { return topLine_; }
  int FirstShown() const override { return topLine_; }
  void ScrollTo(int line) override;

  bool KeyDown(Key key, InputState state) override;

  // Its plain text, paragraphs ending in a line feed, for assistive technology.
  AccRole AccRoleOf() const override { return AccRole::Text; }
  AccStates AccStatesOf() const override {
    return TScrollingText::AccStatesOf().Include(AccState::MultiLine).Include(AccState::ReadOnly);
  }
  TAccessibleText* AccText() override { return this; }
  std::string AccTextContent() const override { return PlainText(); }
  int AccCaretOffset() const override { return 0; }

 protected:
  void PaintWindow(TCanvas& canvas) override;
  void FontChanged() override;
  void LayoutChanged() override;
  void LinesChangedByCode() override;

 private:
  struct Face;
  struct Piece {
    std::string text;
    int face = 0;
    int x = 0;
  };
  struct Line {
    std::vector<Piece> pieces;
    int ascent = 0;
    int descent = 0;
    int width = 0;
    TAlignment alignment = taLeftJustify;
    int Height() const { return ascent + descent; }
  };

  const std::vector<Line>& Layout() const;
  void LayOutParagraph(const RtfParagraph& paragraph, int width) const;
  void Place(Line& line, const std::string& text, int face) const;
  int FaceOf(const RtfCharFormat& format) const;
  // How many lines from first fit in the text area (at least one).
  int LinesFitting(int first) const;

  RtfDocument document_;
  int topLine_ = 0;

  mutable std::vector<std::unique_ptr<Face>> faces_;
  mutable std::vector<Line> layout_;
  mutable bool layoutValid_ = false;
};

}  // namespace ui
