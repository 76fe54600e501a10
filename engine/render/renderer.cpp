/*
 * Turns the sprites, texts and cached layers of a world into two draw passes and hands them to a
 * backend. Compose does the work for both the window and offscreen pictures: it runs the prepare
 * sources, fixes the view, brings layers up to date, then lets world and overlay sources fill
 * their passes. The view and passes are shared state, rewritten by each Compose, so drawing calls
 * belong inside a source's callback. Texture ids come from one counter here, which lets the same
 * frame go to a second backend.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/input/screen.h"
#include "engine/log/log.h"

namespace tb {

namespace {

Renderer* gCurrent = nullptr;

// Sizes that are whole numbers up to rounding error are made whole, so pixel art drawn
// at a whole scale covers whole pixels.
float Tidy(float v) {
  const float r = std::round(v);
  return std::fabs(v - r) < 1e-3f ? r : v;
}

// The screen's covered edges, in the output's pixels: the screen counts in window points,
// which a high-density output has several pixels to.
PixelInsets SafeInsets(PixelSize output) {
  const PixelInsets points = Screen::SafeInsets();
  // With nothing covered there is nothing to scale, and the divisions by the screen's size are
  // skipped. Otherwise, on an output of 2560 pixels for a screen of 1280 points, a left inset of
  // 44 points becomes 88 pixels.
  if (points == PixelInsets{}) return points;
  const double sx = static_cast<double>(output.width) / Screen::Width();
  const double sy = static_cast<double>(output.height) / Screen::Height();
  return {static_cast<int>(std::lround(points.left * sx)),
          static_cast<int>(std::lround(points.top * sy)),
          static_cast<int>(std::lround(points.right * sx)),
          static_cast<int>(std::lround(points.bottom * sy))};
}

}  // namespace

Renderer::Renderer(std::unique_ptr<RenderBackend> backend) : _backend(std::move(backend)) {
  // Renderers nest: a newer one takes over as current, and its destructor hands the place back to
  // the one remembered here.
  _previous = gCurrent;
  gCurrent = this;
  // Gives a usable scale to callers that need one before the first Compose.
  _view = CurrentView();
}

Renderer::~Renderer() {
  if (gCurrent == this) gCurrent = _previous;
}

Renderer* Renderer::Current() {
  return gCurrent;
}

// Ids survive the change: pages are uploaded again under the ids they had, so regions already
// handed out stay valid. Zeroing a layer's uploaded size makes the next Compose create its target
// anew, and keeps it from destroying a texture the new backend has not got.
void Renderer::SetBackend(std::unique_ptr<RenderBackend> backend) {
  _backend = std::move(backend);
  _spares.clear();  // they were the old backend's
  UploadPictures(*_backend);
  for (Layer& layer : _layers) {
    layer.uploadedSerial = 0;
    layer.uploadedWidth = layer.uploadedHeight = 0;
  }
}

void Renderer::SetPictures(const std::vector<Picture>& pictures) {
  TextureAtlas atlas;
  atlas.Build(pictures);
  SetAtlas(std::move(atlas));
}

// New pages get fresh ids, so a region taken before this call names a destroyed texture and has to
// be asked for again. Layers are marked dirty because their cached targets still show the old
// pictures.
void Renderer::SetAtlas(TextureAtlas atlas) {
  for (TextureId id : _pageTextures) _backend->DestroyTexture(id);
  _pageTextures.clear();
  _atlas = std::move(atlas);
  for (size_t i = 0; i < _atlas.Pages().size(); ++i) _pageTextures.push_back(_nextTexture++);
  ++_picturesSerial;
  UploadPictures(*_backend);
  for (Layer& layer : _layers) layer.dirty = true;
}

void Renderer::UploadPictures(RenderBackend& backend) {
  for (size_t i = 0; i < _pageTextures.size(); ++i) {
    const AtlasPage& page = _atlas.Pages()[i];
    backend.CreateTexture(_pageTextures[i], page.width, page.height, page.pixels.data());
  }
}

TextureRegion Renderer::Region(const AtlasEntry& entry) const {
  // A page outside the atlas gives texture 0, which draws as a plain rectangle of the tint.
  if (entry.page < 0 || entry.page >= static_cast<int>(_pageTextures.size())) return {};
  return {_pageTextures[entry.page], entry.x, entry.y, entry.width, entry.height};
}

WorldSprite Renderer::MakeSprite(const AtlasEntry& entry) const {
  WorldSprite sprite;
  sprite.region = Region(entry);
  // An entry without a positive scale counts as one pixel per unit, which avoids dividing by zero.
  // A picture 64 pixels wide at 32 pixels per unit is 2 units wide.
  const float ppu = entry.pixelsPerUnit > 0 ? entry.pixelsPerUnit : 1;
  sprite.size = {entry.width / ppu, entry.height / ppu};
  sprite.pivot = entry.pivot;
  return sprite;
}

void Renderer::SetCamera(Vector2 center, float halfHeight) {
  _camera = center;
  // Zero or a negative height keeps the zoom and moves the centre alone.
  if (halfHeight > 0) _halfHeight = halfHeight;
}

WorldView Renderer::CurrentView() const {
  const PixelSize size = _backend->OutputSize();
  return ComputeWorldView(size.width, size.height, _camera, _halfHeight, _grid, _resolutionDrop,
                          SafeInsets(size));
}

// The three kinds of source share one list and one id counter, so RemoveSource needs nothing but
// the id. Each entry has just one of its three callbacks set.
int Renderer::AddPrepareSource(PrepareSource source) {
  _sources.push_back({_nextSource, std::move(source), nullptr, nullptr});
  return _nextSource++;
}

int Renderer::AddWorldSource(WorldSource source) {
  _sources.push_back({_nextSource, nullptr, std::move(source), nullptr});
  return _nextSource++;
}

int Renderer::AddOverlaySource(OverlaySource source) {
  _sources.push_back({_nextSource, nullptr, nullptr, std::move(source)});
  return _nextSource++;
}

// A source removed while a frame is being composed may still be called for that frame, from the
// copy Compose took, so what it captured must last until then. An unknown id changes nothing.
void Renderer::RemoveSource(int id) {
  std::erase_if(_sources, [id](const Source& s) { return s.id == id; });
}

// World y runs up and target y runs down, so the pivot's height is inverted here. With origin
// (320, 180) and 32 pixels per unit, a one-unit sprite at (1, 2) with pivot (0.5, 0) has its
// anchor at (352, 116) and its pivot 16 across and 32 down, which puts its corner at (336, 84).
DrawQuad Renderer::ToQuad(const WorldSprite& sprite, float ppu, Vector2 origin) const {
  DrawQuad quad;
  quad.source = sprite.region;
  quad.tint = sprite.tint;
  quad.rotation = sprite.rotation;
  quad.flipX = sprite.scale.x < 0;
  quad.flipY = sprite.scale.y < 0;
  const float w = Tidy(sprite.size.x * std::fabs(sprite.scale.x) * ppu);
  const float h = Tidy(sprite.size.y * std::fabs(sprite.scale.y) * ppu);
  // The pivot as seen in the drawn picture, measured from its top-left corner.
  const float px = (quad.flipX ? 1 - sprite.pivot.x : sprite.pivot.x) * w;
  const float py = (quad.flipY ? sprite.pivot.y : 1 - sprite.pivot.y) * h;
  const float ax = origin.x + sprite.position.x * ppu;
  const float ay = origin.y - sprite.position.y * ppu;
  // Whole target pixels: a sprite moving between tiles never smears across two pixels.
  quad.x = std::round(ax - px);
  quad.y = std::round(ay - py);
  quad.w = w;
  quad.h = h;
  quad.pivotX = px;
  quad.pivotY = py;
  return quad;
}

// The origin is where world (0, 0) falls in the target: at 640 by 360 with the camera at (1, 0)
// and 32 pixels per unit, it is (288, 180). Compose clears the pass before the world sources run,
// so a sprite added earlier is lost.
void Renderer::Draw(const WorldSprite& sprite, int order) {
  const Vector2 origin{_view.targetWidth * 0.5f - _view.camera.x * _view.targetPixelsPerUnit,
                       _view.targetHeight * 0.5f + _view.camera.y * _view.targetPixelsPerUnit};
  _worldPass.Add(ToQuad(sprite, _view.targetPixelsPerUnit, origin), order);
}

void Renderer::Draw(const WorldText& text, int order) {
  const Vector2 p = _view.WorldToTarget(text.position);
  DrawText t;
  t.text = text.text;
  t.size = text.size * _view.targetPixelsPerUnit;
  t.x = p.x;
  t.y = p.y;
  t.alignX = text.alignX;
  t.alignY = text.alignY;
  t.style = text.style;
  t.color = text.color;
  _worldPass.Add(std::move(t), order);
}

Renderer::LayerId Renderer::CreateLayer(int order) {
  Layer layer;
  // An id is the layer's position plus one, which leaves 0 free to mean no layer. The texture id
  // is set aside now, but its target is made when Compose first needs it.
  layer.id = static_cast<LayerId>(_layers.size()) + 1;
  layer.order = order;
  layer.texture = _nextTexture++;
  _layers.push_back(std::move(layer));
  return _layers.back().id;
}

void Renderer::DestroyLayer(LayerId id) {
  if (id <= 0 || id > static_cast<int>(_layers.size())) return;
  Layer& layer = _layers[id - 1];
  if (!layer.alive) return;
  if (layer.uploadedWidth > 0) _backend->DestroyTexture(layer.texture);
  // The slot stays in the list, emptied and marked dead, since erasing it would shift the ids of
  // the layers after it.
  layer = Layer{};
  layer.alive = false;
}

void Renderer::SetLayerSprites(LayerId id, std::vector<WorldSprite> sprites) {
  if (id <= 0 || id > static_cast<int>(_layers.size()) || !_layers[id - 1].alive) return;
  Layer& layer = _layers[id - 1];
  layer.sprites = std::move(sprites);
  layer.dirty = true;
}

// Quads are placed relative to world (0, 0) and not to the camera, so moving the camera reuses the
// cached picture; a new scale or new sprites bring the layer here. The raised content serial tells
// Compose that the uploaded target is out of date.
void Renderer::RebuildLayer(Layer& layer) {
  const float ppu = _view.targetPixelsPerUnit;
  layer.pass.Clear();
  layer.builtPixelsPerUnit = ppu;
  layer.dirty = false;
  ++layer.contentSerial;
  // Quads on the world pixel grid first, to find the bounds.
  std::vector<DrawQuad> quads;
  quads.reserve(layer.sprites.size());
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (const WorldSprite& sprite : layer.sprites) {
    DrawQuad q = ToQuad(sprite, ppu, {0, 0});
    // A rotated quad stays within the circle about its pivot through its farthest corner.
    const bool axisAligned = std::fmod(std::fabs(q.rotation), 360.0f) == 0;
    // For a 30 by 40 quad turning about its centre, hypot(15, 20) gives 25, so it is counted as a
    // 50 by 50 square.
    const float reach =
        std::hypot(std::max(q.pivotX, q.w - q.pivotX), std::max(q.pivotY, q.h - q.pivotY));
    const float cx = q.x + q.pivotX;
    const float cy = q.y + q.pivotY;
    const float x0 = axisAligned ? q.x : cx - reach;
    const float y0 = axisAligned ? q.y : cy - reach;
    const float x1 = axisAligned ? q.x + q.w : cx + reach;
    const float y1 = axisAligned ? q.y + q.h : cy + reach;
    if (quads.empty()) {
      minX = x0, minY = y0, maxX = x1, maxY = y1;
    } else {
      minX = std::min(minX, x0), minY = std::min(minY, y0);
      maxX = std::max(maxX, x1), maxY = std::max(maxY, y1);
    }
    quads.push_back(q);
  }
  if (quads.empty()) {
    layer.width = layer.height = 0;
    return;
  }
  // Rounding outwards keeps partly covered edge pixels: bounds from -3.5 to 10.2 give a grid
  // position of -4 and a width of 15. Sides stop at kMaxTargetSide, and whatever lies beyond that
  // to the right or below is not shown.
  layer.gridX = static_cast<int>(std::floor(minX));
  layer.gridY = static_cast<int>(std::floor(minY));
  layer.width = std::min(kMaxTargetSide, static_cast<int>(std::ceil(maxX)) - layer.gridX);
  layer.height = std::min(kMaxTargetSide, static_cast<int>(std::ceil(maxY)) - layer.gridY);
  for (DrawQuad& q : quads) {
    q.x -= layer.gridX;
    q.y -= layer.gridY;
    layer.pass.Add(q, 0);
  }
}

// With main false the backend is a passing one: it gets its own pictures and layer targets, and
// the upload records, which describe the main backend, are left alone. If its scale differs,
// layers are rebuilt for it and again for the next main frame.
void Renderer::Compose(RenderBackend& backend, bool main) {
  if (!main) UploadPictures(backend);
  // Sources may add or remove sources; those take effect from the next frame.
  const std::vector<Source> sources = _sources;
  // These run before the view is computed, so a prepare source can still move the camera for this
  // very frame.
  for (const Source& source : sources) {
    if (source.prepare) source.prepare(*this);
  }
  const PixelSize size = backend.OutputSize();
  _view = ComputeWorldView(size.width, size.height, _camera, _halfHeight, _grid,
                           main ? _resolutionDrop : 0, SafeInsets(size));
  _worldPass.Clear();
  _overlayPass.Clear();
  const float ppu = _view.targetPixelsPerUnit;
  const Vector2 origin{_view.targetWidth * 0.5f - _view.camera.x * ppu,
                       _view.targetHeight * 0.5f + _view.camera.y * ppu};
  // Layers go first so they sit beneath the ordinary sprites of their order.
  for (Layer& layer : _layers) {
    if (!layer.alive) continue;
    if (layer.dirty || layer.builtPixelsPerUnit != ppu) RebuildLayer(layer);
    if (layer.width <= 0 || layer.height <= 0) continue;
    if (!main) {
      backend.CreateTarget(layer.texture, layer.width, layer.height);
      backend.DrawToTarget(layer.texture, layer.pass);
    } else if (layer.uploadedSerial != layer.contentSerial) {
      // A texture at least the layer's size is kept (the layer draws from its corner):
      // a new board a few pixels wider or narrower must not cost a new target.
      if (layer.uploadedWidth < layer.width || layer.uploadedHeight < layer.height) {
        if (layer.uploadedWidth > 0) backend.DestroyTexture(layer.texture);
        // The smallest reserved target it fits, made ahead by an earlier frame.
        auto spare = _spares.end();
        for (auto it = _spares.begin(); it != _spares.end(); ++it) {
          // The areas are multiplied in 64 bits, so large sides cannot overflow. Given spares of
          // 512 by 512 and 400 by 300, a layer of 390 by 290 takes the second, 120,000 pixels
          // against 262,144.
          if (it->width >= layer.width && it->height >= layer.height &&
              (spare == _spares.end() ||
               int64_t{it->width} * it->height < int64_t{spare->width} * spare->height)) {
            spare = it;
          }
        }
        if (spare != _spares.end()) {
          layer.texture = spare->texture;
          layer.uploadedWidth = spare->width;
          layer.uploadedHeight = spare->height;
          _spares.erase(spare);
        }
      }
      // Still true when no spare fitted. Each side keeps the larger of old and new: a 300 by 200
      // target that must hold 280 by 240 becomes 300 by 240, and then fits either size.
      if (layer.uploadedWidth < layer.width || layer.uploadedHeight < layer.height) {
        layer.uploadedWidth = std::max(layer.width, layer.uploadedWidth);
        layer.uploadedHeight = std::max(layer.height, layer.uploadedHeight);
        backend.CreateTarget(layer.texture, layer.uploadedWidth, layer.uploadedHeight);
      }
      backend.DrawToTarget(layer.texture, layer.pass);
      layer.uploadedSerial = layer.contentSerial;
      ++_layerRedraws;
    }
    DrawQuad quad;
    quad.source = {layer.texture, 0, 0, layer.width, layer.height};
    quad.x = origin.x + static_cast<float>(layer.gridX);
    quad.y = origin.y + static_cast<float>(layer.gridY);
    quad.w = static_cast<float>(layer.width);
    quad.h = static_cast<float>(layer.height);
    _worldPass.Add(quad, layer.order);
  }
  for (const Source& source : sources) {
    if (source.world) source.world(*this);
  }
  for (const Source& source : sources) {
    if (source.overlay) source.overlay(_overlayPass, _view);
  }
}

// The passes are borrowed, not copied, so the result is good until the next Compose.
FrameDraw Renderer::Frame() const {
  FrameDraw frame;
  frame.view = _view;
  frame.worldClear = _background;
  frame.world = &_worldPass;
  frame.overlay = &_overlayPass;
  return frame;
}

void Renderer::DrawFrame() {
  if (_drawing == Drawing::Hold || !_backend->DrawsFrames()) return;
  Compose(*_backend, true);
  // A prepared frame is not counted as drawn: the time last shown and the frame count stay as they
  // were.
  if (_drawing == Drawing::Prepare) {
    _backend->PrepareFrame(Frame());
    return;
  }
  _backend->DrawFrame(Frame());
  _lastShown = std::chrono::steady_clock::now();
  // A reserved target is made once the frame is on its way, in the time it has left.
  if (!_toReserve.empty() && _framesDrawn >= _reserveFrom) {
    // One target is made per frame drawn, the last one queued first, to spread the cost. The queue
    // holds world sizes, so the pixels follow the scale in use now.
    const Vector2 size = _toReserve.back();
    _toReserve.pop_back();
    const float ppu = _view.targetPixelsPerUnit;
    Spare spare{_nextTexture++,
                std::clamp(static_cast<int>(std::ceil(size.x * ppu)) + 1, 1, kMaxTargetSide),
                std::clamp(static_cast<int>(std::ceil(size.y * ppu)) + 1, 1, kMaxTargetSide)};
    _backend->CreateTarget(spare.texture, spare.width, spare.height);
    // Drawing an empty pass and finishing makes the backend do the target's work here, not when a
    // layer first takes it.
    _backend->DrawToTarget(spare.texture, DrawPass());
    _backend->Finish();
    _spares.push_back(spare);
  }
  _backend->AfterFrame();
  ++_framesDrawn;
}

void Renderer::ReserveLayerTargets(const std::vector<Vector2>& worldSizes) {
  // Asked again (every visit to a menu), only what no layer's texture or earlier target
  // already covers is made: each one covers one size.
  const float ppu = _view.targetPixelsPerUnit;
  std::vector<std::pair<int, int>> have;
  for (const Layer& layer : _layers) {
    if (layer.alive && layer.uploadedWidth > 0)
      have.emplace_back(layer.uploadedWidth, layer.uploadedHeight);
  }
  for (const Spare& spare : _spares) have.emplace_back(spare.width, spare.height);
  for (const Vector2& size : _toReserve) {
    have.emplace_back(static_cast<int>(std::ceil(size.x * ppu)) + 1,
                      static_cast<int>(std::ceil(size.y * ppu)) + 1);
  }
  for (const Vector2& size : worldSizes) {
    const int w = static_cast<int>(std::ceil(size.x * ppu));
    const int h = static_cast<int>(std::ceil(size.y * ppu));
    auto covered = std::find_if(have.begin(), have.end(),
                                [&](const auto& s) { return s.first >= w && s.second >= h; });
    if (covered != have.end()) {
      // A match is used up, so two requests for the same size with one target at hand queue one
      // more.
      have.erase(covered);
    } else {
      // The screen asking is new: its first frames make its own textures.
      if (_toReserve.empty()) _reserveFrom = _framesDrawn + kReserveAfter;
      _toReserve.push_back(size);
    }
  }
}

std::unique_ptr<RenderBackend> Renderer::DrawOffscreen(PixelSize size) {
  if (!_screenshotFactory) {
    Log::Error("screenshot: no offscreen renderer is available");
    return nullptr;
  }
  // A size with a side of zero or less stands for the main output's size.
  if (size.width <= 0 || size.height <= 0) size = _backend->OutputSize();
  std::unique_ptr<RenderBackend> offscreen = _screenshotFactory(size);
  if (!offscreen) return nullptr;
  // This leaves the shared view and passes set for the offscreen picture until the next Compose.
  Compose(*offscreen, false);
  offscreen->DrawFrame(Frame());
  return offscreen;
}

bool Renderer::RenderOffscreen(Image& out, PixelSize size) {
  std::unique_ptr<RenderBackend> offscreen = DrawOffscreen(size);
  return offscreen && offscreen->ReadPixels(out);
}

bool Renderer::SaveScreenshot(const std::string& path, PixelSize size) {
  std::unique_ptr<RenderBackend> offscreen = DrawOffscreen(size);
  if (!offscreen) return false;
  if (!offscreen->SavePng(path)) {
    Log::Error("screenshot: could not write " + path);
    return false;
  }
  Log::Info("screenshot: wrote " + path);
  return true;
}

}  // namespace tb
