/*
 * Converts between UTF-8 bytes and code points and cleans text for log lines. Next reads one code
 * point and moves the position on by at least one byte, so the loops built on it end on any input.
 * Append is its inverse, and the public functions differ only in what they do between the two.
 */
#include "engine/text/utf8.h"

#include <cstdint>

namespace tb {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char b) {
  return (b & 0xC0) == 0x80;
}

// Decodes one code point at `at`, advancing past it (or past the ill-formed subpart).
char32_t Next(std::string_view s, size_t& at) {
  auto b0 = static_cast<unsigned char>(s[at]);
  if (b0 < 0x80) {
    ++at;
    return b0;
  }
  int length = 0;
  char32_t cp = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    cp = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;  // no overlong forms
    if (b0 == 0xED) hi = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    cp = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    // Stray continuation bytes, C0 and C1 (only overlong forms) and F5 to FF cannot start a
    // sequence, so each costs one byte.
    if (b0 == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
  } else {
    ++at;
    return kReplacement;
  }
  ++at;
  for (int i = 1; i < length; ++i) {
    if (at >= s.size()) return kReplacement;
    auto b = static_cast<unsigned char>(s[at]);
    // The offending byte is not consumed: in E2 82 41 the first two bytes become one U+FFFD and 41
    // is then read as 'A'.
    if (i == 1 ? (b < lo || b > hi) : !IsContinuation(b)) return kReplacement;
    cp = (cp << 6) | (b & 0x3F);
    ++at;
  }
  return cp;
}

// Does not check `cp`: callers pass only what Next returned or what EncodeUtf8 has validated.
void Append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool IsLogBreaking(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029 || cp == 0x200E ||
         cp == 0x200F || (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  // Enough for any input, since each code point uses up at least one byte.
  out.reserve(text.size());
  size_t at = 0;
  while (at < text.size()) out += Next(text, at);
  return out;
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t cp : text) {
    // Surrogates and values above U+10FFFF have no UTF-8 form.
    bool valid = cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
    Append(out, valid ? cp : kReplacement);
  }
  return out;
}

std::string ValidUtf8(std::string_view text) {
  return EncodeUtf8(DecodeUtf8(text));
}

std::string StripControlCharacters(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t at = 0;
  while (at < text.size()) {
    char32_t cp = Next(text, at);
    if (!IsLogBreaking(cp)) Append(out, cp);
  }
  return out;
}

std::string Abridged(std::string_view text, size_t most) {
  std::string out;
  size_t at = 0;
  size_t kept = 0;
  while (at < text.size()) {
    char32_t cp = Next(text, at);
    if (IsLogBreaking(cp)) continue;
    // Tested only once another printable character turns up, so text of exactly `most` characters,
    // even with control characters after it, gets no ellipsis.
    if (kept == most) return out + "\u2026";
    Append(out, cp);
    ++kept;
  }
  return out;
}

}  // namespace tb
