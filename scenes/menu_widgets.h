#pragma once

#include <string>
#include <string_view>

#include "engine/ui/ui_basics.h"

namespace tb {

class Button;
class GameObject;

// Small layout helpers for the scenes' interface, in reference-canvas units.
namespace widgets {

// The engine's layout helpers, under the names the scenes already use.
using ui::AddImage;
using ui::AddText;
using ui::At;
using ui::Fill;

// A button drawn with `picture` (its pressed look `pressed` when given), with an optional
// label over it.
Button& AddButton(GameObject& parent, std::string name, const RectLayout& layout,
                  std::string_view picture, std::string_view pressed = {}, std::string label = {},
                  int fontSize = 28);

}  // namespace widgets
}  // namespace tb
