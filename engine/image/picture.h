#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/vector2.h"

namespace tb {

// A picture in memory: 8-bit RGBA pixels, row-major, top row first, each pixel packed as
// 0xAARRGGBB. The renderer draws it at `pixelsPerUnit` picture pixels per world unit (world
// art) or per canvas unit (interface art).
struct Picture {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  // Where the object's position sits on the picture, as fractions of its size measured
  // from the bottom-left corner ((0.5, 0.5) is the centre).
  Vector2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 1;
};

}  // namespace tb
