#pragma once
// Text arrives as UTF-8 from form descriptions and code alike; fonts want code points.

#include <string>
#include <string_view>

namespace ui {

// A byte that starts no well-formed sequence, or a sequence that is cut short, overlong, a
// surrogate or beyond U+10FFFF, becomes one U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace ui
