#include "controls/Rtf.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>

namespace ui {

std::string RtfParagraph::Text() const {
  std::string text;
  for (const RtfRun& run : runs) text += run.text;
  return text;
}

std::string RtfDocument::PlainText() const {
  std::string text;
  for (size_t i = 0; i < paragraphs.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += paragraphs[i].Text();
  }
  return text;
}

namespace {

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Code page 1252: Latin-1 but for the printable characters it puts at $80-$9F.
char32_t FromCp1252(uint8_t byte) {
  static constexpr char32_t kHigh[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  if (byte >= 0x80 && byte < 0xA0) return kHigh[byte - 0x80];
  return byte;
}

// \uN carries a signed 16-bit number: characters above $7FFF are written negative. Anything
// outside that range, and a surrogate half, which is no character on its own, shows as the
// replacement character rather than as bytes that are not UTF-8.
char32_t FromUnicodeParameter(int parameter) {
  constexpr char32_t kReplacement = 0xFFFD;
  if (parameter < -32768 || parameter > 65535) return kReplacement;
  auto c = static_cast<char32_t>(parameter < 0 ? parameter + 65536 : parameter);
  return c >= 0xD800 && c <= 0xDFFF ? kReplacement : c;
}

const std::map<std::string, char32_t, std::less<>>& SpecialCharacters() {
  static const std::map<std::string, char32_t, std::less<>> specials{
      {"emdash", 0x2014}, {"endash", 0x2013},    {"bullet", 0x2022},    {"lquote", 0x2018},
      {"rquote", 0x2019}, {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"tab", U'\t'},
      {"emspace", U' '},  {"enspace", U' '},     {"qmspace", U' '}};
  return specials;
}

// Destinations whose text is not part of the document.
bool IsIgnoredDestination(std::string_view word) {
  static const std::set<std::string, std::less<>> ignored{
      "author",    "comment",  "company",   "creatim",    "doccomm",
      "filetbl",   "fldinst",  "footer",    "footerf",    "footerl",
      "footerr",   "footnote", "generator", "header",     "headerf",
      "headerl",   "headerr",  "info",      "keywords",   "listoverridetable",
      "listtable", "object",   "operator",  "pict",       "printim",
      "revtbl",    "revtim",   "rsidtbl",   "stylesheet", "subject",
      "title",     "xmlnstbl"};
  return ignored.count(word) != 0;
}

class RtfReader {
 public:
  explicit RtfReader(std::string_view text) : text_(text) {}
  RtfDocument Read();

 private:
  enum class Destination { Text, FontTable, ColorTable, Skip };
  // What a group saves and restores.
  struct State {
    Destination destination = Destination::Text;
    int font = -1;   // a number of the font table; -1: the document's default font
    int color = -1;  // an index of the colour table; -1: automatic
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    TAlignment alignment = taLeftJustify;
    int unicodeSkip = 1;  // characters that stand in for a \uN character
  };

  void OpenGroup();
  void CloseGroup();
  void ReadControl();
  void ControlWord(std::string_view word, std::optional<int> parameter);
  void FormatWord(std::string_view word, std::optional<int> parameter);
  void ControlSymbol(char symbol);
  void Character(char32_t c);
  void EndFontEntry();
  void EndColorEntry();
  void EndParagraph();
  RtfCharFormat Format() const;

  std::string_view text_;
  size_t pos_ = 0;
  std::vector<State> saved_;
  State state_;
  bool groupJustOpened_ = false;
  int skipCharacters_ = 0;

  std::map<int, std::string> fonts_;
  int defaultFont_ = -1;
  int fontEntry_ = -1;
  std::string fontName_;
  std::vector<std::optional<TColor>> colors_;
  std::optional<int> red_, green_, blue_;

  RtfDocument document_;
  RtfParagraph paragraph_;
};

RtfDocument RtfReader::Read() {
  while (pos_ < text_.size()) {
    char c = text_[pos_];
    if (c == '{') {
      ++pos_;
      OpenGroup();
      continue;
    }
    bool opened = groupJustOpened_;
    groupJustOpened_ = false;
    if (c == '}') {
      ++pos_;
      CloseGroup();
      if (saved_.empty()) break;  // the document's own group is closed
    } else if (c == '\\') {
      groupJustOpened_ = opened;
      ReadControl();
      groupJustOpened_ = false;
    } else {
      ++pos_;
      // Line breaks in the source are only there to keep its lines short.
      if (c != '\r' && c != '\n') Character(FromCp1252(static_cast<uint8_t>(c)));
    }
  }
  if (!paragraph_.runs.empty()) EndParagraph();
  return std::move(document_);
}

void RtfReader::OpenGroup() {
  saved_.push_back(state_);
  groupJustOpened_ = true;
  skipCharacters_ = 0;
}

void RtfReader::CloseGroup() {
  if (state_.destination == Destination::FontTable) EndFontEntry();
  skipCharacters_ = 0;
  if (saved_.empty()) return;
  state_ = saved_.back();
  saved_.pop_back();
}

void RtfReader::ReadControl() {
  ++pos_;  // the backslash
  if (pos_ >= text_.size()) return;
  char c = text_[pos_];
  if (!std::isalpha(static_cast<unsigned char>(c))) {
    ++pos_;
    ControlSymbol(c);
    return;
  }
  size_t start = pos_;
  while (pos_ < text_.size() && std::isalpha(static_cast<unsigned char>(text_[pos_]))) ++pos_;
  std::string_view word = text_.substr(start, pos_ - start);
  std::optional<int> parameter;
  size_t digits = pos_ + (pos_ < text_.size() && text_[pos_] == '-' ? 1 : 0);
  if (digits < text_.size() && std::isdigit(static_cast<unsigned char>(text_[digits]))) {
    bool negative = digits > pos_;
    long value = 0;
    for (pos_ = digits;
         pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_])); ++pos_) {
      value = std::min(value * 10 + (text_[pos_] - '0'), 1L << 30);
    }
    parameter = static_cast<int>(negative ? -value : value);
  }
  if (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;  // the delimiter belongs to the word
  ControlWord(word, parameter);
}

void RtfReader::ControlSymbol(char symbol) {
  switch (symbol) {
    case '\\':
    case '{':
    case '}':
      Character(static_cast<unsigned char>(symbol));
      break;
    case '~':
      Character(0x00A0);
      break;
    case '_':
      Character(U'-');
      break;
    case '\'': {
      uint8_t byte = 0;
      for (int i = 0;
           i < 2 && pos_ < text_.size() && std::isxdigit(static_cast<unsigned char>(text_[pos_]));
           ++i) {
        char h = static_cast<char>(std::tolower(static_cast<unsigned char>(text_[pos_++])));
        byte = static_cast<uint8_t>(byte * 16 + (h <= '9' ? h - '0' : h - 'a' + 10));
      }
      Character(FromCp1252(byte));
      break;
    }
    case '*':
      if (groupJustOpened_) state_.destination = Destination::Skip;
      break;
    case '\r':
    case '\n':
      if (state_.destination == Destination::Text) EndParagraph();
      break;
    default:
      break;  // optional hyphens and the like show nothing
  }
}

void RtfReader::ControlWord(std::string_view word, std::optional<int> parameter) {
  if (state_.destination == Destination::Skip) return;
  if (word == "fonttbl") {
    state_.destination = Destination::FontTable;
  } else if (word == "colortbl") {
    state_.destination = Destination::ColorTable;
  } else if (IsIgnoredDestination(word)) {
    state_.destination = Destination::Skip;
  } else if (state_.destination == Destination::FontTable) {
    if (word == "f" && parameter) fontEntry_ = *parameter;
  } else if (state_.destination == Destination::ColorTable) {
    int value = std::clamp(parameter.value_or(0), 0, 255);
    if (word == "red") red_ = value;
    if (word == "green") green_ = value;
    if (word == "blue") blue_ = value;
  } else if (word == "par" || word == "line") {
    EndParagraph();
  } else if (word == "pard") {
    state_.alignment = taLeftJustify;
  } else if (word == "deff" && parameter) {
    defaultFont_ = *parameter;
  } else if (word == "uc" && parameter) {
    state_.unicodeSkip = std::max(0, *parameter);
  } else if (word == "u" && parameter) {
    Character(FromUnicodeParameter(*parameter));
    skipCharacters_ = state_.unicodeSkip;
  } else if (auto special = SpecialCharacters().find(word); special != SpecialCharacters().end()) {
    Character(special->second);
  } else {
    FormatWord(word, parameter);
  }
}

void RtfReader::FormatWord(std::string_view word, std::optional<int> parameter) {
  bool on = parameter.value_or(1) != 0;
  if (word == "b") {
    state_.bold = on;
  } else if (word == "i") {
    state_.italic = on;
  } else if (word == "ul") {
    state_.underline = on;
  } else if (word == "ulnone") {
    state_.underline = false;
  } else if (word == "fs" && parameter && *parameter > 0) {
    state_.halfPoints = *parameter;
  } else if (word == "cf" && parameter) {
    state_.color = *parameter;
  } else if (word == "f" && parameter) {
    state_.font = *parameter;
  } else if (word == "plain") {
    State plain;
    plain.destination = state_.destination;
    plain.alignment = state_.alignment;
    plain.unicodeSkip = state_.unicodeSkip;
    state_ = plain;
  } else if (word == "qc" || word == "qr" || word == "ql" || word == "qj") {
    state_.alignment = word == "qc" ? taCenter : word == "qr" ? taRightJustify : taLeftJustify;
  }
}

void RtfReader::Character(char32_t c) {
  if (skipCharacters_ > 0) {
    --skipCharacters_;
    return;
  }
  switch (state_.destination) {
    case Destination::Skip:
      return;
    case Destination::FontTable:
      if (c == U';') {
        EndFontEntry();
      } else {
        AppendUtf8(fontName_, c);
      }
      return;
    case Destination::ColorTable:
      if (c == U';') EndColorEntry();
      return;
    case Destination::Text:
      break;
  }
  RtfCharFormat format = Format();
  if (paragraph_.runs.empty() || !(paragraph_.runs.back().format == format)) {
    paragraph_.runs.push_back({"", format});
  }
  AppendUtf8(paragraph_.runs.back().text, c);
}

void RtfReader::EndFontEntry() {
  auto first = fontName_.find_first_not_of(' ');
  auto last = fontName_.find_last_not_of(' ');
  if (fontEntry_ >= 0 && first != std::string::npos) {
    fonts_[fontEntry_] = fontName_.substr(first, last - first + 1);
  }
  fontName_.clear();
  fontEntry_ = -1;
}

void RtfReader::EndColorEntry() {
  // An entry without components is the automatic colour.
  if (red_ || green_ || blue_) {
    colors_.push_back(RGB(static_cast<uint8_t>(red_.value_or(0)),
                          static_cast<uint8_t>(green_.value_or(0)),
                          static_cast<uint8_t>(blue_.value_or(0))));
  } else {
    colors_.emplace_back();
  }
  red_ = green_ = blue_ = std::nullopt;
}

void RtfReader::EndParagraph() {
  paragraph_.mark = Format();
  paragraph_.alignment = state_.alignment;
  document_.paragraphs.push_back(std::move(paragraph_));
  paragraph_ = {};
}

RtfCharFormat RtfReader::Format() const {
  RtfCharFormat format;
  auto font = fonts_.find(state_.font >= 0 ? state_.font : defaultFont_);
  if (font != fonts_.end()) format.face = font->second;
  format.halfPoints = state_.halfPoints;
  format.bold = state_.bold;
  format.italic = state_.italic;
  format.underline = state_.underline;
  if (state_.color >= 0 && state_.color < static_cast<int>(colors_.size()) &&
      colors_[static_cast<size_t>(state_.color)]) {
    format.color = *colors_[static_cast<size_t>(state_.color)];
  }
  return format;
}

}  // namespace

RtfDocument ParseRtf(std::string_view rtf) { return RtfReader(rtf).Read(); }

}  // namespace ui
