/*
 * Finds a template by name among the engine's template roots, or creates it and runs the build
 * function on it once.
 */
#include "scenes/prefab.h"

#include <string>

#include "engine/frame/engine.h"

namespace tb {

GameObject& Prefab(std::string_view name, const std::function<void(GameObject&)>& build) {
  Engine& engine = Engine::Current();
  for (GameObject* o = engine.TemplateStore().FirstRoot(); o; o = o->NextSibling()) {
    // A match returns at once and ignores the build function, so two different templates must not
    // share a name.
    if (!o->Marked() && o->Name() == name) return *o;
  }
  GameObject& made = engine.CreateTemplate(std::string(name));
  build(made);
  return made;
}

}  // namespace tb
