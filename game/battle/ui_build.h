#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/ui_basics.h"

namespace tb {

class Button;
class GameObject;
class Text;

// The game's own short hands on top of the engine's layout helpers.
namespace ui {

// An image that is a button; `onClick` gets the button's object.
Button& AddButton(GameObject& parent, std::string name, const RectLayout& layout,
                  std::string_view picture, std::function<void(GameObject&)> onClick);

void SetPicture(GameObject* object, std::string_view picture);
void SetText(Text* text, std::string_view value);

}  // namespace ui
}  // namespace tb
