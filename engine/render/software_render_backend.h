#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/render/render_backend.h"

namespace tb {

// Turns a line of text into white pixels with coverage in alpha (the colour is applied
// when drawing). Supplied by the platform's font code; without one, text is not drawn.
class TextRasterizer {
 public:
  virtual ~TextRasterizer() = default;
  virtual bool Render(std::string_view text, int pixelSize, FontStyle style, Image& out) = 0;
  virtual Vector2 Measure(std::string_view text, int pixelSize, FontStyle style) = 0;
};

// Draws frames on the CPU into an image, with the same rules as the window's renderer:
// a quad covers the pixels whose centres fall inside it, samples its texture at those
// centres (nearest, or bilinear within its source rectangle), blends like SDL's "blend"
// mode, and the world target is scaled onto the output with bilinear filtering. It needs
// no display, no video driver and no GPU: screenshots and pixel tests use it.
class SoftwareRenderBackend : public RenderBackend {
 public:
  explicit SoftwareRenderBackend(PixelSize size, std::unique_ptr<TextRasterizer> text = nullptr);
  ~SoftwareRenderBackend() override;

  PixelSize OutputSize() const override { return {_output.width, _output.height}; }
  void CreateTexture(TextureId id, int width, int height, const uint32_t* pixels) override;
  void CreateTarget(TextureId id, int width, int height) override;
  void DestroyTexture(TextureId id) override;
  void DrawToTarget(TextureId target, const DrawPass& pass) override;
  void DrawFrame(const FrameDraw& frame) override;
  Vector2 MeasureText(std::string_view text, float size, FontStyle style) override;
  bool ReadPixels(Image& out) override;

  const Image& Output() const { return _output; }

 private:
  struct CachedText {
    Image image;
    uint64_t lastUsed = 0;
  };

  Image* Texture(TextureId id);
  const CachedText* Text(const DrawText& text);
  bool Bounds(const DrawPass& pass, int& x0, int& y0, int& x1, int& y1);
  void Submit(const DrawPass& pass, Image& target);
  // Only rows [rowBegin, rowEnd) of the target are touched.
  void Submit(const DrawPass& pass, Image& target, int rowBegin, int rowEnd);
  void TrimTextCache();

  Image _output;
  Image _world;
  std::vector<std::unique_ptr<Image>> _textures;  // by id
  std::unique_ptr<TextRasterizer> _text;
  std::map<std::tuple<std::string, int, FontStyle>, CachedText> _texts;
  uint64_t _frame = 0;
};

}  // namespace tb
