#include "controls/Memo.h"

#include <algorithm>

#include "backend/Backend.h"
#include "controls/Frames.h"
#include "controls/TextDraw.h"

namespace ui {

namespace {
constexpr int kFarRight = 1 << 24;  // right of any row's end
bool IsWordChar(char c) { return c != ' ' && c != '\t'; }
}  // namespace

UI_DEFINE_CLASS(TMemo, TScrollingText) {
  c.Creatable();
  c.Property("Alignment", &TMemo::Alignment, &TMemo::SetAlignment, taLeftJustify);
  c.Property("WantReturns", &TMemo::WantReturns, &TMemo::SetWantReturns, true);
  c.Field("OnChange", &TMemo::OnChange);
}

TMemo::TMemo(TComponent* owner) : TScrollingText(owner) {}

void TMemo::SetText(const std::string& text) {
  buffer_.SetText(text);
  CopyBufferToLines();
  LayoutChanged();
}

// Lines leave out the empty line after a final line break, as the native control counts them.
void TMemo::CopyBufferToLines() {
  std::vector<std::string> lines = buffer_.Lines();
  if (lines.back().empty()) lines.pop_back();
  SyncLines(std::move(lines));
}

void TMemo::LinesChangedByCode() {
  buffer_.SetLines(Lines()->Items());
  LayoutChanged();
}

void TMemo::SetAlignment(TAlignment value) {
  if (alignment_ == value) return;
  alignment_ = value;
  Invalidate();
}

void TMemo::LayoutChanged() {
  rowsValid_ = false;
  ScrollTo(topRow_);
  Invalidate();
}

void TMemo::DoEnter() {
  Invalidate();
  TScrollingText::DoEnter();
}

void TMemo::DoExit() {
  selecting_ = false;
  Invalidate();
  TScrollingText::DoExit();
}

// Geometry.

int TMemo::VisibleRows() const { return std::max(1, TextArea().Height() / LineHeight(GetFont())); }

const std::vector<TMemo::Row>& TMemo::Rows() const {
  if (rowsValid_) return rows_;
  rows_.clear();
  int width = TextArea().Width();
  const auto& lines = buffer_.Lines();
  for (int l = 0; l < static_cast<int>(lines.size()); ++l) {
    const std::string& line = lines[static_cast<size_t>(l)];
    if (!WordWrap()) {
      rows_.push_back({l, 0, line.size()});
      continue;
    }
    for (TextRow row : WrapLine(GetFont(), line, width)) rows_.push_back({l, row.begin, row.end});
  }
  rowsValid_ = true;
  return rows_;
}

std::string_view TMemo::RowText(const Row& row) const {
  return std::string_view(buffer_.Lines()[static_cast<size_t>(row.line)])
      .substr(row.begin, row.end - row.begin);
}

int TMemo::RowOf(TextPos pos) const {
  const auto& rows = Rows();
  auto after = std::upper_bound(rows.begin(), rows.end(), pos, [](TextPos p, const Row& r) {
    return p < TextPos{r.line, static_cast<int>(r.begin)};
  });
  return std::max(0, static_cast<int>(after - rows.begin()) - 1);
}

int TMemo::RowX(const Row& row) const {
  TRect area = TextArea();
  int x = area.Left - scrollX_;
  if (alignment_ == taLeftJustify) return x;
  int slack = area.Width() - TextWidth(GetFont(), RowText(row));
  return x + (alignment_ == taCenter ? slack / 2 : slack);
}

TextPos TMemo::PosInRow(int index, int x) const {
  const Row& row = Rows()[static_cast<size_t>(index)];
  std::string_view text = RowText(row);
  size_t column = OffsetAtX(GetFont(), text, x - RowX(row));
  // The end of a broken row is the start of the next one; stay on this row.
  bool lastOfLine = static_cast<size_t>(index) + 1 == Rows().size() ||
                    Rows()[static_cast<size_t>(index) + 1].line != row.line;
  if (!lastOfLine && column == text.size()) column = PrevCharOffset(text, column);
  return {row.line, static_cast<int>(row.begin + column)};
}

TextPos TMemo::PosAt(TPoint p) const {
  TRect area = TextArea();
  int row = topRow_ + (p.Y - area.Top) / LineHeight(GetFont());
  if (p.Y < area.Top) row = topRow_ - 1;
  return PosInRow(std::clamp(row, 0, RowCount() - 1), p.X);
}

int TMemo::CaretX() const {
  TextPos caret = buffer_.Caret();
  const Row& row = Rows()[static_cast<size_t>(RowOf(caret))];
  std::string_view text = RowText(row);
  return RowX(row) + TextWidth(GetFont(), text.substr(0, caret.column - row.begin));
}

// Offsets into Text: every line break counts as CR LF.

int TMemo::Offset(TextPos pos) const {
  int offset = 0;
  for (int l = 0; l < pos.line; ++l) {
    offset += static_cast<int>(buffer_.Lines()[static_cast<size_t>(l)].size()) + 2;
  }
  return offset + pos.column;
}

TextPos TMemo::PosOfOffset(int offset) const {
  const auto& lines = buffer_.Lines();
  TextPos pos;
  while (pos.line + 1 < static_cast<int>(lines.size()) &&
         offset > static_cast<int>(lines[static_cast<size_t>(pos.line)].size())) {
    offset -= static_cast<int>(lines[static_cast<size_t>(pos.line)].size()) + 2;
    ++pos.line;
  }
  pos.column = std::max(0, offset);
  return buffer_.Clamp(pos);
}

int TMemo::SelStart() const { return Offset(buffer_.SelectionStart()); }
int TMemo::SelLength() const { return Offset(buffer_.SelectionEnd()) - SelStart(); }

void TMemo::SetSelStart(int value) {
  buffer_.MoveCaret(PosOfOffset(value), false);
  ShowCaret();
  Invalidate();
}

void TMemo::SetSelLength(int value) {
  TextPos start = buffer_.SelectionStart();
  buffer_.MoveCaret(start, false);
  buffer_.MoveCaret(PosOfOffset(Offset(start) + value), true);
  ShowCaret();
  Invalidate();
}

void TMemo::SelectAll() {
  buffer_.SelectAll();
  Invalidate();
}

// Scrolling.

void TMemo::ScrollTo(int row) {
  int maxTop = std::max(0, RowCount() - VisibleRows());
  Bar().SetRange(maxTop, VisibleRows());
  topRow_ = std::clamp(row, 0, maxTop);
  Bar().SetPosition(topRow_);
}

// Unbroken lines scroll sideways by the width of a few characters a notch, up to the end of
// the widest one.
bool TMemo::ScrollSideways(int notches) {
  if (WordWrap()) return false;
  int widest = 0;
  for (const Row& row : Rows()) widest = std::max(widest, TextWidth(GetFont(), RowText(row)));
  int step = kWheelLines * TextWidth(GetFont(), "n");
  scrollX_ = std::clamp(scrollX_ + notches * step, 0, std::max(0, widest - TextArea().Width()));
  Invalidate();
  return true;
}

void TMemo::ShowCaret() {
  int row = RowOf(buffer_.Caret());
  if (row < topRow_) ScrollTo(row);
  if (row >= topRow_ + VisibleRows()) ScrollTo(row - VisibleRows() + 1);
  if (WordWrap()) return;
  TRect area = TextArea();
  int x = CaretX();
  if (x >= area.Right) scrollX_ += x - area.Right + 1;
  if (x < area.Left) scrollX_ = std::max(0, scrollX_ - (area.Left - x));
}

// Keyboard.

void TMemo::MoveByRows(int rows, bool extend) {
  if (stickyX_ < 0) stickyX_ = CaretX();
  int row = std::clamp(RowOf(buffer_.Caret()) + rows, 0, RowCount() - 1);
  buffer_.MoveCaret(PosInRow(row, stickyX_), extend);
}

bool TMemo::KeyMoves(Key key, InputState state) {
  const Row& row = Rows()[static_cast<size_t>(RowOf(buffer_.Caret()))];
  switch (key) {
    case Key::Up:
      MoveByRows(-1, state.shift);
      return true;
    case Key::Down:
      MoveByRows(1, state.shift);
      return true;
    case Key::PageUp:
      MoveByRows(-VisibleRows(), state.shift);
      return true;
    case Key::PageDown:
      MoveByRows(VisibleRows(), state.shift);
      return true;
    case Key::Home:
      buffer_.MoveCaret(state.ctrl ? TextPos{} : TextPos{row.line, static_cast<int>(row.begin)},
                        state.shift);
      return true;
    case Key::End: {
      TextPos rowEnd = PosInRow(RowOf(buffer_.Caret()), kFarRight);
      buffer_.MoveCaret(state.ctrl ? buffer_.End() : rowEnd, state.shift);
      return true;
    }
    default:
      return false;
  }
}

bool TMemo::KeyDown(Key key, InputState state) {
  ctrlHeld_ = state.ctrl;
  bool vertical = key == Key::Up || key == Key::Down || key == Key::PageUp || key == Key::PageDown;
  if (!vertical) stickyX_ = -1;
  if (KeyMoves(key, state)) {
    Edited(EditOutcome::Moved);
    return true;
  }
  if (key == Key::Enter) {
    if (ReadOnly() || !wantReturns_) return false;
    Edited(buffer_.Insert("\r\n") ? EditOutcome::Changed : EditOutcome::Moved);
    return true;
  }
  EditOutcome outcome = EditKey(buffer_, key, state, ReadOnly());
  Edited(outcome);
  return outcome != EditOutcome::Unused;
}

bool TMemo::KeyPress(const std::string& character) {
  EditOutcome outcome = EditCharacter(buffer_, character, ctrlHeld_, ReadOnly());
  ctrlHeld_ = false;
  Edited(outcome);
  return outcome != EditOutcome::Unused;
}

void TMemo::Edited(EditOutcome outcome) {
  if (outcome == EditOutcome::Unused) return;
  if (outcome == EditOutcome::Changed) {
    CopyBufferToLines();
    rowsValid_ = false;
  }
  ScrollTo(topRow_);
  ShowCaret();
  Invalidate();
  if (outcome == EditOutcome::Changed && OnChange) OnChange(this);
}

// Mouse.

void TMemo::SelectWordAt(TextPos pos) {
  const std::string& line = buffer_.Lines()[static_cast<size_t>(pos.line)];
  size_t begin = static_cast<size_t>(pos.column), end = begin;
  while (begin > 0 && IsWordChar(line[begin - 1])) --begin;
  while (end < line.size() && IsWordChar(line[end])) ++end;
  buffer_.MoveCaret({pos.line, static_cast<int>(begin)}, false);
  buffer_.MoveCaret({pos.line, static_cast<int>(end)}, true);
}

void TMemo::TextMouseDown(TShiftState shift, int x, int y) {
  if (shift.Has(ssDouble)) {
    SelectWordAt(PosAt({x, y}));
  } else {
    buffer_.MoveCaret(PosAt({x, y}), shift.Has(ssShift));
    selecting_ = true;
  }
  stickyX_ = -1;
}

void TMemo::TextMouseMove(TShiftState, int x, int y) {
  if (!selecting_) return;
  buffer_.MoveCaret(PosAt({x, y}), true);
  ShowCaret();
  Invalidate();
}

void TMemo::TextMouseUp() { selecting_ = false; }

// Painting.

void TMemo::PaintWindow(TCanvas& canvas) {
  PaintField(canvas);
  TRect area = TextArea();
  const int lineHeight = LineHeight(canvas.Font);
  const bool showSelection = Focused() && buffer_.HasSelection();
  const TextPos selStart = buffer_.SelectionStart(), selEnd = buffer_.SelectionEnd();
  const auto& rows = Rows();
  for (int r = topRow_; r < static_cast<int>(rows.size()); ++r) {
    int y = area.Top + (r - topRow_) * lineHeight;
    if (y >= area.Bottom) break;
    const Row& row = rows[static_cast<size_t>(r)];
    TextPos rowStart{row.line, static_cast<int>(row.begin)};
    TextPos rowEnd{row.line, static_cast<int>(row.end)};
    size_t from = 0, to = 0;
    if (showSelection && selStart < rowEnd && rowStart < selEnd) {
      from = static_cast<size_t>(std::max(selStart, rowStart).column) - row.begin;
      to = static_cast<size_t>(std::min(selEnd, rowEnd).column) - row.begin;
    }
    DrawEditRow(canvas, area, RowX(row), y, RowText(row), from, to);
  }
  if (Focused() && !ReadOnly()) {
    int row = RowOf(buffer_.Caret()) - topRow_;
    int x = CaretX();
    int y = area.Top + row * lineHeight;
    FillSolid(canvas, TRect{x, y, x + 1, y + lineHeight}.Intersect(area), clWindowText);
  }
  PaintBar(canvas);
}

// What assistive technology is told.

AccStates TMemo::AccStatesOf() const {
  AccStates states = TScrollingText::AccStatesOf().Include(AccState::MultiLine);
  return states.Include(ReadOnly() ? AccState::ReadOnly : AccState::Editable);
}

std::string TMemo::AccTextContent() const {
  std::string text;
  const auto& lines = buffer_.Lines();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  return text;
}

int TMemo::CharOffset(TextPos pos) const {
  const auto& lines = buffer_.Lines();
  int offset = 0;
  for (int l = 0; l < pos.line && l < static_cast<int>(lines.size()); ++l) {
    offset += Utf8Length(lines[static_cast<size_t>(l)]) + 1;
  }
  if (pos.line >= static_cast<int>(lines.size())) return offset;
  const std::string& line = lines[static_cast<size_t>(pos.line)];
  return offset + Utf8Length(line.substr(0, static_cast<size_t>(pos.column)));
}

TextPos TMemo::PosOfCharOffset(int offset) const {
  const auto& lines = buffer_.Lines();
  TextPos pos;
  if (lines.empty()) return pos;
  for (; pos.line + 1 < static_cast<int>(lines.size()); ++pos.line) {
    int length = Utf8Length(lines[static_cast<size_t>(pos.line)]);
    if (offset <= length) break;
    offset -= length + 1;
  }
  pos.column = static_cast<int>(Utf8ByteOffset(lines[static_cast<size_t>(pos.line)], offset));
  return buffer_.Clamp(pos);
}

bool TMemo::AccSetCaretOffset(int offset) {
  if (buffer_.Lines().empty()) return false;
  buffer_.MoveCaret(PosOfCharOffset(offset), false);
  ShowCaret();
  Invalidate();
  return true;
}

// Only characters on the rows the field shows have a place on the screen.
std::optional<TRect> TMemo::AccCharacterBounds(int offset) const {
  if (!Showing() || offset < 0 || offset >= Utf8Length(AccTextContent())) return std::nullopt;
  TextPos pos = PosOfCharOffset(offset);
  int index = RowOf(pos);
  if (index < topRow_ || index >= topRow_ + VisibleRows()) return std::nullopt;
  const Row& row = Rows()[static_cast<size_t>(index)];
  std::string_view text = RowText(row);
  const size_t start = static_cast<size_t>(pos.column) - row.begin;
  const std::string_view rest = text.substr(std::min(start, text.size()));
  const size_t length = rest.empty() ? 0 : Utf8ByteOffset(std::string(rest), 1);
  const int left = RowX(row) + TextWidth(GetFont(), text.substr(0, start));
  const int width = TextWidth(GetFont(), rest.substr(0, length));
  const int lineHeight = LineHeight(GetFont());
  const TPoint origin = ClientToScreen({left, TextArea().Top + (index - topRow_) * lineHeight});
  return Bounds(origin.X, origin.Y, width, lineHeight);
}

std::pair<int, int> TMemo::AccSelectionRange() const {
  return {CharOffset(buffer_.SelectionStart()), CharOffset(buffer_.SelectionEnd())};
}

std::vector<int> TMemo::AccLineStarts() const {
  std::vector<int> starts;
  for (const Row& row : Rows()) {
    starts.push_back(CharOffset({row.line, static_cast<int>(row.begin)}));
  }
  if (starts.empty()) starts.push_back(0);
  return starts;
}

}  // namespace ui
