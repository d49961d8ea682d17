#pragma once
// The text behind edit fields (memos, the edit part of combo boxes): lines, a caret and the
// anchor of a selection, with the edits and caret moves every field shares. Positions count
// bytes of UTF-8 and always lie between characters.

#include <compare>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

enum class Key;
struct InputState;

struct TextPos {
  int line = 0;
  int column = 0;
  friend auto operator<=>(const TextPos&, const TextPos&) = default;
};

class EditBuffer {
 public:
  // A single-line buffer keeps line breaks out of its text: it keeps the first line.
  explicit EditBuffer(bool multiLine) : multiLine_(multiLine) {}

  // Never empty: an empty buffer holds one empty line.
  const std::vector<std::string>& Lines() const { return lines_; }
  // Replaces the text; the caret stays where it still fits and the selection goes.
  void SetLines(std::vector<std::string> lines);
  // The lines joined with CR LF.
  std::string Text() const;
  void SetText(std::string_view text);

  TextPos Caret() const { return caret_; }
  TextPos Anchor() const { return anchor_; }
  bool HasSelection() const { return caret_ != anchor_; }
  TextPos SelectionStart() const { return std::min(caret_, anchor_); }
  TextPos SelectionEnd() const { return std::max(caret_, anchor_); }
  // The selected text with CR LF between lines.
  std::string SelectedText() const;

  // Moves the caret; with extend the anchor stays and the selection grows or shrinks.
  void MoveCaret(TextPos to, bool extend);
  void SelectAll();
  TextPos Clamp(TextPos pos) const;
  // The position one character on or back, across line ends.
  TextPos After(TextPos pos) const;
  TextPos Before(TextPos pos) const;
  TextPos End() const;

  // Edits; each answers whether the text changed. Insert replaces the selection.
  bool Insert(std::string_view text);
  bool DeleteBackward();
  bool DeleteForward();

 private:
  const std::string& Line(int index) const { return lines_[static_cast<size_t>(index)]; }
  void Erase(TextPos from, TextPos to);

  bool multiLine_;
  std::vector<std::string> lines_{""};
  TextPos caret_;
  TextPos anchor_;
};

// What a key did to a field.
enum class EditOutcome { Unused, Moved, Changed };

// The keys every edit field treats alike: Left, Right, Home, End (within the line), Backspace,
// Delete and Space; Shift extends the selection. Read-only fields only move.
EditOutcome EditKey(EditBuffer& buffer, Key key, InputState state, bool readOnly);
// A typed character; with Ctrl held (or as a control character) A selects everything and C, X
// and V copy, cut and paste through the window system's clipboard.
EditOutcome EditCharacter(EditBuffer& buffer, const std::string& character, bool ctrl,
                          bool readOnly);

}  // namespace ui
