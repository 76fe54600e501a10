#pragma once

namespace tb {

// A rectangle of whole pixels, origin top-left.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  constexpr bool operator==(const PixelRect&) const = default;
};

// The part of a window the game is laid out and drawn in. The interface is a landscape
// one, laid out for shapes from square to 21:9: a window at least as wide as it is tall
// is used whole; a taller one (a portrait phone, a tall desktop window) gets a square of
// its full width, centred, with empty margins above and below, so every part of the
// screen stays visible and apart instead of running off the sides. The square meets the
// whole-window rule without a jump at the moment a window turns taller than wide.
constexpr PixelRect LayoutAreaOf(int width, int height) {
  if (width < 1) width = 1;
  if (height < 1) height = 1;
  if (width >= height) return {0, 0, width, height};
  return {0, (height - width) / 2, width, width};
}

}  // namespace tb
