#pragma once
// The X protocol speaks Latin-1 (STRING) in its older corners and UTF-8 in the newer ones.

#include <string>
#include <string_view>

namespace ui::x11 {

std::string EncodeUtf8(char32_t codePoint);
std::string Latin1ToUtf8(std::string_view latin1);
// Characters beyond Latin-1 become '?'.
std::string Utf8ToLatin1(std::string_view utf8);

}  // namespace ui::x11
