/*
 * Gives pixel tests exact colours to draw and to expect, packed as alpha, red, green, blue from
 * the top byte down, and one-colour pictures made of them. The channel readers serve checks where
 * blending or filtering leaves no exact value.
 */
#pragma once

#include <cstdint>
#include <string>

#include "art/art_scale.h"
#include "engine/image/picture.h"

namespace tb::testing {

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;

// A picture of one colour, world-sized by default (8 pixels a tile).
inline Picture SolidPicture(std::string name, int w, int h, uint32_t argb,
                            float pixelsPerUnit = kWorldPixelsPerUnit) {
  Picture p;
  p.name = std::move(name);
  p.width = w;
  p.height = h;
  p.pixels.assign(static_cast<size_t>(w) * h, argb);
  p.pixelsPerUnit = pixelsPerUnit;
  return p;
}

inline int Red(uint32_t c) {
  return (c >> 16) & 0xFF;
}
inline int Green(uint32_t c) {
  return (c >> 8) & 0xFF;
}
inline int Blue(uint32_t c) {
  return c & 0xFF;
}

}  // namespace tb::testing
