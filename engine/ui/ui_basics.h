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

// Short hands for laying out interface objects by code, shared by every layer that builds
// screens.
namespace ui {

// A rectangle of `size` whose pivot stands `at` away from the parent's point `anchor`
// (fractions of the parent, 0,0 lower-left).
RectLayout At(Vector2 anchor, Vector2 at, Vector2 size, Vector2 pivot = {0.5f, 0.5f});
// Filling the parent, less `inset` on every side.
RectLayout Fill(float inset = 0);

UiImage& AddImage(GameObject& parent, std::string name, const RectLayout& layout,
                  std::string_view picture, Color color = {});
Text& AddText(GameObject& parent, std::string name, const RectLayout& layout, std::string_view text,
              int fontSize = 28, Color color = {});

// A button drawn with `picture` (its pressed look `pressed` when given), with an optional
// label over it.
Button& AddButton(GameObject& parent, std::string name, const RectLayout& layout,
                  std::string_view picture, std::string_view pressed = {}, std::string label = {},
                  int fontSize = 28);
// A button of `picture` whose `onClick` gets the button's object, while that object lives.
Button& AddButton(GameObject& parent, std::string name, const RectLayout& layout,
                  std::string_view picture, std::function<void(GameObject&)> onClick);

// Both do nothing on a missing object.
void SetPicture(GameObject* object, std::string_view picture);
void SetText(Text* text, std::string_view value);

}  // namespace ui
}  // namespace tb
