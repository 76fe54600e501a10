#include "game/menus/scene_load_once.h"

#include "engine/core/game_object.h"
#include "engine/frame/engine.h"

namespace tb {
namespace {

// The root of the object whose press started the load. It dies with its scene, so the
// handle reads empty exactly once the load has happened; a handle never aliases a newer
// object, so a menu loaded again starts free.
Handle<GameObject> pendingFrom;
ClassWideReset reset{[] { pendingFrom.Reset(); }};

GameObject& RootOf(GameObject& object) {
  GameObject* root = &object;
  while (root->Parent()) root = root->Parent();
  return *root;
}

template <typename Load>
bool Start(GameObject& requester, Load load) {
  if (SceneLoadOnce::Busy()) return false;
  if (!load(Engine::Current())) return false;
  pendingFrom = &RootOf(requester);
  return true;
}

}  // namespace

bool SceneLoadOnce::Busy() {
  return static_cast<bool>(pendingFrom);
}

bool SceneLoadOnce::Now(GameObject& requester, std::string_view scene) {
  return Start(requester, [&](Engine& e) { return e.LoadScene(scene); });
}

bool SceneLoadOnce::Async(GameObject& requester, std::string_view scene) {
  return Start(requester, [&](Engine& e) { return e.LoadSceneAsync(scene); });
}

bool SceneLoadOnce::Async(GameObject& requester, int sceneIndex) {
  return Start(requester, [&](Engine& e) { return e.LoadSceneAsync(sceneIndex); });
}

}  // namespace tb
