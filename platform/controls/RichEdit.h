#pragma once
// Rich edits, as the programs use them: a read-only view of a rich text document. Runs keep
// their face, size, weight and colour; paragraphs break into lines at the field's width
// (unless WordWrap is off); a vertical scroll bar is drawn when ScrollBars asks for one, and
// the arrow and page keys scroll. Lines set from code show as plain paragraphs in the
// control's font.

#include <memory>
#include <string_view>
#include <vector>

#include "controls/Rtf.h"
#include "controls/VerticalScrollBar.h"
#include "controls/WinControl.h"

namespace ui {

class TRichEdit : public TWinControl {
  UI_CLASS(TRichEdit, TWinControl)
 public:
  explicit TRichEdit(TComponent* owner);
  ~TRichEdit() override;

  // The paragraphs' plain texts.
  TStrings* Lines() { return &lines_; }
  // Shows a rich text document, scrolled to its top.
  void LoadRtf(std::string_view rtf);
  const RtfDocument& Document() const { return document_; }
  std::string PlainText() const { return document_.PlainText(); }

  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value) { readOnly_ = value; }
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool value);
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle value);
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle value);

  // The laid-out lines and the first one on show.
  int LineCount() const { return static_cast<int>(Layout().size()); }
  int TopLine() const { return topLine_; }
  void ScrollTo(int line);

  bool KeyDown(Key key, InputState state) override;
  bool FocusOnClick() const override { return true; }

 protected:
  void PaintWindow(TCanvas& canvas) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void Resize() override;
  void FontChanged() override;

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
  TRect Inner() const;
  TRect BarRect() const;
  TRect TextArea() const;
  // How many lines from first fit in the text area (at least one).
  int LinesFitting(int first) const;
  void LayoutChanged();
  void LinesChangedByCode();

  RtfDocument document_;
  TStrings lines_;
  bool syncing_ = false;
  bool readOnly_ = false;
  bool wordWrap_ = true;
  TScrollStyle scrollBars_ = ssNone;
  TBorderStyle borderStyle_ = bsSingle;
  int topLine_ = 0;
  VerticalScrollBar bar_;

  mutable std::vector<std::unique_ptr<Face>> faces_;
  mutable std::vector<Line> layout_;
  mutable bool layoutValid_ = false;
};

}  // namespace ui
