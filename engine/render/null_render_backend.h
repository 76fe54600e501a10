#pragma once

#include "engine/render/render_backend.h"

namespace tb {

// The backend of headless runs: keeps nothing and draws nothing. Its output has the size
// of the window it stands in for (the reference size unless told otherwise), so layout,
// camera maths and screenshots match that window.
class NullRenderBackend final : public RenderBackend {
 public:
  explicit NullRenderBackend(PixelSize size = {1280, 720}) : _size(size) {}

  PixelSize OutputSize() const override { return _size; }
  // A headless run follows the window's resizes (a replayed one) through this.
  void SetOutputSize(PixelSize size) { _size = size; }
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
