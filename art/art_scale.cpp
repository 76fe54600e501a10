#include "art/art_scale.h"

#include "engine/render/renderer.h"

namespace tb {

// Sets the pixel grid, then centres the camera on the origin.
void UseArtView(Renderer& renderer) {
  renderer.SetPixelGrid(kArtPixelGrid);
  renderer.SetCamera({0, 0}, kCameraHalfHeight);
}

}  // namespace tb
