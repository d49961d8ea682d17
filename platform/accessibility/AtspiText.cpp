// The Text interface: characters, words, lines, caret, selection and where characters are.

#include <algorithm>

#include "accessibility/AtspiServer.h"
#include "graphics/Utf8.h"

namespace ui::atspi {

namespace {

// Needs userdata to be a TAccessible whose AccText() is not null, so the find callback given to
// AddTextTable has to name only objects that have text.
TAccessibleText& TextOf(void* userdata) { return *static_cast<TAccessible*>(userdata)->AccText(); }

// Half-open and counted in characters, not bytes: {3, 5} covers characters 3 and 4.
struct Range {
  int start = 0;
  int end = 0;
};

// Granularities of GetStringAtOffset; GetTextAtOffset's boundaries map onto them.
enum Granularity : uint32_t { kChar = 0, kWord = 1, kSentence = 2, kLine = 3, kParagraph = 4 };

// Kinds 1 and 2 both become kWord, 3 and 4 both kSentence; 5 and every higher number end up as
// kLine, so an unknown kind still gets an answer.
uint32_t GranularityOfBoundary(uint32_t boundary) {
  switch (boundary) {
    case 0: return kChar;
    case 1:
    case 2: return kWord;
    case 3:
    case 4: return kSentence;
    default: return kLine;
  }
}

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Finds the unit around offset. chars must be the decoded content of text, because the line starts
// from text are used as indexes into it. An offset outside the text is clamped, so at the very end
// kChar gives an empty range.
Range RangeAt(const TAccessibleText& text, const std::u32string& chars, int offset,
              uint32_t granularity) {
  const int length = static_cast<int>(chars.size());
  offset = std::clamp(offset, 0, length);
  switch (granularity) {
    case kChar: return {offset, std::min(offset + 1, length)};
    // The blanks after a word belong to it, so that neighbouring words join without gaps. In "ab
    // cd" offset 1 gives {0, 3}, and so does offset 2, the blank itself; offset 3 gives {3, 5}.
    case kWord: {
      int start = offset;
      while (start > 0 && !IsSpace(chars[static_cast<size_t>(start - 1)])) --start;
      int end = offset;
      while (end < length && !IsSpace(chars[static_cast<size_t>(end)])) ++end;
      while (end < length && IsSpace(chars[static_cast<size_t>(end)])) ++end;
      return {start, end};
    }
    case kLine: {
      std::vector<int> starts = text.AccLineStarts();
      // The first start beyond offset ends the line, and the one before it begins it; this needs
      // the starts in ascending order. With starts 0, 6, 12, offset 6 gives {6, 12}, and offset 14
      // runs from 12 to the end of the text. Without starts the whole text is one line.
      auto next = std::upper_bound(starts.begin(), starts.end(), offset);
      int start = next == starts.begin() ? 0 : *(next - 1);
      return {start, next == starts.end() ? length : *next};
    }
    // Sentences are treated as paragraphs, and unknown granularities land here too. The line break
    // belongs to the paragraph it ends: in "ab\ncd" offset 1 gives {0, 3} and offset 3 gives {3,
    // 5}, where the min keeps the end inside the text.
    default: {
      int start = offset;
      while (start > 0 && chars[static_cast<size_t>(start - 1)] != '\n') --start;
      int end = offset;
      while (end < length && chars[static_cast<size_t>(end)] != '\n') ++end;
      return {start, std::min(end + 1, length)};
    }
  }
}

std::string Slice(const std::string& text, int start, int end) {
  size_t from = Utf8ByteOffset(text, start);
  size_t to = Utf8ByteOffset(text, end);
  // The sizes are unsigned, so a reversed range must be caught before the subtraction; it gives an
  // empty string.
  return to > from ? text.substr(from, to - from) : std::string();
}

int ReplyRange(sd_bus_message* m, const std::string& text, Range r) {
  return Sd().reply_method_return(m, "sii", Slice(text, r.start, r.end).c_str(), r.start, r.end);
}

int GetCharacterCount(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                      void* userdata, sd_bus_error*) {
  // Counts characters, the unit of the offsets in this interface, not the bytes of the UTF-8
  // content.
  return Sd().message_append(reply, "i", Utf8Length(TextOf(userdata).AccTextContent()));
}

int GetCaretOffset(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                   void* userdata, sd_bus_error*) {
  return Sd().message_append(reply, "i", TextOf(userdata).AccCaretOffset());
}

int GetText(sd_bus_message* m, void* userdata, sd_bus_error*) {
  int start = 0, end = 0;
  if (int r = Sd().message_read(m, "ii", &start, &end); r < 0) return r;
  std::string text = TextOf(userdata).AccTextContent();
  // A negative end stands for the end of the text, so (0, -1) asks for all of it.
  if (end < 0) end = Utf8Length(text);
  return Sd().reply_method_return(m, "s", Slice(text, std::max(start, 0), end).c_str());
}

// Reads an offset and a granularity or boundary kind, and replies with the range there.
int TextRangeReply(sd_bus_message* m, void* userdata, bool boundary, int shift) {
  int offset = 0;
  uint32_t kind = 0;
  if (int r = Sd().message_read(m, "iu", &offset, &kind); r < 0) return r;
  TAccessibleText& text = TextOf(userdata);
  std::string content = text.AccTextContent();
  std::u32string chars = DecodeUtf8(content);
  uint32_t granularity = boundary ? GranularityOfBoundary(kind) : kind;
  Range at = RangeAt(text, chars, offset, granularity);
  // The neighbour is found by looking up the character just outside the current unit. For words in
  // "ab cd", offset 4 lies in {3, 5}; the unit before it is the one around character 2, {0, 3}. At
  // the start of the text there is none, and the reply is the empty range {0, 0}.
  if (shift < 0) at = at.start > 0 ? RangeAt(text, chars, at.start - 1, granularity) : Range{};
  if (shift > 0) {
    // The end is exclusive, so at.end is already the first character of the next unit. In the last
    // unit the reply is an empty range at the end of the text.
    at = at.end < static_cast<int>(chars.size()) ? RangeAt(text, chars, at.end, granularity)
                                                 : Range{at.end, at.end};
  }
  return ReplyRange(m, content, at);
}

int GetStringAtOffset(sd_bus_message* m, void* u, sd_bus_error*) {
  return TextRangeReply(m, u, false, 0);
}
int GetTextAtOffset(sd_bus_message* m, void* u, sd_bus_error*) {
  return TextRangeReply(m, u, true, 0);
}
int GetTextBeforeOffset(sd_bus_message* m, void* u, sd_bus_error*) {
  return TextRangeReply(m, u, true, -1);
}
int GetTextAfterOffset(sd_bus_message* m, void* u, sd_bus_error*) {
  return TextRangeReply(m, u, true, 1);
}

int GetCharacterAtOffset(sd_bus_message* m, void* userdata, sd_bus_error*) {
  int offset = 0;
  if (int r = Sd().message_read(m, "i", &offset); r < 0) return r;
  std::u32string chars = DecodeUtf8(TextOf(userdata).AccTextContent());
  // The offset comes from the caller and is checked before it is used as an index; outside the
  // text the reply is 0, inside it the code point.
  bool inside = offset >= 0 && offset < static_cast<int>(chars.size());
  return Sd().reply_method_return(
      m, "i", inside ? static_cast<int>(chars[static_cast<size_t>(offset)]) : 0);
}

int SetCaretOffset(sd_bus_message* m, void* userdata, sd_bus_error*) {
  int offset = 0;
  if (int r = Sd().message_read(m, "i", &offset); r < 0) return r;
  auto* object = static_cast<TAccessible*>(userdata);
  // The work captures the offset alone and is handed the object anew when it runs, since userdata
  // may be gone by then. The reply therefore goes out before the caret moves: it says that the
  // request was taken, not that the offset was valid.
  AtspiServer::Current().PutOff(
      object, [offset](TAccessible& o) { o.AccText()->AccSetCaretOffset(offset); });
  return Sd().reply_method_return(m, "b", 1);
}

int GetNSelections(sd_bus_message* m, void* userdata, sd_bus_error*) {
  auto [start, end] = TextOf(userdata).AccSelectionRange();
  // There is at most one selection, and a range whose start equals its end is a bare caret and
  // counts as none.
  return Sd().reply_method_return(m, "i", end > start ? 1 : 0);
}

int GetSelection(sd_bus_message* m, void* userdata, sd_bus_error*) {
  int which = 0;
  if (int r = Sd().message_read(m, "i", &which); r < 0) return r;
  auto [start, end] = TextOf(userdata).AccSelectionRange();
  // Only index 0 can name a selection; another index, or an empty selection, is answered with 0, 0
  // and not with an error.
  if (which != 0 || end <= start) start = end = 0;
  return Sd().reply_method_return(m, "ii", start, end);
}

// Scales the bounds of one character to device pixels. Type 0 keeps their origin; other types make
// them relative to the object's top left corner. At scale 2, a character at Left 30 in an object
// at Left 10 gives 60 - 20 = 40. A character without bounds gives a default rectangle, and an
// object without bounds leaves the position unshifted.
TRect CharacterExtents(void* userdata, int offset, uint32_t type) {
  std::optional<TRect> r = TextOf(userdata).AccCharacterBounds(offset);
  if (!r) return {};
  const int s = AtspiServer::Current().Scale();
  TRect scaled{r->Left * s, r->Top * s, r->Right * s, r->Bottom * s};
  if (type == 0) return scaled;
  auto* object = static_cast<TAccessible*>(userdata);
  std::optional<TRect> own = object->AccBounds();
  return own ? scaled.Offset(-own->Left * s, -own->Top * s) : scaled;
}

int GetCharacterExtents(sd_bus_message* m, void* userdata, sd_bus_error*) {
  int offset = 0;
  uint32_t type = 0;
  if (int r = Sd().message_read(m, "iu", &offset, &type); r < 0) return r;
  TRect e = CharacterExtents(userdata, offset, type);
  return Sd().reply_method_return(m, "iiii", e.Left, e.Top, e.Width(), e.Height());
}

int GetRangeExtents(sd_bus_message* m, void* userdata, sd_bus_error*) {
  int start = 0, end = 0;
  uint32_t type = 0;
  if (int r = Sd().message_read(m, "iiu", &start, &end, &type); r < 0) return r;
  TRect all;
  for (int i = start; i < end; ++i) {
    TRect e = CharacterExtents(userdata, i, type);
    // Empty rectangles are left out, as joining one in would stretch the result towards its
    // position. The first one that is not empty replaces the empty start value: 10 to 18 followed
    // by 18 to 26 gives 10 to 26.
    if (e.IsEmpty()) continue;
    all = all.IsEmpty() ? e
                        : TRect{std::min(all.Left, e.Left), std::min(all.Top, e.Top),
                                std::max(all.Right, e.Right), std::max(all.Bottom, e.Bottom)};
  }
  return Sd().reply_method_return(m, "iiii", all.Left, all.Top, all.Width(), all.Height());
}

int GetOffsetAtPoint(sd_bus_message* m, void*, sd_bus_error*) {
  return Sd().reply_method_return(m, "i", -1);
}

// The text has no attributes of its own to tell.
int GetAttributesAt(sd_bus_message* m, void* userdata, sd_bus_error*) {
  int offset = 0;
  if (int r = Sd().message_read(m, "i", &offset); r < 0) return r;
  // The first 0 is the number of entries in the dictionary, the second the start of the run. One
  // run without attributes covers the whole text, whatever the offset.
  return Sd().reply_method_return(m, "a{ss}ii", 0, 0,
                                  Utf8Length(TextOf(userdata).AccTextContent()));
}

int GetAttributeRun(sd_bus_message* m, void* userdata, sd_bus_error*) {
  int offset = 0, defaults = 0;
  if (int r = Sd().message_read(m, "ib", &offset, &defaults); r < 0) return r;
  return Sd().reply_method_return(m, "a{ss}ii", 0, 0,
                                  Utf8Length(TextOf(userdata).AccTextContent()));
}

int GetAttributeValue(sd_bus_message* m, void*, sd_bus_error*) {
  int offset = 0;
  const char* name = nullptr;
  if (int r = Sd().message_read(m, "is", &offset, &name); r < 0) return r;
  return Sd().reply_method_return(m, "s", "");
}

int GetDefaultAttributes(sd_bus_message* m, void*, sd_bus_error*) {
  return Sd().reply_method_return(m, "a{ss}", 0);
}

// Serves AddSelection, RemoveSelection and SetSelection alike: it reads no arguments, so their
// different signatures do not matter, and answers false.
int RefuseSelectionChange(sd_bus_message* m, void*, sd_bus_error*) {
  return Sd().reply_method_return(m, "b", 0);
}

// The signatures must agree with the format strings in the handlers, so change both together: "iu"
// and "sii", for example, are what TextRangeReply reads and ReplyRange sends. Property getters
// append to a reply handed to them, while methods send their own. sd-bus keeps using the table
// after it is added, so it has to outlive the slot.
sd_bus_vtable kText[] = {
    kTableStart,
    SD_BUS_PROPERTY("CharacterCount", "i", GetCharacterCount, 0, 0),
    SD_BUS_PROPERTY("CaretOffset", "i", GetCaretOffset, 0, 0),
    SD_BUS_METHOD("GetStringAtOffset", "iu", "sii", GetStringAtOffset, 0),
    SD_BUS_METHOD("GetText", "ii", "s", GetText, 0),
    SD_BUS_METHOD("SetCaretOffset", "i", "b", SetCaretOffset, 0),
    SD_BUS_METHOD("GetTextBeforeOffset", "iu", "sii", GetTextBeforeOffset, 0),
    SD_BUS_METHOD("GetTextAtOffset", "iu", "sii", GetTextAtOffset, 0),
    SD_BUS_METHOD("GetTextAfterOffset", "iu", "sii", GetTextAfterOffset, 0),
    SD_BUS_METHOD("GetCharacterAtOffset", "i", "i", GetCharacterAtOffset, 0),
    SD_BUS_METHOD("GetAttributeValue", "is", "s", GetAttributeValue, 0),
    SD_BUS_METHOD("GetAttributes", "i", "a{ss}ii", GetAttributesAt, 0),
    SD_BUS_METHOD("GetDefaultAttributes", "", "a{ss}", GetDefaultAttributes, 0),
    SD_BUS_METHOD("GetCharacterExtents", "iu", "iiii", GetCharacterExtents, 0),
    SD_BUS_METHOD("GetOffsetAtPoint", "iiu", "i", GetOffsetAtPoint, 0),
    SD_BUS_METHOD("GetNSelections", "", "i", GetNSelections, 0),
    SD_BUS_METHOD("GetSelection", "i", "ii", GetSelection, 0),
    SD_BUS_METHOD("AddSelection", "ii", "b", RefuseSelectionChange, 0),
    SD_BUS_METHOD("RemoveSelection", "i", "b", RefuseSelectionChange, 0),
    SD_BUS_METHOD("SetSelection", "iii", "b", RefuseSelectionChange, 0),
    SD_BUS_METHOD("GetRangeExtents", "iiu", "iiii", GetRangeExtents, 0),
    SD_BUS_METHOD("GetAttributeRun", "ib", "a{ss}ii", GetAttributeRun, 0),
    SD_BUS_METHOD("GetDefaultAttributeSet", "", "a{ss}", GetDefaultAttributes, 0),
    SD_BUS_VTABLE_END,
};

}  // namespace

void AddTextTable(sd_bus* bus, std::vector<sd_bus_slot*>& slots, sd_bus_object_find_t find) {
  sd_bus_slot* slot = nullptr;
  // A slot is stored only if the table was added; the owner of slots has to release it. After a
  // failure the Text interface is simply not offered.
  if (AddFallbackTable(bus, &slot, kPathPrefix, "org.a11y.atspi.Text", kText, find, nullptr) >= 0) {
    slots.push_back(slot);
  }
}

}  // namespace ui::atspi
