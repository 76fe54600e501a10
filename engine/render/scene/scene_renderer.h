#pragma once

#include <map>

#include "engine/render/renderer.h"

namespace tb {

class EngineCore;
class DrawRegistry;

// Draws the engine's live world through a renderer: the camera, the cached layers of
// static sprites, then every other sprite and world text, each by sorting order and,
// within one order, in the order they became live. It lists itself on the engine for its
// life, and each engine frame ends by calling Draw; screenshots compose the same way.
//
// Construct after the engine and the renderer; destroy before either.
class SceneRenderer {
 public:
  SceneRenderer(EngineCore& engine, Renderer& renderer);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Draws and presents a frame.
  void Draw();

 private:
  static void CompactRegistry(DrawRegistry& registry);
  void Prepare();
  void DrawWorld();

  EngineCore& _engine;
  Renderer& _renderer;
  int _prepareSource = 0;
  int _worldSource = 0;
  uint32_t _picturesSerial = 0;
  std::map<int, Renderer::LayerId> _layers;  // by sorting order
};

}  // namespace tb
