/*
 * Keeps edited text as a list of lines and turns keys and typed characters into caret moves and
 * edits on it. The selection is the stretch between anchor and caret, in either order, and is
 * empty when they meet. Insert and both deletes remove text through Erase, which leaves caret and
 * anchor together. EditKey and EditCharacter sit on top, call the buffer's public methods and
 * report whether the input was unused, only moved or changed the text.
 */
#include "controls/EditBuffer.h"

#include <algorithm>

#include "backend/Backend.h"
#include "controls/Application.h"
#include "controls/TextDraw.h"

namespace ui {

namespace {
// Lines of text split at CR LF, CR or LF; a final break starts a last, empty line.
std::vector<std::string> SplitKeepingLast(std::string_view text) {
  // Starting with one line means even empty text gives a line: "a\r\nb\n" becomes "a", "b" and "".
  std::vector<std::string> lines{""};
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.emplace_back();
    } else {
      lines.back() += text[i];
    }
  }
  return lines;
}
}  // namespace

void EditBuffer::SetLines(std::vector<std::string> lines) {
  if (lines.empty()) lines.emplace_back();
  if (!multiLine_ && lines.size() > 1) lines.resize(1);
  lines_ = std::move(lines);
  // Clamped only after the new lines are in, since the limits come from them.
  caret_ = anchor_ = Clamp(caret_);
}

std::string EditBuffer::Text() const {
  std::string text;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += lines_[i];
  }
  return text;
}

void EditBuffer::SetText(std::string_view text) { SetLines(SplitKeepingLast(text)); }

std::string EditBuffer::SelectedText() const {
  TextPos from = SelectionStart(), to = SelectionEnd();
  if (from.line == to.line) {
    return Line(from.line).substr(static_cast<size_t>(from.column),
                                  static_cast<size_t>(to.column - from.column));
  }
  std::string text = Line(from.line).substr(static_cast<size_t>(from.column));
  for (int l = from.line + 1; l < to.line; ++l) text += "\r\n" + Line(l);
  return text + "\r\n" + Line(to.line).substr(0, static_cast<size_t>(to.column));
}

TextPos EditBuffer::Clamp(TextPos pos) const {
  // The line is settled first because the column limit depends on it. There must be at least one
  // line, or the upper bound would fall below zero.
  pos.line = std::clamp(pos.line, 0, static_cast<int>(lines_.size()) - 1);
  pos.column = std::clamp(pos.column, 0, static_cast<int>(Line(pos.line).size()));
  return pos;
}

void EditBuffer::MoveCaret(TextPos to, bool extend) {
  caret_ = Clamp(to);
  if (!extend) anchor_ = caret_;
}

void EditBuffer::SelectAll() {
  anchor_ = {};
  caret_ = End();
}

TextPos EditBuffer::End() const {
  int last = static_cast<int>(lines_.size()) - 1;
  return {last, static_cast<int>(Line(last).size())};
}

// At the end of the text the position comes back unchanged, which tells DeleteForward that nothing
// is left to delete.
TextPos EditBuffer::After(TextPos pos) const {
  const std::string& line = Line(pos.line);
  if (pos.column < static_cast<int>(line.size())) {
    return {pos.line, static_cast<int>(NextCharOffset(line, static_cast<size_t>(pos.column)))};
  }
  if (pos.line + 1 < static_cast<int>(lines_.size())) return {pos.line + 1, 0};
  return pos;
}

TextPos EditBuffer::Before(TextPos pos) const {
  if (pos.column > 0) {
    return {pos.line,
            static_cast<int>(PrevCharOffset(Line(pos.line), static_cast<size_t>(pos.column)))};
  }
  if (pos.line > 0) return {pos.line - 1, static_cast<int>(Line(pos.line - 1).size())};
  return pos;
}

// Expects from not to lie after to. Erasing {0,2} to {2,1} in "abcd", "ef", "ghi" joins "ab" and
// "hi" into "abhi" and drops the other two lines.
void EditBuffer::Erase(TextPos from, TextPos to) {
  auto& first = lines_[static_cast<size_t>(from.line)];
  // Copied before first is changed, as both may be the same line.
  std::string tail = Line(to.line).substr(static_cast<size_t>(to.column));
  first = first.substr(0, static_cast<size_t>(from.column)) + tail;
  lines_.erase(lines_.begin() + from.line + 1, lines_.begin() + to.line + 1);
  caret_ = anchor_ = from;
}

bool EditBuffer::Insert(std::string_view text) {
  bool hadSelection = HasSelection();
  if (hadSelection) Erase(SelectionStart(), SelectionEnd());
  std::vector<std::string> pieces = SplitKeepingLast(text);
  // A single line takes what comes before the first line break, as pasting into a field does.
  if (!multiLine_) pieces.resize(1);
  // With nothing to insert, the text changed only if a selection was removed. Cutting relies on
  // this.
  if (pieces.size() == 1 && pieces[0].empty()) return hadSelection;
  auto& line = lines_[static_cast<size_t>(caret_.line)];
  std::string tail = line.substr(static_cast<size_t>(caret_.column));
  line = line.substr(0, static_cast<size_t>(caret_.column)) + pieces[0];
  // This may move the lines in memory, so the reference line must not be used afterwards.
  lines_.insert(lines_.begin() + caret_.line + 1, pieces.begin() + 1, pieces.end());
  int last = caret_.line + static_cast<int>(pieces.size()) - 1;
  // The caret is set before the tail goes back on, so it lands right after the inserted text.
  // Inserting "X\nYZ" at column 2 of "abcd" gives "abX" and "YZcd" with the caret at {1,2}.
  caret_ = anchor_ = {last, static_cast<int>(Line(last).size())};
  lines_[static_cast<size_t>(last)] += tail;
  return true;
}

bool EditBuffer::DeleteBackward() {
  // Selects the character before the caret, or the line break at column 0, so that Erase handles
  // it like any selection. At the start of the text the selection stays empty and the next test
  // answers false.
  if (!HasSelection()) anchor_ = Before(caret_);
  if (!HasSelection()) return false;
  Erase(SelectionStart(), SelectionEnd());
  return true;
}

bool EditBuffer::DeleteForward() {
  if (!HasSelection()) anchor_ = After(caret_);
  if (!HasSelection()) return false;
  Erase(SelectionStart(), SelectionEnd());
  return true;
}

namespace {
EditOutcome Moved(EditBuffer& buffer, TextPos to, bool extend) {
  buffer.MoveCaret(to, extend);
  return EditOutcome::Moved;
}

// An edit that changed nothing still counts as Moved, so the key isn't reported as unused.
EditOutcome Edited(bool changed) { return changed ? EditOutcome::Changed : EditOutcome::Moved; }

// A plain Left or Right with a selection lands on its near edge.
TextPos Stepped(const EditBuffer& buffer, Key key, bool extend) {
  if (!extend && buffer.HasSelection()) {
    return key == Key::Left ? buffer.SelectionStart() : buffer.SelectionEnd();
  }
  return key == Key::Left ? buffer.Before(buffer.Caret()) : buffer.After(buffer.Caret());
}
}  // namespace

EditOutcome EditKey(EditBuffer& buffer, Key key, InputState state, bool readOnly) {
  TextPos caret = buffer.Caret();
  int lineEnd = static_cast<int>(buffer.Lines()[static_cast<size_t>(caret.line)].size());
  switch (key) {
    case Key::Left:
    case Key::Right:
      return Moved(buffer, Stepped(buffer, key, state.shift), state.shift);
    case Key::Home:
      return Moved(buffer, {caret.line, 0}, state.shift);
    case Key::End:
      return Moved(buffer, {caret.line, lineEnd}, state.shift);
    case Key::Backspace:
      return readOnly ? EditOutcome::Moved : Edited(buffer.DeleteBackward());
    case Key::Delete:
      return readOnly ? EditOutcome::Moved : Edited(buffer.DeleteForward());
    case Key::Space:
      // Ctrl with Space types nothing and is left to the caller.
      if (state.ctrl) return EditOutcome::Unused;
      return readOnly ? EditOutcome::Moved : Edited(buffer.Insert(" "));
    default:
      return EditOutcome::Unused;
  }
}

namespace {
// The letter of a Ctrl command, whether it came as the letter or as its control character.
char CommandLetter(const std::string& character, bool ctrl) {
  if (character.size() != 1) return 0;
  unsigned char c = static_cast<unsigned char>(character[0]);
  // 1 becomes 'a', 3 'c', 22 'v' and 24 'x', even without the ctrl flag. Other control characters
  // become letters too, so they end as Unused and are not inserted.
  if (c >= 1 && c <= 26) return static_cast<char>('a' + c - 1);
  if (!ctrl) return 0;
  return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
}
}  // namespace

EditOutcome EditCharacter(EditBuffer& buffer, const std::string& character, bool ctrl,
                          bool readOnly) {
  switch (CommandLetter(character, ctrl)) {
    // Zero means ordinary text, which is inserted below the switch.
    case 0:
      break;
    case 'a':
      buffer.SelectAll();
      return EditOutcome::Moved;
    case 'c':
      // Without a selection the clipboard keeps what it holds.
      if (buffer.HasSelection()) Application->GetBackend().SetClipboardText(buffer.SelectedText());
      return EditOutcome::Moved;
    case 'x':
      if (!buffer.HasSelection() || readOnly) return EditOutcome::Moved;
      // Must come before the insert, which deletes the selected text.
      Application->GetBackend().SetClipboardText(buffer.SelectedText());
      return Edited(buffer.Insert(""));
    case 'v':
      if (readOnly) return EditOutcome::Moved;
      return Edited(buffer.Insert(Application->GetBackend().ClipboardText()));
    default:
      return EditOutcome::Unused;
  }
  if (readOnly || character.empty()) return EditOutcome::Unused;
  return Edited(buffer.Insert(character));
}

}  // namespace ui
