#pragma once

#include <string>

#include "engine/core/handle.h"
#include "engine/math/vector2.h"

namespace tb {

class GameObject;

// Small services the combat behaviours share. Each is safe to call when the battle
// object it needs is missing (a fixture without sound, a scene without score labels).
namespace combat {

// A numbered sound slot of the sound controller.
void PlaySound(int slot);
// The collect-a-power-up clip of the sound controller.
void PlayCollectSound();
// A copy of the template from the pool at a world position; nullptr without a template.
GameObject* SpawnAt(const Handle<GameObject>& template_, Vector3 position);
// A floating score label from the controller's template.
void ShowPoints(Vector3 position, int points);
// Plays a named animation state on an animated object.
void PlayState(GameObject* animated, const std::string& state);

}  // namespace combat
}  // namespace tb
