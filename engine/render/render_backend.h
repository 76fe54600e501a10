#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/image/image.h"
#include "engine/math/vector2.h"
#include "engine/render/draw_list.h"
#include "engine/render/world_view.h"

namespace tb {

struct PixelSize {
  int width = 0;
  int height = 0;
  constexpr bool operator==(const PixelSize&) const = default;
};

// One frame as the backend draws it: the world pass into an offscreen target of
// view.targetWidth × view.targetHeight cleared to worldClear, that target scaled onto the
// output at view.dest*, then the overlay pass in output pixels on top.
struct FrameDraw {
  WorldView view;
  Color worldClear{0, 0, 0, 1};
  const DrawPass* world = nullptr;
  const DrawPass* overlay = nullptr;
};

// What draws frames. Implementations: the SDL renderer on a window, the SDL software
// renderer on a surface, and a no-op one for headless runs. Texture ids are chosen by the
// caller, so the same frame can be sent to two backends.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;

  // Pixels of what a frame is drawn onto (a HiDPI window's drawable, not its points).
  virtual PixelSize OutputSize() const = 0;
  // False for a backend that throws frames away: callers may skip composing them.
  virtual bool DrawsFrames() const { return true; }

  // pixels: width × height, 0xAARRGGBB, top row first.
  virtual void CreateTexture(TextureId id, int width, int height, const uint32_t* pixels) = 0;
  // A texture that passes can be drawn into (a cached layer).
  virtual void CreateTarget(TextureId id, int width, int height) = 0;
  virtual void DestroyTexture(TextureId id) = 0;
  // Clears the target to transparent, then draws the pass into it.
  virtual void DrawToTarget(TextureId target, const DrawPass& pass) = 0;
  virtual void DrawFrame(const FrameDraw& frame) = 0;
  // Makes what drawing the frame needs (text, targets, work queued for the graphics
  // device) without showing it, so that drawing it next is cheap.
  virtual void PrepareFrame(const FrameDraw& /*frame*/) {}
  // Work for frames to come, run once a frame drawn is on its way to the screen, in the
  // time it has left.
  virtual void AfterFrame() {}
  // Does the drawing asked for so far now, rather than leave it to the next frame.
  virtual void Finish() {}

  // Size in pixels of one line of text at the given font size.
  virtual Vector2 MeasureText(std::string_view text, float size, FontStyle style) = 0;
  // The last frame drawn; false when the backend keeps no pixels.
  virtual bool ReadPixels(Image& /*out*/) { return false; }
  virtual bool SavePng(const std::string& /*path*/) { return false; }
};

}  // namespace tb
