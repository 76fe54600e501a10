#pragma once

#include <string>
#include <string_view>

#include "engine/ui/ui_basics.h"

namespace tb {

class Button;
class GameObject;

// The scenes' own buttons on top of the engine's layout helpers (ui::At, ui::Fill,
// ui::AddImage, ui::AddText), in reference-canvas units and in the same argument order:
// parent, name, layout, then what the widget shows.
namespace widgets {

// A wide button face with a dark label on it.
Button& AddWideButton(GameObject& parent, std::string name, const RectLayout& layout,
                      std::string label, int fontSize = 26);
// A square icon button; its pressed look is the blank face's.
Button& AddIconButton(GameObject& parent, std::string name, const RectLayout& layout,
                      std::string_view picture);
// An interface picture's size in canvas units, times `scale`; a square of 100 for a
// name the art library does not know.
Vector2 NativeSize(std::string_view picture, float scale = 1);

}  // namespace widgets
}  // namespace tb
