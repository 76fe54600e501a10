#pragma once

#include "engine/core/component.h"

namespace tb {

// Clips everything below its object to its object's rectangle: parts outside are neither
// drawn nor hit. A scroll view's viewport carries one, so items scrolled out of view
// cannot be pressed.
class RectMask final : public Component {
 public:
  static constexpr ComponentKind kKind = ComponentKind::RectMask;
  RectMask() : Component(kKind) {}
};

}  // namespace tb
