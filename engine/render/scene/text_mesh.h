#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/math/vector2.h"
#include "engine/render/draw_list.h"

namespace tb {

// A line of text standing in the world at its object (floating score labels), drawn with
// the world's sprites by sorting order.
class TextMesh : public Component {
 public:
  TextMesh() = default;
  explicit TextMesh(std::string_view text, float characterSize = 0.2f, int sortingOrder = 3)
      : _text(text), _size(characterSize), _order(sortingOrder) {}
  TextMesh(const TextMesh& other)
      : Component(other),
        _text(other._text),
        _size(other._size),
        _order(other._order),
        _color(other._color),
        _anchor(other._anchor),
        _style(other._style) {}

  const std::string& Text() const { return _text; }
  void SetText(std::string_view text) { _text.assign(text); }
  // Font size in world units, scaled by the object's scale.
  float CharacterSize() const { return _size; }
  void SetCharacterSize(float size) { _size = size; }
  int SortingOrder() const { return _order; }
  void SetSortingOrder(int order) { _order = order; }
  Color GetColor() const { return _color; }
  void SetColor(Color color) { _color = color; }
  // Which point of the text sits on the object: (0.5, 0.5) the centre, (0, 0) top-left.
  Vector2 Anchor() const { return _anchor; }
  void SetAnchor(Vector2 anchor) { _anchor = anchor; }
  FontStyle Style() const { return _style; }
  void SetStyle(FontStyle style) { _style = style; }

 protected:
  void Refresh() override;
  void Release() override;

 private:
  friend class SceneRenderer;
  std::string _text;
  float _size = 0.2f;
  int _order = 3;
  Color _color;
  Vector2 _anchor{0.5f, 0.5f};
  FontStyle _style = FontStyle::Bold;
  int _slot = -1;
};

}  // namespace tb
