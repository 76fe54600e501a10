/*
 * Keeps a camera's registry entry in step with whether its owner is live and it is enabled.
 */
#include "engine/render/scene/camera.h"

#include "engine/render/scene/draw_registry.h"

namespace tb {

Camera* Camera::Main() {
  // Removed cameras leave nulls behind, so these are skipped.
  for (Camera* camera : DrawRegistry::Get().cameras.Items()) {
    if (camera) return camera;
  }
  return nullptr;
}

void Camera::Refresh() {
  DrawRegistry& registry = DrawRegistry::Get();
  if (OwnerLive() && IsEnabled()) {
    registry.cameras.Add(this, _slot);
  } else {
    registry.cameras.Remove(_slot);
  }
}

void Camera::Release() {
  DrawRegistry::Get().cameras.Remove(_slot);
}

}  // namespace tb
