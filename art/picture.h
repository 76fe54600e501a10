#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/vector2.h"

namespace tb {

// A picture made by the game's own code: 8-bit RGBA pixels, row-major, top row first,
// each pixel packed as 0xAARRGGBB. World art is drawn at kArtPixelsPerTile pixels per
// board tile (0.12 world units); UI art is in reference-canvas units (1280 × 720).
struct Picture {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  // Where the object's position sits on the picture, as fractions of its size measured
  // from the bottom-left corner ((0.5, 0.5) is the centre).
  Vector2 pivot{0.5f, 0.5f};
  // Picture pixels per world unit (world art) or per canvas unit (UI art).
  float pixelsPerUnit = 1;
};

inline constexpr int kArtPixelsPerTile = 8;
inline constexpr float kWorldPixelsPerUnit = kArtPixelsPerTile / 0.12f;
// Interface art is chunky: one art pixel covers four reference-canvas units.
inline constexpr float kUiPixelsPerUnit = 0.25f;

// A named sequence of pictures played at a fixed rate ("Tank1-3", an explosion, ...).
struct AnimationClip {
  std::string name;
  std::vector<std::string> frames;  // picture names
  float framesPerSecond = 10;
  bool loop = true;
};

}  // namespace tb
