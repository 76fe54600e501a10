/*
 * Filters text for the log byte by byte, keeping multi-byte UTF-8 characters whole.
 */
#include "game/store/printable.h"

namespace tb {

std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Where char is signed, UTF-8 bytes would compare as negative and be dropped as below 0x20.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) continue;
    out += c;
  }
  return out;
}

}  // namespace tb
