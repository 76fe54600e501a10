/*
 * Supplies the software renderer with SDL-made text and PNG saving: glyph surfaces become plain
 * Image pixels that the base class blends, and finished Images are wrapped as surfaces for
 * writing.
 */
#include "engine/render/sdl/sdl_software_backend.h"

#include <SDL.h>

#include <cstring>

#include "engine/image/sdl/sdl_images.h"
#include "engine/log/log.h"
#include "engine/render/renderer.h"

namespace tb {

namespace {

class SdlSoftwareRenderBackend final : public SoftwareRenderBackend {
 public:
  explicit SdlSoftwareRenderBackend(PixelSize size)
      : SoftwareRenderBackend(size, std::make_unique<SdlTextRasterizer>()) {}
  // The tb:: qualifier is needed because this member hides the free function of the same name.
  bool SavePng(const std::string& path) override { return tb::SavePng(Output(), path); }
};

}  // namespace

bool SdlTextRasterizer::Render(std::string_view text, int pixelSize, FontStyle style, Image& out) {
  SDL_Surface* rendered = _fonts.RenderWhite(text, pixelSize, style);
  if (!rendered) return false;
  // Blending reads alpha from the top byte of each 32-bit pixel, hence ARGB8888; both failure
  // returns leave `out` untouched.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(rendered);
  if (!argb) return false;
  out.width = argb->w;
  out.height = argb->h;
  out.pixels.resize(static_cast<size_t>(out.width) * out.height);
  SDL_LockSurface(argb);
  // Copied row by row because pitch counts bytes and may include padding: at width 3 and pitch 16,
  // 12 bytes are copied and 4 skipped.
  for (int y = 0; y < out.height; ++y) {
    std::memcpy(out.pixels.data() + static_cast<size_t>(y) * out.width,
                static_cast<const uint8_t*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch,
                static_cast<size_t>(out.width) * 4);
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return true;
}

Vector2 SdlTextRasterizer::Measure(std::string_view text, int pixelSize, FontStyle style) {
  return _fonts.Measure(text, pixelSize, style);
}

std::unique_ptr<RenderBackend> CreateSoftwareBackend(PixelSize size) {
  return std::make_unique<SdlSoftwareRenderBackend>(size);
}

void UseSoftwareScreenshots(Renderer& renderer) {
  renderer.SetScreenshotBackendFactory(&CreateSoftwareBackend);
}

bool SavePng(const Image& image, const std::string& path) {
  if (image.width <= 0 || image.height <= 0) return false;
  // The surface borrows the image's pixels, so `image` must outlive it; freeing the surface leaves
  // them alone.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(image.pixels.data()), image.width, image.height, 32, image.width * 4,
      SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return false;
  const bool ok = WritePngFile(surface, path);
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace tb
