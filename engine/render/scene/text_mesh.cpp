/*
 * Lists a text in DrawRegistry while its owner is live and it is enabled, and takes it out
 * otherwise or on release.
 */
#include "engine/render/scene/text_mesh.h"

#include "engine/render/scene/draw_registry.h"

namespace tb {

void TextMesh::Refresh() {
  DrawRegistry& registry = DrawRegistry::Get();
  if (OwnerLive() && IsEnabled()) {
    registry.texts.Add(this, _slot);
  } else {
    registry.texts.Remove(_slot);
  }
}

void TextMesh::Release() {
  DrawRegistry::Get().texts.Remove(_slot);
}

}  // namespace tb
