#pragma once

#include <cstdint>

#include "engine/math/vector2.h"

namespace tb {

// A UI object as the pointer machinery sees it: the id of a scene object, 0 for none.
using UiNode = uint64_t;
inline constexpr UiNode kNoUiNode = 0;

enum class PointerEventKind { Enter, Exit, Down, Up, Click, BeginDrag, Drag, EndDrag };

// What a pointer hook is told about the finger (or mouse) it serves. Positions are screen
// pixels, origin top-left; convert them through the receiving object's canvas.
struct PointerEventData {
  int pointerId = 0;
  Vector2 position;
  Vector2 delta;  // movement since this pointer's previous event
  Vector2 pressPosition;
  UiNode pointerEnter = kNoUiNode;  // the front-most object under the pointer
  UiNode pointerPress = kNoUiNode;  // the object the press went to (cleared when a drag takes over)
  UiNode pointerDrag = kNoUiNode;   // the object that receives this pointer's drag
  bool dragging = false;
  bool eligibleForClick = false;
};

}  // namespace tb
