#pragma once
// Splits a form description into tokens. Adjacent quoted parts and #nn character codes make one
// string token, so 'a'#13#10'b' arrives whole; the + that continues a string across lines is
// left to the parser.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "core/ClassInfo.h"

namespace ui {

struct Token {
  enum Kind { Ident, Integer, String, Binary, Symbol, End };

  Token() = default;
  Token(Kind what, std::string written, int where)
      : kind(what), text(std::move(written)), line(where) {}

  Kind kind = End;
  std::string text;  // as written, for messages
  int line = 0;
  int64_t number = 0;  // Integer
  std::string str;     // String: the decoded characters
  Bytes bytes;         // Binary
};

// The token as an error message names it.
std::string Describe(const Token& token);

// Throws EReadError with the description's name and the line in front of the message.
[[noreturn]] void ThrowReadError(std::string_view description, int line,
                                 const std::string& message);

class Lexer {
 public:
  Lexer(std::string_view text, std::string_view description)
      : text_(text), description_(description) {}

  Token Next();

 private:
  void SkipBlanksAndComments();
  Token ReadIdent();
  Token ReadNumber();
  Token ReadString();
  Token ReadBinary();
  void AppendQuoted(Token& token);
  void AppendCharCode(Token& token);
  [[noreturn]] void Fail(const std::string& message) const;

  bool AtEnd() const { return pos_ >= text_.size(); }
  char Peek(size_t ahead = 0) const;

  std::string_view text_;
  std::string_view description_;
  size_t pos_ = 0;
  int line_ = 1;
};

}  // namespace ui
