// Cost of drawing a full battle board with the software renderer (the screenshot path).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "art/art_scale.h"
#include "engine/core/game_object.h"
#include "engine/frame/engine.h"
#include "engine/image/picture.h"
#include "engine/log/log.h"
#include "engine/render/renderer.h"
#include "engine/render/scene/scene_renderer.h"
#include "engine/render/scene/sprite_renderer.h"
#include "engine/render/sdl/sdl_software_backend.h"
#include "game/board/sorting_order.h"

namespace tb {
namespace {

// Times one 56 by 56 brick board drawn four ways: each brick as its own quad, bricks in an
// unchanged layer, that layer replaced before each frame, and bricks as scene objects. Solid makes
// the tiny test pictures; Board registers them, lays out the bricks and installs the callbacks
// through which the renderer collects world sprites and overlay quads. The benchmarks differ in
// the cached flag passed to Board and in what they change between frames, so their times can be
// compared.
Picture Solid(std::string name, int w, int h, uint32_t argb, float ppu) {
  Picture p;
  p.name = std::move(name);
  p.width = w;
  p.height = h;
  p.pixels.assign(static_cast<size_t>(w) * h, argb);
  // A little pattern so blits are not trivially uniform.
  for (int i = 0; i < w * h; i += 3) p.pixels[i] ^= 0x00202020u;
  p.pixelsPerUnit = ppu;
  return p;
}

// Both source callbacks capture this, so a Board has to stay at the address where it was built for
// as long as its renderer draws.
struct Board {
  explicit Board(bool cached) : renderer(CreateSoftwareBackend({1280, 720})) {
    UseArtView(renderer);
    Log::SetEcho(false);
    std::vector<Picture> pictures = {Solid("brick", 8, 8, 0xFFB04020u, kWorldPixelsPerUnit),
                                     Solid("tank", 24, 24, 0xFFE0C040u, kWorldPixelsPerUnit),
                                     Solid("bullet", 4, 4, 0xFFFFFFFFu, kWorldPixelsPerUnit),
                                     Solid("button", 40, 40, 0xC0808080u, 0.25f),
                                     Solid("icon", 4, 4, 0xFF404040u, 0.25f)};
    // Has to come before any sprite is made: the code below looks pictures up by name and
    // dereferences the result directly.
    renderer.SetPictures(pictures);
    for (int r = 0; r < 56; ++r) {
      for (int c = 0; c < 56; ++c) {
        WorldSprite s = renderer.MakeSprite(*renderer.FindPicture("brick"));
        // Centres the grid on the origin: column 0 lies at x = -3.30 and column 55 at 0.12 * 55 -
        // 3.30 = 3.30, while row 0 is the top row at y = 3.30.
        s.position = {0.12f * c - 3.30f, 3.30f - 0.12f * r};
        bricks.push_back(s);
      }
    }
    if (cached) {
      ground = renderer.CreateLayer(0);
      renderer.SetLayerSprites(ground, bricks);
    }
    worldSource = renderer.AddWorldSource([this, cached](Renderer& r) {
      if (!cached) {
        for (const WorldSprite& s : bricks) r.Draw(s, 0);
      }
      WorldSprite tank = r.MakeSprite(*r.FindPicture("tank"));
      for (int i = 0; i < 8; ++i) {
        tank.position = {-3.0f + 0.72f * i, 0.6f * (i % 3) - 0.6f};
        tank.rotation = 90.0f * (i % 4);
        r.Draw(tank, 1);
      }
      WorldSprite bullet = r.MakeSprite(*r.FindPicture("bullet"));
      for (int i = 0; i < 20; ++i) {
        bullet.position = {-3.0f + 0.3f * i, 1.5f - 0.1f * i};
        r.Draw(bullet, 1);
      }
    });
    renderer.AddOverlaySource([this](DrawPass& pass, const WorldView&) {
      DrawQuad q;
      q.source = renderer.Region(*renderer.FindPicture("button"));
      // Matches the picture's own scale: 40 pixels at 0.25 pixels per unit make 160, just as the 4
      // pixel icon below makes 16.
      q.w = q.h = 160;
      q.x = 40;
      q.y = 520;
      pass.Add(q, 0);
      q.x = 1080;
      pass.Add(q, 0);
      q.source = renderer.Region(*renderer.FindPicture("icon"));
      q.w = q.h = 16;
      for (int i = 0; i < 20; ++i) {
        q.x = 1180.0f + 20 * (i % 2);
        // Integer division gives two icons per row: i = 5 lands at x = 1200, y = 40 + 20 * 2 = 80.
        q.y = 40.0f + 20 * (i / 2);
        pass.Add(q, 0);
      }
    });
  }
  Renderer renderer;
  std::vector<WorldSprite> bricks;
  Renderer::LayerId ground = 0;
  int worldSource = 0;
};

// Every brick quarter as its own quad, every frame.
void BM_FullBoardEveryQuad(benchmark::State& state) {
  Board board(false);
  for (auto _ : state) board.renderer.DrawFrame();
}
BENCHMARK(BM_FullBoardEveryQuad)->Unit(benchmark::kMillisecond);

// Bricks in the cached ground layer, nothing changing: the usual frame.
void BM_FullBoardCachedLayer(benchmark::State& state) {
  Board board(true);
  // Draws once outside the timed loop, so the layer's first drawing is not counted.
  board.renderer.DrawFrame();
  for (auto _ : state) board.renderer.DrawFrame();
}
BENCHMARK(BM_FullBoardCachedLayer)->Unit(benchmark::kMillisecond);

// A brick shot away every frame: the layer is redrawn each time.
void BM_FullBoardLayerRedrawEachFrame(benchmark::State& state) {
  Board board(true);
  size_t n = board.bricks.size();
  for (auto _ : state) {
    // Refills the board after the frame with no bricks; without this, --n would wrap the unsigned
    // count and the range would run far past the vector. Copying the remaining bricks is part of
    // the measured time.
    if (n == 0) n = board.bricks.size();
    std::vector<WorldSprite> left(board.bricks.begin(), board.bricks.begin() + --n);
    board.renderer.SetLayerSprites(board.ground, std::move(left));
    board.renderer.DrawFrame();
  }
}
BENCHMARK(BM_FullBoardLayerRedrawEachFrame)->Unit(benchmark::kMillisecond);

// The same board as scene objects: a static SpriteRenderer per brick quarter, tanks and
// bullets moving every frame, drawn through the engine's sprite registry.
void BM_FullBoardSceneObjects(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine;
  Board board(false);
  board.renderer.RemoveSource(board.worldSource);  // hand-placed sprites; keep the UI quads
  SceneRenderer scene(engine, board.renderer);
  for (const WorldSprite& brick : board.bricks) {
    GameObject& o = engine.CreateObject("brick");
    o.SetPosition(brick.position);
    o.AddComponent<SpriteRenderer>("brick", SortingOrder::kBlocks).SetStatic(true);
  }
  std::vector<GameObject*> movers;
  // The same mix as the hand-placed sprites: 8 tanks, then 20 bullets.
  for (int i = 0; i < 28; ++i) {
    GameObject& o = engine.CreateObject(i < 8 ? "tank" : "bullet");
    o.SetPosition({-3.0f + 0.2f * i, 0.5f});
    o.SetRotation(90.0f * (i % 4));
    o.AddComponent<SpriteRenderer>(i < 8 ? "tank" : "bullet", SortingOrder::kTanks);
    movers.push_back(&o);
  }
  board.renderer.DrawFrame();
  float step = 0.01f;
  for (auto _ : state) {
    for (GameObject* o : movers) o->Translate({0, step});
    // Flipping the sign moves everything each frame without drift: y goes from 0.5 to 0.51 and
    // back, however many iterations run.
    step = -step;
    board.renderer.DrawFrame();
  }
}
BENCHMARK(BM_FullBoardSceneObjects)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tb

BENCHMARK_MAIN();
