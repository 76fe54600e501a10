/*
 * Builds buttons from the engine's image helper and offers setters that accept a null target, so
 * callers can pass the result of a handle lookup unchecked.
 */
#include "game/battle/ui_build.h"

#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

namespace tb::ui {

Button& AddButton(GameObject& parent, std::string name, const RectLayout& layout,
                  std::string_view picture, std::function<void(GameObject&)> onClick) {
  UiImage& image = AddImage(parent, std::move(name), layout, picture);
  GameObject& object = image.Owner();
  Button& button = object.AddComponent<Button>();
  // Calling an empty std::function throws, so a button without a handler gets no listener.
  if (onClick) {
    // The listener keeps a handle, not a reference, so a click does nothing once the object is
    // gone.
    Handle<GameObject> self = &object;
    button.onClick.AddListener([self, onClick = std::move(onClick)] {
      if (GameObject* o = self.Get()) onClick(*o);
    });
  }
  return button;
}

void SetPicture(GameObject* object, std::string_view picture) {
  if (!object) return;
  if (UiImage* image = object->GetComponent<UiImage>()) image->picture = std::string(picture);
}

void SetText(Text* text, std::string_view value) {
  if (text) text->text = std::string(value);
}

}  // namespace tb::ui
