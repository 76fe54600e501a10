#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/math/vector2.h"
#include "engine/render/renderer.h"

namespace tb {

// Draws a picture at its object: the picture's pivot on the object's world position,
// turned by the object's Z rotation and sized by its scale, multiplied by a colour.
//
// A static sprite is drawn into the cached layer of its sorting order instead, which is
// redrawn only when one of its sprites joins, leaves, changes its look or moves; use it
// for board blocks, which stay put and change seldom.
class SpriteRenderer : public Component {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(std::string_view picture, int sortingOrder = 0);
  // A copy has the same look; it is registered for drawing on its own.
  SpriteRenderer(const SpriteRenderer& other);

  const std::string& PictureName() const { return _picture; }
  void SetPicture(std::string_view name);
  Color GetColor() const { return _color; }
  void SetColor(Color color);
  int SortingOrder() const { return _order; }
  void SetSortingOrder(int order);
  bool IsStatic() const { return _static; }
  void SetStatic(bool isStatic);
  bool FlipX() const { return _flipX; }
  bool FlipY() const { return _flipY; }
  void SetFlip(bool x, bool y);

  // The sprite as it would be drawn now; false without a renderer or a known picture.
  bool MakeWorldSprite(Renderer& renderer, WorldSprite& out) const;
  // Whether the object moved since the last MakeWorldSprite (how a static layer notices).
  bool MovedSinceDrawn() const;

 protected:
  void Refresh() override;
  void Release() override;

 private:
  friend class SceneRenderer;
  void Unregister();
  void Register();
  void Changed();

  std::string _picture;
  Color _color;
  int _order = 0;
  bool _static = false;
  bool _flipX = false;
  bool _flipY = false;

  // Registration: which list holds it (dynamic, or the static layer of _registeredOrder).
  int _slot = -1;
  bool _registeredStatic = false;
  int _registeredOrder = 0;
  // Resolved picture, valid while the renderer's picture serial matches.
  mutable const AtlasEntry* _entry = nullptr;
  mutable const Renderer* _entryRenderer = nullptr;
  mutable uint32_t _entrySerial = 0;
  // Where a static sprite was when its layer was last drawn.
  mutable Vector2 _drawnPosition;
  mutable float _drawnRotation = 0;
  mutable Vector2 _drawnScale;
};

}  // namespace tb
