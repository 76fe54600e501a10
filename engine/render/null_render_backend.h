#pragma once

#include "engine/render/render_backend.h"

namespace tb {

// The backend of headless runs: keeps nothing and draws nothing. Its output has the
// reference size, so layout and camera maths match a default window.
class NullRenderBackend final : public RenderBackend {
 public:
  explicit NullRenderBackend(PixelSize size = {1280, 720}) : _size(size) {}

  PixelSize OutputSize() const override { return _size; }
  bool DrawsFrames() const override { return false; }
  void CreateTexture(TextureId, int, int, const uint32_t*) override {}
  void CreateTarget(TextureId, int, int) override {}
  void DestroyTexture(TextureId) override {}
  void DrawToTarget(TextureId, const DrawPass&) override {}
  void DrawFrame(const FrameDraw&) override {}
  // A fixed advance per character keeps headless layout deterministic.
  Vector2 MeasureText(std::string_view text, float size, FontStyle style) override;

 private:
  PixelSize _size;
};

}  // namespace tb
