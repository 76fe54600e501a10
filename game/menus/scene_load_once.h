#pragma once

#include <string_view>

namespace tb {

class GameObject;

// Scene loads started by the buttons of menus and panels. A load takes effect at the end of
// a frame (the background form a frame later), so a second press in between, or a second
// finger lifting on the same button in the same frame, must not start another load, store
// another level or play the jingle again. A button that loads a scene or changes stored
// progress asks Busy before it does anything. A load is pending from the press until the
// scene that asked for it is gone.
class SceneLoadOnce {
 public:
  // Whether a load asked for by a still-live scene is pending.
  static bool Busy();
  // Start loading; false (nothing asked) while Busy or when the scene list lacks it.
  static bool Now(GameObject& requester, std::string_view scene);
  static bool Async(GameObject& requester, std::string_view scene);
  static bool Async(GameObject& requester, int sceneIndex);
};

}  // namespace tb
