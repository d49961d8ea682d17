// Rich text from arbitrary bytes: the reader leaves out what it cannot understand and never
// fails, so nothing may escape it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "controls/Rtf.h"

namespace {

// Text drawing decodes the runs as UTF-8; a byte sequence that is none would show as garbage.
bool IsUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
    unsigned char lead = byte(i);
    size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                                   : lead >= 0xF0 && lead < 0xF5 ? 4 : 0;
    if (length == 0 || i + length > text.size()) return false;
    char32_t code = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (size_t k = 1; k < length; ++k) {
      if ((byte(i + k) & 0xC0) != 0x80) return false;
      code = (code << 6) | (byte(i + k) & 0x3F);
    }
    constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kShortest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  ui::RtfDocument document = ui::ParseRtf(text);
  std::string plain = document.PlainText();
  // No source character yields more than three bytes of UTF-8 (\'80 is four characters for
  // the euro sign's three): more text than that means text was repeated.
  if (plain.size() > 3 * size) std::abort();
  // Every run must be text whatever the source held: bytes of code page 1252, \uN, \'hh.
  if (!IsUtf8(plain)) std::abort();
  for (const ui::RtfParagraph& paragraph : document.paragraphs) {
    for (const ui::RtfRun& run : paragraph.runs) {
      if (!IsUtf8(run.format.face)) std::abort();
    }
  }
  return 0;
}
