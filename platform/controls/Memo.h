#pragma once
// Memos: a white sunken field of several lines. Lines break at the field's width unless
// WordWrap is off; a vertical scroll bar is drawn when ScrollBars asks for one. Unless
// read-only, the user types, deletes, selects with Shift and the mouse, and uses the
// clipboard (Ctrl+C, Ctrl+X, Ctrl+V; Ctrl+A selects everything). Only the user's edits fire
// OnChange.

#include <vector>

#include "controls/EditBuffer.h"
#include "controls/VerticalScrollBar.h"
#include "controls/WinControl.h"

namespace ui {

class TMemo : public TWinControl {
  UI_CLASS(TMemo, TWinControl)
 public:
  explicit TMemo(TComponent* owner);

  // The lines without a final empty line; changing them from code moves no event.
  TStrings* Lines() { return &lines_; }
  // The lines joined with CR LF.
  std::string Text() const { return buffer_.Text(); }
  void SetText(const std::string& text);

  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool value);
  bool WantReturns() const { return wantReturns_; }
  void SetWantReturns(bool value) { wantReturns_ = value; }
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle value);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle value);

  // The selection as offsets into Text.
  int SelStart() const;
  int SelLength() const;
  void SetSelStart(int value);
  void SetSelLength(int value);
  std::string SelText() const { return buffer_.SelectedText(); }
  void SelectAll();
  TextPos CaretPos() const { return buffer_.Caret(); }
  // The first row on show, counting the rows lines are broken into.
  int TopRow() const { return topRow_; }
  int RowCount() const { return static_cast<int>(Rows().size()); }
  // How many whole rows the field shows at once (at least one).
  int VisibleRows() const;

  TNotifyEvent OnChange;

  bool KeyDown(Key key, InputState state) override;
  bool KeyPress(const std::string& character) override;
  bool FocusOnClick() const override { return true; }

 protected:
  void PaintWindow(TCanvas& canvas) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void Resize() override;
  void FontChanged() override;
  void DoEnter() override;
  void DoExit() override;

 private:
  struct Row {
    int line = 0;
    size_t begin = 0;
    size_t end = 0;
  };

  const std::vector<Row>& Rows() const;
  std::string_view RowText(const Row& row) const;
  TRect Inner() const;
  TRect BarRect() const;
  TRect TextArea() const;
  int RowOf(TextPos pos) const;
  int RowX(const Row& row) const;  // where the row's text starts, alignment included
  TextPos PosInRow(int row, int x) const;
  TextPos PosAt(TPoint p) const;
  int CaretX() const;
  int Offset(TextPos pos) const;
  TextPos PosOfOffset(int offset) const;

  void MoveByRows(int rows, bool extend);
  bool KeyMoves(Key key, InputState state);
  void SelectWordAt(TextPos pos);
  // Scrolls so that the caret shows.
  void ShowCaret();
  void ScrollTo(int row);
  void LayoutChanged();
  void Edited(EditOutcome outcome);
  void CopyBufferToLines();
  void LinesChangedByCode();

  EditBuffer buffer_{true};
  TStrings lines_;
  bool syncing_ = false;
  bool readOnly_ = false;
  bool wordWrap_ = true;
  bool wantReturns_ = true;
  TScrollStyle scrollBars_ = ssNone;
  TAlignment alignment_ = taLeftJustify;
  TBorderStyle borderStyle_ = bsSingle;

  mutable std::vector<Row> rows_;
  mutable bool rowsValid_ = false;
  int topRow_ = 0;
  int scrollX_ = 0;   // pixels scrolled sideways when lines are not broken
  int stickyX_ = -1;  // the column Up and Down keep to, in pixels
  bool selecting_ = false;
  bool ctrlHeld_ = false;  // Ctrl was down with the key whose character follows
  VerticalScrollBar bar_;
};

}  // namespace ui
