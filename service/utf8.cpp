/*
 * Walks the bytes once: the lead byte gives a sequence its length, the continuation bytes add six
 * bits each, and the first malformed sequence ends the check with false. Empty text is valid.
 */
#include "service/utf8.h"

namespace golf::service {

bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    unsigned int codePoint = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      codePoint = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      codePoint = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      codePoint = lead & 0x07u;
    } else {
      return false;
    }
    // Must come before the loop below, which reads text[i + k] up to the last byte of the
    // sequence.
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0u) != 0x80u) return false;
      codePoint = (codePoint << 6) | (next & 0x3Fu);
    }
    // The smallest value that needs this length catches overlong forms: E0 80 80 decodes to 0,
    // below 0x800, and is refused.
    const unsigned int smallest = length == 2 ? 0x80u : length == 3 ? 0x800u : 0x10000u;
    if (codePoint < smallest || codePoint > 0x10FFFFu || (codePoint >= 0xD800u && codePoint <= 0xDFFFu)) return false;
    i += length;
  }
  return true;
}

}  // namespace golf::service
