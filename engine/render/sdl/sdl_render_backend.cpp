#include "engine/render/sdl/sdl_render_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/image/sdl/sdl_images.h"
#include "engine/log/log.h"
#include "engine/render/pass_bounds.h"

namespace tb {

namespace {

Uint8 Channel(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// Text textures not drawn for this many frames are dropped.
constexpr uint64_t kTextKeepFrames = 120;
constexpr size_t kTextCacheLimit = 1024;
// The title screen's frame that meets each kind of draw once (WarmUp).
constexpr uint64_t kWarmUpFrame = 4;

}  // namespace

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, SDL_Surface* surface)
    : _renderer(renderer), _surface(surface) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) == 0 && info.name) _rendererName = info.name;
#ifndef __EMSCRIPTEN__
  // A desktop GL's present swaps buffers: what is drawn after it stays out of sight until
  // the next frame's clear. A page shows its canvas as the frame leaves it, whatever is
  // queued (waiting for the queue there would only make the frame longer), and a surface
  // keeps what is drawn on it.
  if (_rendererName.rfind("opengl", 0) == 0) {
    _glFinish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    _swapsBuffers = true;
  }
#endif
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::ForWindow(SDL_Window* window, bool vsync) {
  Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
  if (vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
  if (!renderer) {
    Log::Info(std::string("render: no accelerated renderer (") + SDL_GetError() +
              "), using the software one");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  }
  if (!renderer) {
    Log::Error(std::string("render: cannot create a renderer: ") + SDL_GetError());
    return nullptr;
  }
  auto backend = std::unique_ptr<SdlRenderBackend>(new SdlRenderBackend(renderer, nullptr));
  Log::Info("render: using the " + backend->_rendererName + " renderer");
  return backend;
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::Software(PixelSize size) {
  // A zero or negative size becomes one pixel. The 32-bit ARGB format matches the 0xAARRGGBB
  // pixels that ReadPixels copies out unchanged.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
      0, std::max(1, size.width), std::max(1, size.height), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) {
    Log::Error(std::string("render: cannot create a surface: ") + SDL_GetError());
    return nullptr;
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    Log::Error(std::string("render: cannot create the software renderer: ") + SDL_GetError());
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return std::unique_ptr<SdlRenderBackend>(new SdlRenderBackend(renderer, surface));
}

// The order matters: textures belong to the renderer and go before it, and the software renderer
// draws into the surface, so the surface goes last.
SdlRenderBackend::~SdlRenderBackend() {
  for (auto& [key, text] : _texts) SDL_DestroyTexture(text.texture);
  for (Texture& t : _textures) {
    if (t.texture) SDL_DestroyTexture(t.texture);
  }
  if (_worldTarget) SDL_DestroyTexture(_worldTarget);
  SDL_DestroyRenderer(_renderer);
  if (_surface) SDL_FreeSurface(_surface);
}

PixelSize SdlRenderBackend::OutputSize() const {
  if (_surface) return {_surface->w, _surface->h};
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(_renderer, &w, &h);
  return {w, h};
}

SdlRenderBackend::Texture* SdlRenderBackend::Find(TextureId id) {
  // Ids index the table directly. Id 0 is never a texture, because SubmitQuad uses it for plain
  // filled rectangles.
  if (id <= 0 || id >= static_cast<TextureId>(_textures.size())) return nullptr;
  Texture* t = &_textures[id];
  return t->texture ? t : nullptr;
}

// Takes ownership of the texture and replaces what the id held. A null texture, left by a failed
// creation, empties the id, and later draws with it are skipped. Growing the table can move its
// entries, so a pointer from Find must not be kept across this call.
void SdlRenderBackend::Put(TextureId id, SDL_Texture* texture) {
  if (id <= 0) {
    if (texture) SDL_DestroyTexture(texture);
    return;
  }
  DestroyTexture(id);
  if (id >= static_cast<TextureId>(_textures.size())) _textures.resize(id + 1);
  // The recorded scale mode has to match the one set on the texture below, since SubmitQuad
  // changes the mode only when the record differs.
  _textures[id] = {texture, SDL_ScaleModeNearest};
  if (texture) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  }
}

void SdlRenderBackend::CreateTexture(TextureId id, int width, int height, const uint32_t* pixels) {
  SDL_Texture* texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STATIC, width, height);
  if (!texture) {
    Log::Error(std::string("render: cannot create a texture: ") + SDL_GetError());
  } else if (pixels) {
    // The pitch is in bytes: rows are tightly packed at four bytes a pixel.
    SDL_UpdateTexture(texture, nullptr, pixels, width * 4);
  }
  Put(id, texture);
}

void SdlRenderBackend::CreateTarget(TextureId id, int width, int height) {
  SDL_Texture* texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_TARGET, width, height);
  if (!texture) Log::Error(std::string("render: cannot create a target: ") + SDL_GetError());
  Put(id, texture);
}

void SdlRenderBackend::DestroyTexture(TextureId id) {
  if (Texture* t = Find(id)) {
    // The entry is emptied but its slot stays, so other ids keep their places and destroying the
    // same id again does nothing.
    SDL_DestroyTexture(t->texture);
    *t = {};
  }
}

void SdlRenderBackend::DrawToTarget(TextureId target, const tb::DrawPass& pass) {
  Texture* t = Find(target);
  if (!t) return;
  SDL_SetRenderTarget(_renderer, t->texture);
  // Cleared to fully transparent, so whatever the pass leaves uncovered lets the background
  // through when the target is drawn later.
  SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
  SDL_RenderClear(_renderer);
  Submit(pass);
  // Back to the default output; otherwise later drawing would still land in this texture.
  SDL_SetRenderTarget(_renderer, nullptr);
}

bool SdlRenderBackend::EnsureWorldTarget(int width, int height) {
  // Kept when the view asks for a smaller one (the battle's view after the menu's, a lower
  // resolution): making and first filling a target this size costs a software GL a frame.
  if (_worldTarget && _worldWidth >= width && _worldHeight >= height) return true;
  width = std::max(width, _worldWidth);
  height = std::max(height, _worldHeight);
  if (_worldTarget) SDL_DestroyTexture(_worldTarget);
  _worldTarget = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                   width, height);
  _worldWidth = _worldTarget ? width : 0;
  _worldHeight = _worldTarget ? height : 0;
  if (!_worldTarget) {
    Log::Error(std::string("render: cannot create the world target: ") + SDL_GetError());
    return false;
  }
  // The one scaling of the frame: smooth, over whole-pixel art.
  SDL_SetTextureScaleMode(_worldTarget, SDL_ScaleModeLinear);
  return true;
}

void SdlRenderBackend::WarmUp() {
  // A software GL builds a shader for each mix of target, blending and filtering the
  // first time a draw asks for it, a millisecond or more each; a new screen's first
  // frame asked for several (the main menu's took 11 ms instead of 4). One pixel of each
  // mix, out of sight, pays for them while the title screen idles.
  SDL_Texture* source =
      SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 4, 4);
  SDL_Texture* target =
      SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 4, 4);
  if (source && target) {
    const uint32_t pixels[16] = {};
    SDL_UpdateTexture(source, nullptr, pixels, 16);
    for (SDL_Texture* into : {static_cast<SDL_Texture*>(nullptr), target}) {
      SDL_SetRenderTarget(_renderer, into);
      for (SDL_BlendMode blend : {SDL_BLENDMODE_NONE, SDL_BLENDMODE_BLEND}) {
        const SDL_FRect dest{0, 0, 1, 1};
        SDL_SetRenderDrawBlendMode(_renderer, blend);
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 128);
        SDL_RenderFillRectF(_renderer, &dest);
        SDL_SetTextureBlendMode(source, blend);
        SDL_SetTextureColorMod(source, 200, 100, 50);
        SDL_SetTextureAlphaMod(source, 128);
        for (SDL_ScaleMode mode : {SDL_ScaleModeNearest, SDL_ScaleModeLinear}) {
          SDL_SetTextureScaleMode(source, mode);
          SDL_RenderCopyF(_renderer, source, nullptr, &dest);
          SDL_RenderCopyExF(_renderer, source, nullptr, &dest, 90, nullptr, SDL_FLIP_HORIZONTAL);
          SDL_RenderFlush(_renderer);
        }
      }
    }
    SDL_SetRenderTarget(_renderer, nullptr);
  }
  if (source) SDL_DestroyTexture(source);
  if (target) SDL_DestroyTexture(target);
}

void SdlRenderBackend::DrawFrame(const FrameDraw& frame) {
  ++_frame;
  if (_frame == kWarmUpFrame && !_swapsBuffers) WarmUp();
  const WorldView& view = frame.view;
  const Color& clear = frame.worldClear;
  SDL_SetRenderDrawColor(_renderer, Channel(clear.r), Channel(clear.g), Channel(clear.b), 255);
  SDL_RenderClear(_renderer);
  SDL_Rect src{};
  if (DrawWorld(frame, src)) {
    // An opaque world replaces what is beneath, which is also the fast path for scaling.
    SDL_SetTextureBlendMode(_worldTarget, clear.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // Whole output pixels, so every backend places the world identically.
    const float dx0 = std::round(view.destX + src.x * view.scale);
    const float dy0 = std::round(view.destY + src.y * view.scale);
    const float dx1 = std::round(view.destX + (src.x + src.w) * view.scale);
    const float dy1 = std::round(view.destY + (src.y + src.h) * view.scale);
    const SDL_FRect dest{dx0, dy0, dx1 - dx0, dy1 - dy0};
    if (src.w > 0 && src.h > 0) SDL_RenderCopyF(_renderer, _worldTarget, &src, &dest);
  }
  if (frame.overlay) Submit(*frame.overlay);
  SDL_RenderPresent(_renderer);
  TrimTextCache();
  _lastView = view;
}

bool SdlRenderBackend::DrawWorld(const FrameDraw& frame, SDL_Rect& drawn) {
  const WorldView& view = frame.view;
  const Color& clear = frame.worldClear;
  // Only the part of the target that something is drawn on is cleared and scaled: the
  // board is a third of the view, and a software renderer pays for every pixel it touches.
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // The target is not made for the first frame (see AfterFrame): the menus draw no world,
  // and a software GL spends a good part of a frame on a target of this size.
  if (!frame.world || !Bounds(*frame.world, x0, y0, x1, y1) ||
      !EnsureWorldTarget(view.targetWidth, view.targetHeight)) {
    return false;
  }
  // The filter reads a pixel or so past the copied rectangle: clear a wider one.
  auto clamp = [&](int v, int hi) { return std::clamp(v, 0, hi); };
  const int pad = 2;
  x0 = clamp(x0 - pad, view.targetWidth);
  y0 = clamp(y0 - pad, view.targetHeight);
  x1 = clamp(x1 + pad, view.targetWidth);
  y1 = clamp(y1 + pad, view.targetHeight);
  SDL_SetRenderTarget(_renderer, _worldTarget);
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(_renderer, Channel(clear.r), Channel(clear.g), Channel(clear.b),
                         Channel(clear.a));
  // The target may be larger than the view's: what lies past the view's edge is cleared
  // too, as the filter reads it there.
  const SDL_Rect wide{clamp(x0 - pad, _worldWidth), clamp(y0 - pad, _worldHeight),
                      clamp(x1 + pad, _worldWidth) - clamp(x0 - pad, _worldWidth),
                      clamp(y1 + pad, _worldHeight) - clamp(y0 - pad, _worldHeight)};
  SDL_RenderFillRect(_renderer, &wide);
  Submit(*frame.world);
  SDL_SetRenderTarget(_renderer, nullptr);
  drawn = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

void SdlRenderBackend::AfterFrame() {
  // The world target by the frame after the first one shown, so neither the first frame
  // nor the first battle frame after a menu waits for it; the shaders a few frames on,
  // here where nothing drawn now can show, else under that frame's clear.
  if (_frame == 2 && !_worldTarget) {
    EnsureWorldTarget(_lastView.targetWidth, _lastView.targetHeight);
  }
  if (_frame == kWarmUpFrame && _swapsBuffers) {
    WarmUp();
    Finish();
  }
}

void SdlRenderBackend::Finish() {
  // What is drawn waits in SDL's queue, and a GL's own queue after it.
  SDL_RenderFlush(_renderer);
  if (_glFinish) _glFinish();
}

void SdlRenderBackend::PrepareFrame(const FrameDraw& frame) {
  // The world drawn once, out of sight, makes its text and has the GL meet the layers'
  // targets it reads from; the overlay's text is made.
  SDL_Rect drawn{};
  DrawWorld(frame, drawn);
  if (frame.overlay) {
    for (const DrawText& text : frame.overlay->Texts()) Text(text);
  }
  // The next frame would wait for all this: done now, while this frame idles.
  Finish();
}

bool SdlRenderBackend::Bounds(const DrawPass& pass, int& x0, int& y0, int& x1, int& y1) {
  auto textSize = [this](const DrawText& t, int& width, int& height) {
    CachedText* cached = Text(t);
    if (!cached) return false;
    width = cached->width;
    height = cached->height;
    return true;
  };
  return PassBounds<float>(pass, textSize, x0, y0, x1, y1);
}

void SdlRenderBackend::Submit(const DrawPass& pass) {
  // Quads and texts are stored in separate lists; the command list keeps their common order, which
  // decides what covers what.
  for (const DrawPass::Command& c : pass.Commands()) {
    if (c.isText) {
      SubmitText(pass.Texts()[c.index]);
    } else {
      SubmitQuad(pass.Quads()[c.index]);
    }
  }
}

void SdlRenderBackend::SubmitQuad(const DrawQuad& q) {
  if (q.w <= 0 || q.h <= 0 || q.tint.a <= 0) return;
  const SDL_FRect dest{q.x, q.y, q.w, q.h};
  if (q.source.texture == 0) {
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(_renderer, Channel(q.tint.r), Channel(q.tint.g), Channel(q.tint.b),
                           Channel(q.tint.a));
    SDL_RenderFillRectF(_renderer, &dest);
    return;
  }
  Texture* t = Find(q.source.texture);
  if (!t || q.source.w <= 0 || q.source.h <= 0) return;
  const int mode = q.filter == TextureFilter::Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
  if (t->scaleMode != mode) {
    // Draws already queued must keep the mode they were queued with.
    SDL_RenderFlush(_renderer);
    SDL_SetTextureScaleMode(t->texture, static_cast<SDL_ScaleMode>(mode));
    t->scaleMode = mode;
  }
  // Tint and alpha are state on the shared texture, so they are set for each quad, or one quad
  // would inherit the tint of the last.
  SDL_SetTextureColorMod(t->texture, Channel(q.tint.r), Channel(q.tint.g), Channel(q.tint.b));
  SDL_SetTextureAlphaMod(t->texture, Channel(q.tint.a));
  const SDL_Rect src{q.source.x, q.source.y, q.source.w, q.source.h};
  if (q.rotation == 0 && !q.flipX && !q.flipY) {
    SDL_RenderCopyF(_renderer, t->texture, &src, &dest);
    return;
  }
  // SDL takes the centre relative to the destination's top left corner, not as a position on the
  // output.
  const SDL_FPoint centre{q.pivotX, q.pivotY};
  const int flip = (q.flipX ? SDL_FLIP_HORIZONTAL : 0) | (q.flipY ? SDL_FLIP_VERTICAL : 0);
  // SDL turns clockwise on screen; our angles turn counter-clockwise.
  SDL_RenderCopyExF(_renderer, t->texture, &src, &dest, -static_cast<double>(q.rotation), &centre,
                    static_cast<SDL_RendererFlip>(flip));
}

// The colour is not part of the key, so one texture serves a text in all its colours. The returned
// pointer survives later insertions, as map nodes do not move, but not the removal of its entry by
// TrimTextCache. Failures are not cached.
SdlRenderBackend::CachedText* SdlRenderBackend::Text(const std::string& text, int size,
                                                     FontStyle style) {
  auto key = std::make_tuple(text, size, style);
  auto it = _texts.find(key);
  if (it != _texts.end()) {
    it->second.lastUsed = _frame;
    return &it->second;
  }
  // Drawn white once; the colour comes from the texture's colour modulation.
  SDL_Surface* surface = _fonts.RenderWhite(text, size, style);
  if (!surface) return nullptr;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, surface);
  // The size is copied here because the surface is freed on the next line.
  CachedText cached{texture, surface->w, surface->h, _frame};
  SDL_FreeSurface(surface);
  if (!texture) return nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return &_texts.emplace(std::move(key), cached).first->second;
}

SdlRenderBackend::CachedText* SdlRenderBackend::Text(const DrawText& t) {
  if (t.text.empty()) return nullptr;
  return Text(t.text, std::max(1, static_cast<int>(std::lround(t.size))), t.style);
}

void SdlRenderBackend::SubmitText(const DrawText& t) {
  if (t.color.a <= 0) return;
  CachedText* cached = Text(t);
  if (!cached) return;
  SDL_SetTextureColorMod(cached->texture, Channel(t.color.r), Channel(t.color.g),
                         Channel(t.color.b));
  SDL_SetTextureAlphaMod(cached->texture, Channel(t.color.a));
  const SDL_FRect dest{std::round(t.x - t.alignX * cached->width),
                       std::round(t.y - t.alignY * cached->height),
                       static_cast<float>(cached->width), static_cast<float>(cached->height)};
  SDL_RenderCopyF(_renderer, cached->texture, nullptr, &dest);
}

void SdlRenderBackend::TrimTextCache() {
  // A small cache is left alone, so with fewer than 64 entries even old texts stay.
  if (_texts.size() < 64) return;
  const bool full = _texts.size() > kTextCacheLimit;
  for (auto it = _texts.begin(); it != _texts.end();) {
    // A text last drawn in frame 100 goes in frame 221, the first where the difference exceeds
    // 120.
    if (_frame - it->second.lastUsed > kTextKeepFrames || (full && it->second.lastUsed != _frame)) {
      SDL_DestroyTexture(it->second.texture);
      it = _texts.erase(it);
    } else {
      ++it;
    }
  }
}

Vector2 SdlRenderBackend::MeasureText(std::string_view text, float size, FontStyle style) {
  // Rounds as drawing does, so the measured size is that of the drawn text: 15.6 is measured at
  // 16, and anything below 1 at 1.
  return _fonts.Measure(text, std::max(1, static_cast<int>(std::lround(size))), style);
}

bool SdlRenderBackend::ReadPixels(Image& out) {
  if (!_surface) return false;
  // SDL may still hold queued draws; flushing brings them into the surface before it is read.
  SDL_RenderFlush(_renderer);
  out.width = _surface->w;
  out.height = _surface->h;
  out.pixels.resize(static_cast<size_t>(out.width) * out.height);
  SDL_LockSurface(_surface);
  for (int y = 0; y < out.height; ++y) {
    // Copied row by row because the surface's pitch may exceed width times 4, while the image has
    // no padding.
    std::memcpy(
        out.pixels.data() + static_cast<size_t>(y) * out.width,
        static_cast<const uint8_t*>(_surface->pixels) + static_cast<size_t>(y) * _surface->pitch,
        static_cast<size_t>(out.width) * 4);
  }
  SDL_UnlockSurface(_surface);
  return true;
}

bool SdlRenderBackend::SavePng(const std::string& path) {
  if (!_surface) return false;
  SDL_RenderFlush(_renderer);
  return WritePngFile(_surface, path);
}

}  // namespace tb
