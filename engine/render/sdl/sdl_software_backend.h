#pragma once

#include <memory>
#include <string>

#include "engine/image/image.h"
#include "engine/render/sdl/sdl_fonts.h"
#include "engine/render/software_render_backend.h"

namespace tb {

class Renderer;

// Text for the software renderer, drawn with SDL_ttf.
class SdlTextRasterizer final : public TextRasterizer {
 public:
  bool Render(std::string_view text, int pixelSize, FontStyle style, Image& out) override;
  Vector2 Measure(std::string_view text, int pixelSize, FontStyle style) override;

 private:
  SdlFonts _fonts;
};

// The software renderer with SDL_ttf text and PNG output through SDL_image. Needs no
// video driver: nothing here starts SDL's video.
std::unique_ptr<RenderBackend> CreateSoftwareBackend(PixelSize size);

// Screenshots and RenderOffscreen of the renderer go through the software renderer.
void UseSoftwareScreenshots(Renderer& renderer);

bool SavePng(const Image& image, const std::string& path);

}  // namespace tb
