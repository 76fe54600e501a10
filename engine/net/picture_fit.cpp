/*
 * Shrinks a picture in place by copying one source pixel for each target pixel, without blending.
 */
#include "engine/net/picture_fit.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tb {

void ShrinkToSide(Picture& picture, int maxSide) {
  const int longer = std::max(picture.width, picture.height);
  if (maxSide <= 0 || longer <= maxSide || picture.width <= 0 || picture.height <= 0 ||
      picture.pixels.size() !=
          static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height)) {
    return;
  }
  // A 400x200 picture with maxSide 100 gets scale 0.25 and becomes 100x50. The floor of 1 keeps a
  // 1000x2 strip at 100x1 instead of losing its only row.
  const double scale = static_cast<double>(maxSide) / longer;
  const int w = std::max(1, static_cast<int>(picture.width * scale));
  const int h = std::max(1, static_cast<int>(picture.height * scale));
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) {
    // The product is taken in 64 bits so it cannot overflow int.
    const int sy = static_cast<int>(static_cast<int64_t>(y) * picture.height / h);
    for (int x = 0; x < w; ++x) {
      const int sx = static_cast<int>(static_cast<int64_t>(x) * picture.width / w);
      pixels[static_cast<size_t>(y) * w + x] =
          picture.pixels[static_cast<size_t>(sy) * picture.width + sx];
    }
  }
  // Needs the old width, so it comes before the size is replaced.
  picture.pixelsPerUnit *= static_cast<float>(w) / static_cast<float>(picture.width);
  picture.width = w;
  picture.height = h;
  picture.pixels = std::move(pixels);
}

}  // namespace tb
