// One physics step of a full board: every one of the 56 × 56 tiles holds a brick box (no
// body), 24 boxes move by velocity across it (16 bullets at 8 units/s, 8 tank-sized boxes
// at tank speed) and 8 probe casts run. Nothing stops on contact, so the movers keep
// entering and leaving bricks: every step has begins and ends to find and deliver.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/physics/physics_world.h"

namespace tb {
namespace {

constexpr int kBoard = 56;
constexpr float kTile = 0.12f;
constexpr float kDt = 0.02f;

Vector2 TileCentre(int row, int col) {
  return {kTile * col - 3.30f, 3.30f - kTile * row};
}

// Movers turn back every ten steps, so they stay over the bricks for ever.
class BenchListener : public PhysicsListener {
 public:
  std::vector<Vector2> velocity;  // by body id
  int step = 0;
  int events = 0;

  Vector2 BodyVelocity(BodyId body) override {
    Vector2 v = body < velocity.size() ? velocity[body] : Vector2{};
    return (step / 10) % 2 == 0 ? v : v * -1.0f;
  }
  void BodyMoved(BodyId, Vector2) override {}
  void ContactBegin(ProxyId, ProxyId) override { ++events; }
  void ContactEnd(ProxyId, ProxyId) override { ++events; }
};

struct Scene {
  PhysicsWorld world;
  BenchListener listener;
  std::vector<ProxyId> tanks;

  explicit Scene(float cellSize) : world(cellSize) {
    for (int r = 0; r < kBoard; ++r) {
      for (int c = 0; c < kBoard; ++c) {
        world.CreateProxy(Aabb::FromCenter(TileCentre(r, c), {kTile, kTile}), false, kNoBody, 0);
      }
    }
    const Vector2 dirs[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int i = 0; i < 16; ++i) {
      BodyId b = world.CreateBody();
      Vector2 at = TileCentre(16 + (i * 7) % 25, 16 + (i * 11) % 25) + Vector2{0.01f * i, 0};
      world.CreateProxy(Aabb::FromCenter(at, {0.04f, 0.04f}), false, b, 0);
      listener.velocity.resize(b + 1);
      listener.velocity[b] = dirs[i % 4] * 8.0f;
    }
    for (int i = 0; i < 8; ++i) {
      BodyId b = world.CreateBody();
      Vector2 at = TileCentre(14 + 4 * i, 12 + 4 * i);
      tanks.push_back(world.CreateProxy(Aabb::FromCenter(at, {0.34f, 0.34f}), false, b, 0));
      listener.velocity.resize(b + 1);
      listener.velocity[b] = dirs[(i + 1) % 4] * (0.24f / 0.21f);
    }
  }

  void Step(std::vector<CastHit>& hits) {
    world.Step(kDt, listener);
    ++listener.step;
    for (ProxyId t : tanks) {
      const Aabb& box = world.Box(t);
      Vector2 probe{box.Center().x + 0.09f, box.max.y};
      world.Cast(Aabb::FromCenter(probe, {0.18f, 0.001f}), {0, 1}, 0.04f, hits);
      benchmark::DoNotOptimize(hits.data());
    }
  }
};

void BM_PhysicsStep(benchmark::State& state) {
  Scene scene(float(state.range(0)) / 100.0f);
  std::vector<CastHit> hits;
  hits.reserve(64);
  for (int i = 0; i < 240; ++i) scene.Step(hits);  // warm: every cell and buffer exists
  scene.listener.events = 0;
  for (auto _ : state) scene.Step(hits);
  state.counters["events/step"] =
      benchmark::Counter(double(scene.listener.events) / double(state.iterations()));
}
// Cell size in hundredths of a unit: the default 0.48, and a finer and a coarser grid.
BENCHMARK(BM_PhysicsStep)->Arg(48)->Arg(24)->Arg(96)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tb

BENCHMARK_MAIN();
