#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/render_backend.h"
#include "engine/render/sdl/sdl_fonts.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_Window;

namespace tb {

// Draws frames with an SDL renderer: the window's own (accelerated when possible), or
// SDL's software renderer on a memory surface (which checks this backend against the
// project's own software renderer in tests).
class SdlRenderBackend final : public RenderBackend {
 public:
  // Null (with the reason logged) when the window has no usable renderer.
  static std::unique_ptr<SdlRenderBackend> ForWindow(SDL_Window* window, bool vsync);
  static std::unique_ptr<SdlRenderBackend> Software(PixelSize size);
  ~SdlRenderBackend() override;

  PixelSize OutputSize() const override;
  void CreateTexture(TextureId id, int width, int height, const uint32_t* pixels) override;
  void CreateTarget(TextureId id, int width, int height) override;
  void DestroyTexture(TextureId id) override;
  void DrawToTarget(TextureId target, const DrawPass& pass) override;
  void DrawFrame(const FrameDraw& frame) override;
  void PrepareFrame(const FrameDraw& frame) override;
  void AfterFrame() override;
  void Finish() override;
  Vector2 MeasureText(std::string_view text, float size, FontStyle style) override;
  // Software backend only.
  bool ReadPixels(Image& out) override;
  bool SavePng(const std::string& path) override;

  SDL_Renderer* Renderer() const { return _renderer; }

 private:
  struct Texture {
    SDL_Texture* texture = nullptr;
    int scaleMode = 0;  // SDL_ScaleMode currently set
  };
  struct CachedText {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    uint64_t lastUsed = 0;
  };

  SdlRenderBackend(SDL_Renderer* renderer, SDL_Surface* surface);
  Texture* Find(TextureId id);
  void Put(TextureId id, SDL_Texture* texture);
  // The pixels the pass draws on, as a half-open rectangle; false when it draws nothing.
  bool Bounds(const DrawPass& pass, int& x0, int& y0, int& x1, int& y1);
  // The world's render target at this size; false, logged, when it cannot be made.
  bool EnsureWorldTarget(int width, int height);
  // Draws the world pass into the world target; false when there is none to draw. `drawn`
  // is the part of the target drawn on.
  bool DrawWorld(const FrameDraw& frame, SDL_Rect& drawn);
  // Draws, out of sight, one pixel of each kind of draw the screens use.
  void WarmUp();
  void Submit(const DrawPass& pass);
  void SubmitQuad(const DrawQuad& quad);
  void SubmitText(const DrawText& text);
  CachedText* Text(const std::string& text, int size, FontStyle style);
  // The cached text a draw asks for; null for empty text or when it cannot be made.
  CachedText* Text(const DrawText& text);
  void TrimTextCache();

  SDL_Renderer* _renderer = nullptr;
  SDL_Surface* _surface = nullptr;  // owned; software backend only
  std::string _rendererName;
  void (*_glFinish)() = nullptr;   // the renderer's GL, when it draws with one
  bool _swapsBuffers = false;      // see the constructor
  WorldView _lastView;             // of the last frame drawn
  std::vector<Texture> _textures;  // by id
  SDL_Texture* _worldTarget = nullptr;
  int _worldWidth = 0;
  int _worldHeight = 0;
  SdlFonts _fonts;
  std::map<std::tuple<std::string, int, FontStyle>, CachedText> _texts;
  uint64_t _frame = 0;
};

}  // namespace tb
