#pragma once

#include <string>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/rect_transform.h"

namespace tb {

class GameObject;

// A new object under `parent` with a RectTransform laid out as given (its scale becomes
// the object's local scale). Works under templates as well as live objects.
RectTransform& CreateUiObject(std::string name, GameObject& parent, const RectLayout& layout = {});

// A new root canvas in the active scene (or under `parent`), scaled with the screen from
// the 1280 × 720 reference with the given width-or-height match.
Canvas& CreateCanvas(std::string name, int sortingOrder = 0, float match = 0.5f,
                     GameObject* parent = nullptr);

}  // namespace tb
