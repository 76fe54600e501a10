#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/math/vector2.h"
#include "engine/ui/rect_layout.h"

namespace tb {

class Button;
class GameObject;
class UiImage;
class Text;

// Short hands for laying out interface objects by code.
namespace ui {

// Centred on the parent's point (ax, ay) (fractions of the parent), at offset `at`.
RectLayout At(Vector2 anchor, Vector2 at, Vector2 size, Vector2 pivot = {0.5f, 0.5f});
// Filling the parent, less `inset` on every side.
RectLayout Fill(float inset = 0);

UiImage& AddImage(GameObject& parent, std::string name, const RectLayout& layout,
                  std::string_view picture, Color color = {});
Text& AddText(GameObject& parent, std::string name, const RectLayout& layout, std::string_view text,
              int fontSize, Color color = {});
// An image that is a button; `onClick` gets the button's object.
Button& AddButton(GameObject& parent, std::string name, const RectLayout& layout,
                  std::string_view picture, std::function<void(GameObject&)> onClick);

void SetPicture(GameObject* object, std::string_view picture);
void SetText(Text* text, std::string_view value);

}  // namespace ui
}  // namespace tb
