#pragma once

#include <string>

#include "engine/ui/graphic.h"

namespace tb {

// A picture stretched over its object's rectangle. No picture draws a plain rectangle
// in the colour; a transparent colour draws nothing but still takes hits.
class UiImage : public Graphic {
 public:
  std::string picture;
};

}  // namespace tb
