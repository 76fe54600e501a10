#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/math/layout_area.h"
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
  // Only rows [rowBegin, rowEnd) of the target are touched; with `covered`, no command is
  // drawn on rows that a later command hides (see FindCovers).
  // Only the first commandEnd commands are drawn.
  void Submit(const DrawPass& pass, Image& target, int rowBegin, int rowEnd, bool covered = false,
              size_t commandEnd = SIZE_MAX);
  // The world of a frame whose cached layers lie beneath everything else: the layers,
  // scaled onto the output once, are kept until they or the view change, and each frame
  // redraws and rescales only the output rows that its other world quads and texts touch.
  // False when the frame does not have that shape.
  // `drawn`: the part of the world target that is drawn and scaled.
  bool DrawWorldOverScaledLayers(const FrameDraw& frame, PixelRect drawn, int seenFirst,
                                 int seenEnd);
  void TrimTextCache();
  // Whether every pixel of the region is opaque; only for pictures, whose pixels never
  // change once made (a target is redrawn, so it never counts as opaque).
  bool Opaque(const TextureRegion& region);
  // Drops what Opaque learnt of a texture that is made again or destroyed.
  void ForgetOpaque(TextureId id);
  // For each output row, the index of the last overlay command that paints the whole row
  // with opaque pixels, or -1. Everything drawn earlier on such a row is hidden, so it is
  // never drawn. Empty when no command covers a row.
  void FindCovers(const DrawPass& overlay);
  // Rows [first, second) bounding those on which the overlay command at `index` can be
  // seen; index −1 asks for the rows where the world can be seen.
  std::pair<int, int> VisibleRows(int index) const;

  Image _output;
  Image _world;
  std::vector<std::unique_ptr<Image>> _textures;  // by id
  std::unique_ptr<TextRasterizer> _text;
  std::map<std::tuple<std::string, int, FontStyle>, CachedText> _texts;
  std::vector<bool> _isTarget;           // by id
  std::vector<uint64_t> _contentSerial;  // by id: changes whenever the pixels may have
  uint64_t _nextSerial = 1;
  // The output as the cached layers alone make it, and what it was made from.
  Image _scaledLayers;
  std::vector<double> _scaledLayersKey;
  std::map<std::tuple<TextureId, int, int, int, int>, bool> _opaque;
  std::vector<int> _coverOfRow;
  uint64_t _frame = 0;
};

}  // namespace tb
