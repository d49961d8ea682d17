#include "streaming/Lexer.h"

#include <cctype>
#include <charconv>
#include <limits>
#include <optional>

#include "core/Exceptions.h"

namespace ui {

namespace {

bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool IsHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Parses all of digits in base, or nothing. Too large a number comes back as the largest, which
// every caller rejects as out of range.
std::optional<uint64_t> ParseUnsigned(std::string_view digits, int base) {
  uint64_t value = 0;
  const char* end = digits.data() + digits.size();
  auto [stop, error] = std::from_chars(digits.data(), end, value, base);
  if (digits.empty() || stop != end || error == std::errc::invalid_argument) return std::nullopt;
  if (error == std::errc::result_out_of_range) return std::numeric_limits<uint64_t>::max();
  return value;
}

void AppendUtf8(std::string& out, uint32_t code) {
  auto put = [&out](uint32_t byte) { out += static_cast<char>(byte); };
  if (code < 0x80) {
    put(code);
  } else if (code < 0x800) {
    put(0xC0 | (code >> 6));
    put(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    put(0xE0 | (code >> 12));
    put(0x80 | ((code >> 6) & 0x3F));
    put(0x80 | (code & 0x3F));
  } else {
    put(0xF0 | (code >> 18));
    put(0x80 | ((code >> 12) & 0x3F));
    put(0x80 | ((code >> 6) & 0x3F));
    put(0x80 | (code & 0x3F));
  }
}

}  // namespace

std::string Describe(const Token& token) {
  switch (token.kind) {
    case Token::End: return "end of description";
    case Token::String: return token.text;  // already in quotes
    case Token::Binary: return "binary data";
    default: return "'" + token.text + "'";
  }
}

void ThrowReadError(std::string_view description, int line, const std::string& message) {
  throw EReadError(std::string(description) + "(" + std::to_string(line) + "): " + message);
}

char Lexer::Peek(size_t ahead) const {
  return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0';
}

void Lexer::Fail(const std::string& message) const {
  ThrowReadError(description_, line_, message);
}

Token Lexer::Next() {
  // The end is reported where the text last said something, not on a trailing blank line.
  int lastLine = line_;
  SkipBlanksAndComments();
  if (AtEnd()) return Token(Token::End, "", lastLine);
  char c = Peek();
  if (IsIdentStart(c)) return ReadIdent();
  if (IsDigit(c) || c == '$' || (c == '-' && (IsDigit(Peek(1)) || Peek(1) == '$'))) {
    return ReadNumber();
  }
  if (c == '\'' || c == '#') return ReadString();
  if (c == '{') return ReadBinary();
  if (std::string_view("=:[](),+@.").find(c) == std::string_view::npos) {
    Fail("unexpected character '" + std::string(1, c) + "'");
  }
  ++pos_;
  return Token(Token::Symbol, std::string(1, c), line_);
}

void Lexer::SkipBlanksAndComments() {
  while (!AtEnd()) {
    if (Peek() == '\n') {
      ++line_;
      ++pos_;
    } else if (IsSpace(Peek())) {
      ++pos_;
    } else if (Peek() == '/' && Peek(1) == '/') {
      while (!AtEnd() && Peek() != '\n') ++pos_;
    } else {
      return;
    }
  }
}

Token Lexer::ReadIdent() {
  size_t start = pos_;
  while (IsIdentChar(Peek())) ++pos_;
  return Token(Token::Ident, std::string(text_.substr(start, pos_ - start)), line_);
}

Token Lexer::ReadNumber() {
  size_t start = pos_;
  bool negative = Peek() == '-';
  if (negative) ++pos_;
  int base = 10;
  if (Peek() == '$') {
    base = 16;
    ++pos_;
  }
  size_t digitsStart = pos_;
  // The whole word, so that 12px is reported as it stands rather than as 12 and px.
  while (IsIdentChar(Peek())) ++pos_;
  Token token(Token::Integer, std::string(text_.substr(start, pos_ - start)), line_);
  std::optional<uint64_t> magnitude =
      ParseUnsigned(text_.substr(digitsStart, pos_ - digitsStart), base);
  if (!magnitude) Fail("invalid number '" + token.text + "'");
  uint64_t limit = uint64_t(std::numeric_limits<int64_t>::max()) + (negative ? 1 : 0);
  if (*magnitude > limit) Fail("number out of range '" + token.text + "'");
  // Unsigned negation, so that the most negative number needs no special case.
  token.number = static_cast<int64_t>(negative ? 0 - *magnitude : *magnitude);
  return token;
}

Token Lexer::ReadString() {
  Token token(Token::String, "", line_);
  size_t start = pos_;
  while (Peek() == '\'' || Peek() == '#') {
    if (Peek() == '\'') {
      AppendQuoted(token);
    } else {
      AppendCharCode(token);
    }
  }
  token.text = std::string(text_.substr(start, pos_ - start));
  return token;
}

void Lexer::AppendQuoted(Token& token) {
  size_t start = pos_++;
  for (;;) {
    if (AtEnd() || Peek() == '\n' || Peek() == '\r') {
      Fail("unterminated string " + std::string(text_.substr(start, pos_ - start)));
    }
    char c = text_[pos_++];
    if (c != '\'') {
      token.str += c;
    } else if (Peek() == '\'') {
      token.str += '\'';
      ++pos_;
    } else {
      return;
    }
  }
}

void Lexer::AppendCharCode(Token& token) {
  size_t start = pos_++;
  int base = 10;
  if (Peek() == '$') {
    base = 16;
    ++pos_;
  }
  size_t digitsStart = pos_;
  while (IsIdentChar(Peek())) ++pos_;
  std::optional<uint64_t> code = ParseUnsigned(text_.substr(digitsStart, pos_ - digitsStart), base);
  // Surrogate halves are no characters on their own and have no UTF-8 form.
  if (!code || *code > 0x10FFFF || (*code >= 0xD800 && *code <= 0xDFFF)) {
    Fail("invalid character code '" + std::string(text_.substr(start, pos_ - start)) + "'");
  }
  AppendUtf8(token.str, static_cast<uint32_t>(*code));
}

Token Lexer::ReadBinary() {
  Token token(Token::Binary, "{", line_);
  ++pos_;
  std::string digits;
  for (;;) {
    if (AtEnd()) Fail("unterminated binary data");
    char c = text_[pos_++];
    if (c == '}') break;
    if (c == '\n') ++line_;
    if (IsHexDigit(c)) {
      digits += c;
    } else if (!IsSpace(c)) {
      Fail("invalid binary data '" + std::string(1, c) + "'");
    }
  }
  if (digits.size() % 2 != 0) Fail("odd number of hex digits in binary data");
  for (size_t i = 0; i < digits.size(); i += 2) {
    token.bytes.push_back(static_cast<uint8_t>(*ParseUnsigned(digits.substr(i, 2), 16)));
  }
  return token;
}

}  // namespace ui
