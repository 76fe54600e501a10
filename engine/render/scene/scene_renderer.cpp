/*
 * Feeds the live sprites and texts of DrawRegistry to a Renderer. The constructor hooks in two
 * callbacks: Prepare sets the camera and refills the cached static layers that are out of date,
 * and DrawWorld submits the dynamic sprites and then the texts. Draw compacts the lists and asks
 * the renderer for a frame. A list may hold null holes where a component left, so the loops over
 * Items test each pointer.
 */
#include "engine/render/scene/scene_renderer.h"

#include "engine/core/engine_core.h"
#include "engine/core/game_object.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/draw_registry.h"
#include "engine/render/scene/sprite_renderer.h"
#include "engine/render/scene/text_mesh.h"

namespace tb {

// Removing a sprite only leaves a hole; closing the holes here, every frame, keeps the lists
// flat in headless runs too, where nothing is drawn and Prepare never runs.
void SceneRenderer::CompactRegistry(DrawRegistry& registry) {
  // Compact gets each component's own _slot by reference, as an entry that moves needs its index
  // rewritten for a later Remove(_slot).
  registry.sprites.Compact([](SpriteRenderer& s) -> int& { return s._slot; });
  registry.texts.Compact([](TextMesh& t) -> int& { return t._slot; });
  registry.cameras.Compact([](Camera& c) -> int& { return c._slot; });
  for (auto& [order, layer] : registry.staticLayers) {
    layer.members.Compact([](SpriteRenderer& s) -> int& { return s._slot; });
  }
}

SceneRenderer::SceneRenderer(EngineCore& engine, Renderer& renderer)
    : _engine(engine), _renderer(renderer) {
  _prepareSource = _renderer.AddPrepareSource([this](Renderer&) { Prepare(); });
  _worldSource = _renderer.AddWorldSource([this](Renderer&) { DrawWorld(); });
  _engine.SetSystem(this);
}

SceneRenderer::~SceneRenderer() {
  // Another SceneRenderer may have been set on the engine since, and that one must stay listed.
  if (_engine.Find<SceneRenderer>() == this) _engine.SetSystem<SceneRenderer>(nullptr);
  _renderer.RemoveSource(_prepareSource);
  _renderer.RemoveSource(_worldSource);
  for (auto& [order, layer] : _layers) _renderer.DestroyLayer(layer);
}

void SceneRenderer::Draw() {
  CompactRegistry(DrawRegistry::Get());
  _renderer.DrawFrame();
}

void SceneRenderer::Prepare() {
  DrawRegistry& registry = DrawRegistry::Get();
  CompactRegistry(registry);

  if (Camera* camera = Camera::Main()) {
    _renderer.SetCamera(camera->Owner().Position().XY(), camera->OrthographicSize());
    _renderer.SetBackground(camera->Background());
  }

  // A changed serial makes resolved pictures stale, so every static layer is refilled, even if
  // none of its sprites changed.
  const bool newPictures = _picturesSerial != _renderer.PicturesSerial();
  _picturesSerial = _renderer.PicturesSerial();
  for (auto& [order, layer] : registry.staticLayers) {
    bool dirty = layer.dirty || newPictures;
    if (!dirty) {
      // Moving an object does not set the dirty flag, so positions are compared here. One moved
      // sprite is enough, since the whole layer is rebuilt.
      for (SpriteRenderer* sprite : layer.members.Items()) {
        if (sprite && sprite->MovedSinceDrawn()) {
          dirty = true;
          break;
        }
      }
    }
    // The renderer's layer is made when its order is first met, and is then filled even if not
    // dirty. A layer that lost its last sprite is dirty and gets an empty list.
    auto [it, created] = _layers.try_emplace(order, 0);
    if (created) it->second = _renderer.CreateLayer(order);
    if (!dirty && !created) continue;
    std::vector<WorldSprite> sprites;
    sprites.reserve(layer.members.Size());
    WorldSprite sprite;
    for (SpriteRenderer* member : layer.members.Items()) {
      if (member && member->MakeWorldSprite(_renderer, sprite)) sprites.push_back(sprite);
    }
    _renderer.SetLayerSprites(it->second, std::move(sprites));
    layer.dirty = false;
  }
}

void SceneRenderer::DrawWorld() {
  DrawRegistry& registry = DrawRegistry::Get();
  WorldSprite sprite;
  for (SpriteRenderer* s : registry.sprites.Items()) {
    if (s && s->MakeWorldSprite(_renderer, sprite)) _renderer.Draw(sprite, s->SortingOrder());
  }
  for (TextMesh* t : registry.texts.Items()) {
    if (!t || t->Text().empty()) continue;
    const GameObject& owner = t->Owner();
    WorldText text;
    text.text = t->Text();
    text.position = owner.Position().XY();
    // Only the vertical scale counts: a character size of 0.2 on an object scaled 2 in y gives 0.4
    // world units.
    text.size = t->CharacterSize() * owner.LossyScale().y;
    text.alignX = t->Anchor().x;
    text.alignY = t->Anchor().y;
    text.style = t->Style();
    text.color = t->GetColor();
    _renderer.Draw(text, t->SortingOrder());
  }
}

}  // namespace tb
