// Spawn + recycle of an idle copy of a bullet-like template: the object, a blast-area
// child, two colliders and a behaviour. Target: under 200 ns and no heap allocation on
// that path once warm (counted by the replaced global operator new below).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "engine/core/behaviour.h"
#include "engine/frame/engine.h"
#include "engine/log/log.h"
#include "engine/physics/scene/box_collider.h"
#include "engine/physics/scene/rigidbody.h"
#include "game/board/object_pool.h"

namespace {
size_t g_allocations = 0;
}

// g++ sees through the replacement and flags free() on memory from "new"; here that pairing
// is exactly what the replacement does.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size) {
  return operator new(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  ++g_allocations;
  return std::malloc(size ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
  std::free(p);
}

namespace tb {
namespace {

// What a bullet does each time the pool hands it out.
struct BulletLike : Behaviour {
  Handle<GameObject> Child;
  bool move = true;
  void VisitRefs(RefVisitor& v) override { v(Child); }
  void OnEnable() override {
    move = true;
    if (auto* c = Owner().GetComponent<BoxCollider>()) c->SetEnabled(true);
    if (GameObject* blast = Child.Get()) blast->SetActive(false);
  }
};

void BM_PoolSpawnRecycle(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine;
  GameObject& t = engine.CreateTemplate("Bullet");
  t.SetTag("PlayerBullet");
  t.AddComponent<BoxCollider>().SetSize({0.06f, 0.06f});
  t.GetComponent<BoxCollider>()->SetTrigger(true);
  t.AddComponent<Rigidbody>();
  GameObject& blast = engine.CreateObject("Blast", &t);
  blast.AddComponent<BoxCollider>().SetSize({0.24f, 0.12f});
  blast.SetActive(false);
  t.AddComponent<BulletLike>().Child = &blast;
  ObjectPool::CreatePool(&t, 4);

  float x = 0;
  auto once = [&] {
    x = x > 3 ? -3 : x + 0.12f;
    GameObject* b = ObjectPool::Spawn(&t, Vector3{x, 0.5f, 0});
    ObjectPool::Recycle(b);
  };
  for (int i = 0; i < 10000; ++i) once();

  size_t before = g_allocations;
  for (auto _ : state) once();
  size_t allocations = g_allocations - before;
  state.counters["allocations"] = static_cast<double>(allocations);
  if (allocations != 0) state.SkipWithError("the warm spawn path allocated");
}
BENCHMARK(BM_PoolSpawnRecycle);

}  // namespace
}  // namespace tb

BENCHMARK_MAIN();
