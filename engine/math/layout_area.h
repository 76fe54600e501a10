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

// How far a window's edges are covered by things of the device's own (a phone's notch,
// rounded corners, its home bar), in window pixels. Nothing of the game is laid out there.
struct PixelInsets {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  constexpr bool operator==(const PixelInsets&) const = default;
};

// The part of a window the game is laid out and drawn in. The interface is a landscape
// one, laid out for shapes from 5:4 to 21:9: a window at least that wide for its height is
// used whole; a narrower one (a square or portrait window, a portrait phone) gets a 5:4 band
// of its full width, centred, with empty margins above and below, so every part of the
// screen stays visible and apart instead of running off the sides or over the board. The
// band meets the whole-window rule without a jump at the moment a window turns narrower
// than 5:4.
constexpr PixelRect LayoutAreaOf(int width, int height) {
  if (width < 1) width = 1;
  if (height < 1) height = 1;
  if (static_cast<long long>(width) * 4 >= static_cast<long long>(height) * 5)
    return {0, 0, width, height};
  const int bandHeight = width * 4 / 5 > 0 ? width * 4 / 5 : 1;
  return {0, (height - bandHeight) / 2, width, bandHeight};
}

// The same inside the part of the window the insets leave; insets that would leave less than
// a pixel are taken as none, as a window that small has no room to keep.
constexpr PixelRect LayoutAreaOf(int width, int height, PixelInsets safe) {
  const int w = width - safe.left - safe.right;
  const int h = height - safe.top - safe.bottom;
  if (safe.left < 0 || safe.top < 0 || safe.right < 0 || safe.bottom < 0 || w < 1 || h < 1)
    return LayoutAreaOf(width, height);
  PixelRect area = LayoutAreaOf(w, h);
  area.x += safe.left;
  area.y += safe.top;
  return area;
}

}  // namespace tb
