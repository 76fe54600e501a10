#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace tb {

enum class PictureFormat { Png, Jpeg };

struct PictureInfo {
  PictureFormat format = PictureFormat::Png;
  uint32_t width = 0;
  uint32_t height = 0;
  // A JPEG whose frame is coded in successive scans (SOF2, SOF6, SOF10, SOF14).
  bool progressive = false;
};

// Reads the format and size of a PNG (signature, then the IHDR chunk, which must come
// first) or a baseline/progressive JPEG (the first SOFn frame header) without decoding a
// pixel, so a download can be refused on its claimed size before any memory is spent on
// it. Anything else, a truncated header or a zero size gives nothing.
std::optional<PictureInfo> ReadPictureHeader(std::span<const uint8_t> bytes);

}  // namespace tb
