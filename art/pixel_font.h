#pragma once

#include <cstdint>
#include <string_view>

#include "art/pixel_canvas.h"

namespace tb {

// The art's own 5 x 7 capital letters, digits and a little punctuation, for lettering
// that is part of a picture (logo, headings). Unknown characters draw as blanks.
class PixelFont {
 public:
  static constexpr int kGlyphWidth = 5;
  static constexpr int kGlyphHeight = 7;

  // Width in pixels of `text` drawn at `scale` (one blank column between letters).
  static int Width(std::string_view text, int scale);
  // Letters in `top` colour fading to `bottom` over their lower half, each art pixel a
  // scale x scale block, with the top-left of the first letter at (x, y).
  static void Draw(PixelCanvas& canvas, int x, int y, std::string_view text, int scale,
                   uint32_t top, uint32_t bottom);
};

}  // namespace tb
