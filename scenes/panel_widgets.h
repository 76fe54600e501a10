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

// Small builders for the battle screen's panels and controls.
namespace panel_widgets {

// A rectangle of `size` whose centre stands `position` away from the parent's centre.
RectLayout At(Vector2 position, Vector2 size);
// The same from a corner or edge of the parent: `anchor` (0,0 lower-left .. 1,1
// upper-right) is both the anchor point and the pivot.
RectLayout From(Vector2 anchor, Vector2 position, Vector2 size);
// The general form: anchor point, pivot, the pivot's distance from the anchor, size.
RectLayout Place(Vector2 anchor, Vector2 pivot, Vector2 position, Vector2 size);
// Covers the whole parent.
RectLayout Stretch();
// An interface picture's size in canvas units, times `scale`; a square of 100 for a
// name the art library does not know.
Vector2 NativeSize(std::string_view picture, float scale = 1);

UiImage& AddImage(std::string name, GameObject& parent, const RectLayout& layout,
                  std::string_view picture);
Text& AddLabel(std::string name, GameObject& parent, const RectLayout& layout, std::string text,
               int fontSize);
// A wide button face with a label.
Button& AddWideButton(std::string name, GameObject& parent, const RectLayout& layout,
                      std::string label, int fontSize = 26);
// A square icon button; its pressed look is the blank face's.
Button& AddIconButton(std::string name, GameObject& parent, const RectLayout& layout,
                      std::string_view picture);

}  // namespace panel_widgets
}  // namespace tb
