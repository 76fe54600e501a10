#include "engine/net/picture_header.h"

#include <algorithm>

namespace tb {
namespace {

uint32_t Be32(std::span<const uint8_t> b, size_t at) {
  return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) |
         uint32_t{b[at + 3]};
}
uint32_t Be16(std::span<const uint8_t> b, size_t at) {
  return (uint32_t{b[at]} << 8) | uint32_t{b[at + 1]};
}

std::optional<PictureInfo> ReadPng(std::span<const uint8_t> b) {
  // signature (8), chunk length (4), "IHDR" (4), width (4), height (4)
  if (b.size() < 24) return std::nullopt;
  if (Be32(b, 8) != 13 || b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') {
    return std::nullopt;
  }
  PictureInfo info{PictureFormat::Png, Be32(b, 16), Be32(b, 20)};
  // The format caps both sides at 2^31 - 1.
  if (info.width == 0 || info.height == 0 || info.width > 0x7FFFFFFFu ||
      info.height > 0x7FFFFFFFu) {
    return std::nullopt;
  }
  return info;
}

bool IsFrameMarker(uint8_t m) {
  // SOF0..SOF15 minus DHT (C4), JPG (C8) and DAC (CC), which share the range.
  return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

std::optional<PictureInfo> ReadJpeg(std::span<const uint8_t> b) {
  size_t at = 2;  // past SOI
  while (true) {
    if (at >= b.size() || b[at] != 0xFF) return std::nullopt;
    while (at < b.size() && b[at] == 0xFF) ++at;  // fill bytes
    if (at >= b.size()) return std::nullopt;
    uint8_t marker = b[at++];
    // Markers without a length field.
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
    // Image data or the end before any frame header: no size to read.
    if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA || marker == 0x00) return std::nullopt;
    if (at + 2 > b.size()) return std::nullopt;
    uint32_t length = Be16(b, at);
    if (length < 2) return std::nullopt;
    if (IsFrameMarker(marker)) {
      // length (2), precision (1), height (2), width (2)
      if (length < 8 || at + 7 > b.size()) return std::nullopt;
      PictureInfo info{PictureFormat::Jpeg, Be16(b, at + 5), Be16(b, at + 3),
                       marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE};
      // A height of 0 defers it to a later DNL segment; we refuse rather than scan for it.
      if (info.width == 0 || info.height == 0) return std::nullopt;
      return info;
    }
    at += length;
  }
}

}  // namespace

std::optional<PictureInfo> ReadPictureHeader(std::span<const uint8_t> bytes) {
  static constexpr uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() >= 8 && std::equal(kPng, kPng + 8, bytes.begin())) return ReadPng(bytes);
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8) return ReadJpeg(bytes);
  return std::nullopt;
}

}  // namespace tb
