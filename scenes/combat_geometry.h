#pragma once

#include "engine/math/vector2.h"

// Sizes and places of the combat objects, in world units (a tile is 0.12). Boxes are
// given facing up; they turn with their object.
namespace tb::combat_geometry {

// Tank bodies and colliders: two tiles square.
inline constexpr Vector2 kTankBox{0.24f, 0.24f};
// The player's start, where tiles (51, 21) to (52, 22) meet on the 56 x 56 board.
inline constexpr Vector3 kPlayerStart{-0.72f, -2.88f, 0};
// Player two's, its mirror right of the castle: tiles (51, 33) to (52, 34).
inline constexpr Vector3 kPlayerTwoStart{0.72f, -2.88f, 0};
// A bullet, nose up: the size of its picture.
inline constexpr Vector2 kBulletBox{0.06f, 0.09f};
// The blast area starts at the bullet's nose, where it touched what it hit: four tiles
// wide, and short of a whole tile deep.
inline constexpr Vector2 kBlastBox{0.36f, 0.10f};
inline constexpr Vector2 kBlastOffset{0, 0.045f + 0.05f};
// An enemy's front probe: just inside the square its next two-tile step would occupy,
// so walls and tanks flush beside it are not in its way.
inline constexpr Vector2 kFrontProbeBox{0.22f, 0.22f};
inline constexpr Vector2 kFrontProbeOffset{0, 0.24f};

}  // namespace tb::combat_geometry
