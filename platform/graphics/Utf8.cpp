/*
 * Walks the text once, passing ASCII through and building longer sequences from a lead byte and
 * its continuation bytes. Each pass consumes at least one byte and emits one code point, so the
 * reserved length is enough.
 */
#include "graphics/Utf8.h"

namespace ui {

namespace {

constexpr char32_t kReplacement = U'\uFFFD';

struct SequenceStart {
  int length = 0;  // 0: the byte cannot start a sequence
  char32_t bits = 0;
  char32_t smallest = 0;  // anything below is an overlong form
};

SequenceStart Classify(unsigned char lead) {
  if ((lead & 0xE0) == 0xC0) return {2, lead & 0x1Fu, 0x80};
  if ((lead & 0xF0) == 0xE0) return {3, lead & 0x0Fu, 0x800};
  if ((lead & 0xF8) == 0xF0) return {4, lead & 0x07u, 0x10000};
  return {};
}

bool Valid(char32_t c, char32_t smallest) {
  return c >= smallest && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      out += lead;
      ++i;
      continue;
    }
    const SequenceStart start = Classify(lead);
    if (start.length == 0) {
      out += kReplacement;
      ++i;
      continue;
    }
    char32_t c = start.bits;
    size_t taken = 1;
    while (taken < static_cast<size_t>(start.length) && i + taken < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + taken]);
      // The offending byte stays unread and starts the next pass: E2 82 41 gives U+FFFD, then A.
      if ((next & 0xC0) != 0x80) break;
      // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
      c = (c << 6) | (next & 0x3Fu);
      ++taken;
    }
    const bool complete = taken == static_cast<size_t>(start.length);
    out += complete && Valid(c, start.smallest) ? c : kReplacement;
    i += taken;
  }
  return out;
}

}  // namespace ui
