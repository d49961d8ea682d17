#include "backend/x11/XText.h"

#include <cstdint>

#include "graphics/Utf8.h"

namespace ui::x11 {

std::string EncodeUtf8(char32_t c) {
  std::string out;
  auto push = [&](uint32_t byte) { out.push_back(static_cast<char>(byte)); };
  if (c < 0x80) {
    push(c);
  } else if (c < 0x800) {
    push(0xC0 | (c >> 6));
    push(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    push(0xE0 | (c >> 12));
    push(0x80 | ((c >> 6) & 0x3F));
    push(0x80 | (c & 0x3F));
  } else {
    push(0xF0 | (c >> 18));
    push(0x80 | ((c >> 12) & 0x3F));
    push(0x80 | ((c >> 6) & 0x3F));
    push(0x80 | (c & 0x3F));
  }
  return out;
}

std::string Latin1ToUtf8(std::string_view latin1) {
  std::string out;
  for (char ch : latin1) out += EncodeUtf8(static_cast<unsigned char>(ch));
  return out;
}

std::string Utf8ToLatin1(std::string_view utf8) {
  std::string out;
  for (char32_t c : DecodeUtf8(utf8)) out.push_back(c < 0x100 ? static_cast<char>(c) : '?');
  return out;
}

}  // namespace ui::x11
