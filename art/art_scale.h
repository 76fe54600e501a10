#pragma once

#include "engine/render/world_view.h"

namespace tb {

// World art is drawn at kArtPixelsPerTile pixels per board tile (kTileSize world units);
// interface art is in reference-canvas units (1280 × 720).
inline constexpr float kTileSize = 0.12f;
inline constexpr int kArtPixelsPerTile = 8;
inline constexpr float kWorldPixelsPerUnit = kArtPixelsPerTile / kTileSize;
// Interface art is chunky: one art pixel covers four reference-canvas units.
inline constexpr float kUiPixelsPerUnit = 0.25f;
// The grid the renderer keeps world art on.
inline constexpr PixelGrid kArtPixelGrid{kTileSize, kArtPixelsPerTile};
// The view the art is drawn for before a scene's camera says otherwise: ten world units
// top to bottom, 72 window pixels a unit in the 720-pixel reference window.
inline constexpr float kCameraHalfHeight = 5;

class Renderer;
// Puts `renderer` on the art's pixel grid and the view above: what every renderer that draws
// the game's art starts from.
void UseArtView(Renderer& renderer);

}  // namespace tb
