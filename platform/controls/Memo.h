#pragma once
// Memos: a scrolling field of plain text lines. Unless read-only, the user types, deletes,
// selects with Shift and the mouse, and uses the clipboard (Ctrl+C, Ctrl+X, Ctrl+V; Ctrl+A
// selects everything). Only the user's edits fire OnChange.

#include <vector>

#include "controls/EditBuffer.h"
#include "controls/ScrollingText.h"

namespace ui {

class TMemo : public TScrollingText, public TAccessibleText {
  UI_CLASS(TMemo, TScrollingText)
 public:
  explicit TMemo(TComponent* owner);

  // Lines are the text's lines without a final empty line; changing them from code moves no
  // event.
  // The lines joined with CR LF.
  std::string Text() const { return buffer_.Text(); }
  void SetText(const std::string& text);

  bool WantReturns() const { return wantReturns_; }
  void SetWantReturns(bool value) { wantReturns_ = value; }
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);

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
  int FirstShown() const override { return topRow_; }
  void ScrollTo(int row) override;

  TNotifyEvent OnChange;

  // Its text, lines ending in a line feed, with caret and selection, for assistive technology.
  AccRole AccRoleOf() const override { return AccRole::Text; }
  std::string AccName() const override { return {}; }
  AccStates AccStatesOf() const override;
  TAccessibleText* AccText() override { return this; }
  std::string AccTextContent() const override;
  int AccCaretOffset() const override { return CharOffset(buffer_.Caret()); }
  bool AccSetCaretOffset(int offset) override;
  std::pair<int, int> AccSelectionRange() const override;
  std::vector<int> AccLineStarts() const override;
  std::optional<TRect> AccCharacterBounds(int offset) const override;

  bool KeyDown(Key key, InputState state) override;
  bool KeyPress(const std::string& character) override;

 protected:
  void PaintWindow(TCanvas& canvas) override;
  void TextMouseDown(TShiftState shift, int x, int y) override;
  void TextMouseMove(TShiftState shift, int x, int y) override;
  void TextMouseUp() override;
  void LayoutChanged() override;
  void LinesChangedByCode() override;
  void WordWrapChanged() override { scrollX_ = 0; }
  bool ScrollSideways(int notches) override;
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
  int RowOf(TextPos pos) const;
  int RowX(const Row& row) const;  // where the row's text starts, alignment included
  TextPos PosInRow(int row, int x) const;
  TextPos PosAt(TPoint p) const;
  int CaretX() const;
  int Offset(TextPos pos) const;
  TextPos PosOfOffset(int offset) const;
  // Where pos is in AccTextContent, counting characters, and back.
  int CharOffset(TextPos pos) const;
  TextPos PosOfCharOffset(int offset) const;

  void MoveByRows(int rows, bool extend);
  bool KeyMoves(Key key, InputState state);
  void SelectWordAt(TextPos pos);
  // Scrolls so that the caret shows.
  void ShowCaret();
  void Edited(EditOutcome outcome);
  void CopyBufferToLines();

  EditBuffer buffer_{true};
  bool wantReturns_ = true;
  TAlignment alignment_ = taLeftJustify;

  mutable std::vector<Row> rows_;
  mutable bool rowsValid_ = false;
  int topRow_ = 0;
  int scrollX_ = 0;   // pixels scrolled sideways when lines are not broken
  int stickyX_ = -1;  // the column Up and Down keep to, in pixels
  bool selecting_ = false;
  bool ctrlHeld_ = false;  // Ctrl was down with the key whose character follows
};

}  // namespace ui
