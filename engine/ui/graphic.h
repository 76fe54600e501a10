#pragma once

#include "engine/core/component.h"
#include "engine/math/vector2.h"

namespace tb {

// Something a UI object shows. It is drawn in `color` times the tint its controls set (a
// button's pressed look), and it takes pointer hits over its rectangle while
// raycastTarget is set, even where it is fully transparent.
class Graphic : public Component {
 public:
  Color color;
  bool raycastTarget = true;

  // What is drawn: color × tint.
  Color DrawColor() const {
    return {color.r * _tint.r, color.g * _tint.g, color.b * _tint.b, color.a * _tint.a};
  }
  Color Tint() const { return _tint; }
  void SetTint(Color tint) { _tint = tint; }

 protected:
  Graphic() : Component(ComponentKind::Graphic) {}
  Graphic(const Graphic&) = default;

 private:
  Color _tint;
};

}  // namespace tb
