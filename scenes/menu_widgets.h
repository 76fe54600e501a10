#pragma once

#include <string>
#include <string_view>

#include "engine/math/vector2.h"
#include "engine/ui/rect_layout.h"

namespace tb {

class Button;
class GameObject;
class UiImage;
class Text;

// Small layout helpers for the scenes' interface, in reference-canvas units.
namespace widgets {

// A rectangle of `size` whose centre stands `position` away from `anchor` (fractions
// of the parent, 0,0 lower-left).
RectLayout At(Vector2 anchor, Vector2 position, Vector2 size);
// The parent's whole rectangle.
RectLayout Fill();

UiImage& AddImage(GameObject& parent, std::string name, const RectLayout& layout,
                  std::string_view picture, Color color = Color{1, 1, 1, 1});
Text& AddText(GameObject& parent, std::string name, const RectLayout& layout, std::string text,
              int fontSize = 28);
// A button drawn with `picture` (its pressed look `pressed` when given), with an optional
// label over it.
Button& AddButton(GameObject& parent, std::string name, const RectLayout& layout,
                  std::string_view picture, std::string_view pressed = {}, std::string label = {},
                  int fontSize = 28);

}  // namespace widgets
}  // namespace tb
