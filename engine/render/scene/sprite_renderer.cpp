/*
 * Keeps a sprite in the right DrawRegistry list and turns it into a WorldSprite on request.
 * Refresh joins or leaves the registry as the owner goes live or the component is enabled, and
 * _slot is negative while it is in no list. Setters that alter the look mark the static layer
 * dirty through Changed, while those that alter the order or the static flag register the sprite
 * anew. MakeWorldSprite also records the transform that MovedSinceDrawn compares against.
 */
#include "engine/render/scene/sprite_renderer.h"

#include <set>

#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/render/scene/draw_registry.h"

namespace tb {

namespace {

// Each unknown picture is reported once per run, not every frame.
void ReportMissing(const std::string& name) {
  static std::set<std::string, std::less<>> reported;
  if (reported.insert(name).second) Log::Error("sprite: no picture named \"" + name + "\"");
}

}  // namespace

SpriteRenderer::SpriteRenderer(std::string_view picture, int sortingOrder)
    : _picture(picture), _order(sortingOrder) {}

// _slot and the resolved picture keep their defaults: a copied _slot would make the copy claim the
// source's place in the list.
SpriteRenderer::SpriteRenderer(const SpriteRenderer& other)
    : Component(other),
      _picture(other._picture),
      _color(other._color),
      _order(other._order),
      _static(other._static),
      _flipX(other._flipX),
      _flipY(other._flipY) {}

void SpriteRenderer::SetPicture(std::string_view name) {
  if (_picture == name) return;
  _picture.assign(name);
  _entry = nullptr;
  _entryRenderer = nullptr;
  Changed();
}

void SpriteRenderer::SetColor(Color color) {
  if (_color == color) return;
  _color = color;
  Changed();
}

void SpriteRenderer::SetSortingOrder(int order) {
  if (_order == order) return;
  _order = order;
  if (_slot >= 0) {
    // Unregister goes by the recorded _registeredOrder, so it still finds the old layer although
    // _order has already changed.
    Unregister();
    Register();
  }
}

void SpriteRenderer::SetStatic(bool isStatic) {
  if (_static == isStatic) return;
  _static = isStatic;
  if (_slot >= 0) {
    Unregister();
    Register();
  }
}

void SpriteRenderer::SetFlip(bool x, bool y) {
  if (_flipX == x && _flipY == y) return;
  _flipX = x;
  _flipY = y;
  Changed();
}

void SpriteRenderer::Changed() {
  // Dynamic sprites are rebuilt for each drawn world, so only a static layer has to be told.
  if (_slot >= 0 && _registeredStatic) {
    DrawRegistry::Get().staticLayers[_registeredOrder].dirty = true;
  }
}

void SpriteRenderer::Register() {
  DrawRegistry& registry = DrawRegistry::Get();
  _registeredStatic = _static;
  _registeredOrder = _order;
  if (_static) {
    DrawRegistry::StaticLayer& layer = registry.staticLayers[_order];
    layer.members.Add(this, _slot);
    layer.dirty = true;
  } else {
    registry.sprites.Add(this, _slot);
  }
}

void SpriteRenderer::Unregister() {
  if (_slot < 0) return;
  DrawRegistry& registry = DrawRegistry::Get();
  if (_registeredStatic) {
    DrawRegistry::StaticLayer& layer = registry.staticLayers[_registeredOrder];
    layer.members.Remove(_slot);
    layer.dirty = true;
  } else {
    registry.sprites.Remove(_slot);
  }
}

void SpriteRenderer::Refresh() {
  const bool live = OwnerLive() && IsEnabled();
  if (live && _slot < 0) Register();
  if (!live && _slot >= 0) Unregister();
}

void SpriteRenderer::Release() {
  Unregister();
}

bool SpriteRenderer::MakeWorldSprite(Renderer& renderer, WorldSprite& out) const {
  const GameObject& owner = Owner();
  const Vector3 position = owner.Position();
  const Vector3 scale = owner.LossyScale();
  // Recorded before the early returns: otherwise a static sprite without a picture would count as
  // moved and have its layer rebuilt every frame.
  _drawnPosition = position.XY();
  _drawnRotation = owner.Rotation();
  _drawnScale = scale.XY();
  if (_picture.empty()) return false;
  // A null entry is looked up again on each call, while a found one is reused until the renderer
  // or its picture serial changes.
  if (!_entry || _entryRenderer != &renderer || _entrySerial != renderer.PicturesSerial()) {
    _entry = renderer.FindPicture(_picture);
    _entryRenderer = &renderer;
    _entrySerial = renderer.PicturesSerial();
    if (!_entry) ReportMissing(_picture);
  }
  if (!_entry) return false;
  out = renderer.MakeSprite(*_entry);
  out.position = _drawnPosition;
  out.rotation = _drawnRotation;
  // Flipping negates the scale, so scale 2 becomes -2, and an object already mirrored with -2
  // turns back to 2.
  out.scale = {_flipX ? -scale.x : scale.x, _flipY ? -scale.y : scale.y};
  out.tint = _color;
  return true;
}

bool SpriteRenderer::MovedSinceDrawn() const {
  const GameObject& owner = Owner();
  return owner.Position().XY() != _drawnPosition || owner.Rotation() != _drawnRotation ||
         owner.LossyScale().XY() != _drawnScale;
}

}  // namespace tb
