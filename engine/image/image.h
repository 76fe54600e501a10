#pragma once

#include <cstdint>
#include <vector>

namespace tb {

// Pixels read back from a drawn frame: 0xAARRGGBB, row-major, top row first.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  uint32_t At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return pixels[static_cast<size_t>(y) * width + x];
  }
};

}  // namespace tb
