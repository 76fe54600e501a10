#pragma once

#include <string>

#include "engine/render/draw_list.h"
#include "engine/ui/graphic.h"

namespace tb {

enum class TextAnchor : uint8_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// A line of text laid out in its object's rectangle. Labels take no hits by default, so
// a label on a button never stands between the finger and the button.
class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }

  std::string text;
  FontStyle font = FontStyle::Regular;
  int fontSize = 28;  // canvas units
  TextAnchor alignment = TextAnchor::MiddleCenter;
};

}  // namespace tb
