/*
 * Provides the one shared registry, constructed on the first call.
 */
#include "engine/render/scene/draw_registry.h"

namespace tb {

DrawRegistry& DrawRegistry::Get() {
  static DrawRegistry registry;
  return registry;
}

}  // namespace tb
