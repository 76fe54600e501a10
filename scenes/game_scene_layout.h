#pragma once

#include <array>

#include "engine/math/vector2.h"

// Where the battle scene puts what the map does not hold, in world units.
namespace tb::battle_layout {

// The 56 x 56 tile area spans -3.36 .. 3.36 on both axes.
inline constexpr float kBoardHalf = 3.36f;
inline constexpr float kBorderThickness = 0.24f;

// The castle stands on tiles rows 52-55, columns 26-29.
inline constexpr Vector2 kCastleCenter{0.0f, -3.12f};
inline constexpr Vector2 kCastleSize{0.48f, 0.48f};

struct Wall {
  const char* name;
  Vector2 center;
  Vector2 size;
};

// Four walls just outside the tile area, meeting at the corners.
inline constexpr float kWallCenter = kBoardHalf + kBorderThickness / 2;
inline constexpr float kWallLength = 2 * kBoardHalf + 2 * kBorderThickness;
inline constexpr std::array<Wall, 4> kBorders = {{
    {"BorderTop", {0, kWallCenter}, {kWallLength, kBorderThickness}},
    {"BorderBottom", {0, -kWallCenter}, {kWallLength, kBorderThickness}},
    {"BorderLeft", {-kWallCenter, 0}, {kBorderThickness, kWallLength}},
    {"BorderRight", {kWallCenter, 0}, {kBorderThickness, kWallLength}},
}};

inline constexpr float kCameraHalfHeight = 4.8f;
inline constexpr Color kBackground{0.05f, 0.055f, 0.07f, 1};
// Under the blocks.
inline constexpr int kGroundOrder = -10;

// Block copies made when the pool is created, so the first battle seldom makes new ones.
inline constexpr int kBlockPoolSize = 1200;

}  // namespace tb::battle_layout
