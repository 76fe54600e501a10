#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/render_backend.h"
#include "engine/render/texture_atlas.h"
#include "engine/render/world_view.h"

namespace tb {

// A picture placed in the world, self-contained so cached layers can keep it.
struct WorldSprite {
  TextureRegion region;
  Vector2 size;  // world units at scale 1
  Vector2 pivot{0.5f, 0.5f};
  Vector2 position;     // where the pivot sits
  float rotation = 0;   // degrees counter-clockwise, about the pivot
  Vector2 scale{1, 1};  // a negative component mirrors the picture about the pivot
  Color tint;
};

struct WorldText {
  std::string text;
  Vector2 position;
  float size = 0.2f;    // font size in world units
  float alignX = 0.5f;  // see DrawText
  float alignY = 0.5f;
  FontStyle style = FontStyle::Regular;
  Color color;
};

// Composes frames and hands them to a backend. Each frame is built from scratch by the
// draw sources: world sources place sprites and text in world units, overlay sources add
// quads in output pixels (the UI). Cached layers hold sprites that rarely change; each is
// drawn into a texture of its own when its content changes (or the resolution does) and
// costs one quad a frame otherwise.
//
// Renderer::Current() is the most recently constructed renderer still alive, or null.
class Renderer {
 public:
  using LayerId = int;
  using PrepareSource = std::function<void(Renderer&)>;
  using WorldSource = std::function<void(Renderer&)>;
  using OverlaySource = std::function<void(DrawPass& overlay, const WorldView& view)>;
  using BackendFactory = std::function<std::unique_ptr<RenderBackend>(PixelSize size)>;

  explicit Renderer(std::unique_ptr<RenderBackend> backend);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  static Renderer* Current();

  RenderBackend& Backend() { return *_backend; }
  // Replaces the backend and uploads everything it needs.
  void SetBackend(std::unique_ptr<RenderBackend> backend);

  // Pictures: packed into atlases and uploaded; replaces earlier ones. Regions handed out
  // before stay valid only until the next call (PicturesSerial tells them apart).
  void SetPictures(const std::vector<Picture>& pictures);
  // The same with the packing done already (TextureAtlas::Build), so it can be done off
  // the frame thread.
  void SetAtlas(TextureAtlas atlas);
  const AtlasEntry* FindPicture(std::string_view name) const { return _atlas.Find(name); }
  TextureRegion Region(const AtlasEntry& entry) const;
  uint32_t PicturesSerial() const { return _picturesSerial; }
  // A world sprite of the picture with its own size and pivot, at the origin.
  WorldSprite MakeSprite(const AtlasEntry& entry) const;

  // A half-height that is not positive keeps the current one.
  void SetCamera(Vector2 center, float halfHeight);
  void SetPixelGrid(PixelGrid grid) { _grid = grid; }
  void SetBackground(Color color) { _background = color; }
  // The view of the frame being composed, or of the last one.
  const WorldView& View() const { return _view; }
  // The view the next frame will have on this backend's output.
  WorldView CurrentView() const;

  // Prepare sources run first, before the view is worked out: they set the camera and
  // the cached layers' sprites.
  int AddPrepareSource(PrepareSource source);
  int AddWorldSource(WorldSource source);
  int AddOverlaySource(OverlaySource source);
  void RemoveSource(int id);

  // Called by world sources while a frame is composed.
  void Draw(const WorldSprite& sprite, int order);
  void Draw(const WorldText& text, int order);

  // Cached layers, drawn beneath ordinary sprites of the same order.
  LayerId CreateLayer(int order);
  void DestroyLayer(LayerId layer);
  // Replaces the layer's sprites; it is redrawn before the next frame that shows it.
  void SetLayerSprites(LayerId layer, std::vector<WorldSprite> sprites);
  // Textures for cached layers made before the frame that needs them: each of
  // `worldSizes` (world units, at the resolution of the frames drawn now) becomes a
  // target, one made and cleared per drawn frame from the kReserveAfter-th frame after
  // asking, which the first layer it fits takes. Making and first filling a target costs
  // a software GL a good part of a frame; a screen that knows what the next one will cache
  // can pay for it while little happens, which is not in its own first frames.
  void ReserveLayerTargets(const std::vector<Vector2>& worldSizes);
  static constexpr int kReserveAfter = 4;
  int SpareLayerTargets() const { return static_cast<int>(_spares.size()); }
  // Times any layer texture was redrawn, for tests and benchmarks.
  int64_t LayerRedraws() const { return _layerRedraws; }
  // Frames handed to a backend that shows them.
  int64_t FramesDrawn() const { return _framesDrawn; }

  // Composes and draws one frame, or less (Drawing, below); nothing when the backend
  // draws no frames.
  void DrawFrame();
  // What DrawFrame does: show the frame; compose it and have the backend make all it
  // needs without showing it (a new screen's first frame is costly, and can be paid for
  // in the time left of the frame before, which still shows the old one); or nothing (a
  // frame that runs several steps of game time draws only its last).
  enum class Drawing { Show, Prepare, Hold };
  void SetDrawing(Drawing drawing) { _drawing = drawing; }
  // When the last frame shown was handed over to be shown.
  std::chrono::steady_clock::time_point LastShown() const { return _lastShown; }
  // Draws the world this many whole factors below its sharp resolution (ComputeWorldView);
  // screenshots stay sharp.
  void SetResolutionDrop(int drop) { _resolutionDrop = drop; }
  int ResolutionDrop() const { return _resolutionDrop; }
  Vector2 MeasureText(std::string_view text, float size, FontStyle style = FontStyle::Regular) {
    return _backend->MeasureText(text, size, style);
  }

  // Screenshots are drawn by a second backend (the software renderer) from the current
  // state, so they work headless and look the same as the window.
  void SetScreenshotBackendFactory(BackendFactory factory) {
    _screenshotFactory = std::move(factory);
  }
  // Draws the current state at size (the main backend's output when zero) and reads it.
  bool RenderOffscreen(Image& out, PixelSize size = {});
  bool SaveScreenshot(const std::string& path, PixelSize size = {});

 private:
  struct Layer {
    LayerId id = 0;
    int order = 0;
    bool alive = true;
    bool dirty = true;
    std::vector<WorldSprite> sprites;
    // The sprites as quads in the layer's own pixels, as of contentSerial.
    DrawPass pass;
    float builtPixelsPerUnit = 0;
    uint64_t contentSerial = 0;
    TextureId texture = 0;
    int width = 0;
    int height = 0;
    // What the main backend's texture holds.
    uint64_t uploadedSerial = 0;
    int uploadedWidth = 0;
    int uploadedHeight = 0;
    // Top-left corner of the texture on the world pixel grid (world units × target
    // pixels per unit, y down), so it lands on whole target pixels for a snapped camera.
    int gridX = 0;
    int gridY = 0;
  };
  struct Source {
    int id;
    PrepareSource prepare;
    WorldSource world;
    OverlaySource overlay;
  };

  // main: the backend keeps textures between frames; otherwise a fresh one gets all.
  void Compose(RenderBackend& backend, bool main);
  // A fresh offscreen backend of `size` (the output's when empty) with the current frame
  // drawn on it; null, with the reason logged, when none can be made.
  std::unique_ptr<RenderBackend> DrawOffscreen(PixelSize size);
  void UploadPictures(RenderBackend& backend);
  void RebuildLayer(Layer& layer);
  DrawQuad ToQuad(const WorldSprite& sprite, float pixelsPerUnit, Vector2 origin) const;
  FrameDraw Frame() const;

  Renderer* _previous = nullptr;
  std::unique_ptr<RenderBackend> _backend;
  BackendFactory _screenshotFactory;
  TextureAtlas _atlas;
  std::vector<TextureId> _pageTextures;
  uint32_t _picturesSerial = 0;
  TextureId _nextTexture = 1;
  Vector2 _camera;
  float _halfHeight = kDefaultCameraHalfHeight;
  PixelGrid _grid;
  Color _background{0, 0, 0, 1};
  WorldView _view;
  DrawPass _worldPass;
  DrawPass _overlayPass;
  std::vector<Layer> _layers;
  int64_t _layerRedraws = 0;
  int64_t _framesDrawn = 0;
  struct Spare {
    TextureId texture = 0;
    int width = 0;
    int height = 0;
  };
  std::vector<Spare> _spares;
  std::vector<Vector2> _toReserve;
  int64_t _reserveFrom = 0;  // the first drawn frame that may make one
  Drawing _drawing = Drawing::Show;
  std::chrono::steady_clock::time_point _lastShown;
  int _resolutionDrop = 0;
  std::vector<Source> _sources;
  int _nextSource = 1;
};

}  // namespace tb
