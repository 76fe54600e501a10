#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/frame/engine.h"
#include "engine/physics/scene/box_collider.h"
#include "engine/physics/scene/rigidbody.h"
#include "engine/storage/app_storage.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "game/battle/manager_controller.h"
#include "game/board/object_pool.h"
#include "game/combat/bullet.h"
#include "game/combat/enemy.h"
#include "game/combat/enemy_manager.h"
#include "game/combat/player.h"
#include "scenes/combat_parts.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/temp_folder.h"

namespace tb::testing {

// Centre of tile (row, col) of the 56 x 56 board; the meeting point of tiles (row, col) to
// (row + 1, col + 1), where tanks stand.
inline Vector3 Tile(int row, int col) {
  return {0.12f * static_cast<float>(col) - 3.30f, 3.30f - 0.12f * static_cast<float>(row), 0};
}
inline Vector3 Meet(int row, int col) {
  return Tile(row, col) + Vector3{0.06f, -0.06f, 0};
}
// Near the middle of the board, clear of its edges, the gates and the castle.
inline const Vector3 kMidBoard = Meet(30, 27);

// A small battle: a controller that never starts (so no board is built and the battle
// counts as running), the real player tank and bullet and effect templates, an in-memory
// preference store, and blocks placed by hand on the 56 x 56 tile grid.
class CombatTest : public EngineTest {
 protected:
  CombatTest() {
    std::filesystem::create_directories(_dir / "data");
    std::filesystem::create_directories(_dir / "assets");
    _storage = std::make_unique<AppStorage>(_dir / "data", _dir / "assets", nullptr);
    AppStorage::SetCurrent(_storage.get());

    GameObject& hub = engine.CreateObject("Controller");
    hub.SetActive(false);
    controller = &hub.AddComponent<ManagerController>();
    controller->SetEnabled(false);  // its start step would build a level board
    hub.SetActive(true);
    ManagerController::Instance = controller;
    controller->BlockSize = 0.12f;
    controller->Margin = {3.30f, -3.30f};
    controller->GameState = ManagerController::kRunning;
    controller->canSpawnEnemy = true;
    controller->PlayerPos = Meet(51, 21).XY();
    gameMap = &engine.CreateObject("GameMap");
    controller->GameMap = gameMap;
    controller->BulletTemplate = &BuildBulletTemplate();
    controller->BuzzEffect = &BuildBuzzEffect();
    controller->BuzzEffect2 = &BuildBuzzEffect2();
  }
  ~CombatTest() override { AppStorage::SetCurrent(nullptr); }

  // A one-tile block (a brick quarter) with the given tag at tile (row, col).
  GameObject& Quarter(const std::string& tag, int row, int col) {
    return Box(tag, Tile(row, col).XY(), {0.12f, 0.12f});
  }
  // A 2 x 2 square (stone, water) anchored at tile (row, col).
  GameObject& Square(const std::string& tag, int row, int col) {
    return Box(tag, Meet(row, col).XY(), {0.24f, 0.24f});
  }
  GameObject& Box(const std::string& tag, Vector2 at, Vector2 size) {
    GameObject& o = engine.CreateObject(tag, gameMap);
    o.SetTag(tag);
    o.SetPosition(Vector3(at));
    BoxCollider& box = o.AddComponent<BoxCollider>();
    box.SetSize(size);
    return o;
  }

  // The real tank at a meeting point, started (probes built) and set as the battle's tank.
  Player& AddPlayer(Vector3 at) {
    Player& p = BuildPlayerTank(nullptr);
    p.Owner().SetPosition(at);
    controller->Player1 = &p;
    engine.Frame();
    return p;
  }

  // A copy of enemy kind `kind` placed at a meeting point, as the wave manager places one,
  // and counted among the live tanks when a wave manager exists.
  Enemy& AddEnemy(int kind, Vector3 at, int level = 1, bool special = false) {
    GameObject* o = ObjectPool::Spawn(&BuildEnemyTemplate(kind), at);
    Enemy& e = *o->GetComponent<Enemy>();
    e.InitEnemy(level, special);
    if (EnemyManager* m = EnemyManager::Instance.Get()) m->Enemys.push_back(&e);
    return e;
  }

  // A bullet from the template, aimed and tagged as a shooter would.
  Bullet& Shoot(const std::string& tag, Vector3 from, MoveDirection d, float speed,
                bool canDestroyStone = false) {
    GameObject* o = ObjectPool::Spawn(controller->BulletTemplate.Get(), from);
    Bullet& b = *o->GetComponent<Bullet>();
    b.CanDestroyStone = canDestroyStone;
    b.Direct = d;
    o->GetComponent<Rigidbody>()->SetVelocity(DirectionVector(d).XY() * speed);
    o->SetRotation(kDirectScale[DirectScaleIndex(d)]);
    b.SetTag(tag);
    return b;
  }

  // Frames until n more physics steps have run.
  void Steps(int n) {
    const int64_t target = engine.GetClock().FixedTicks() + n * kPhysicsStepTicks;
    while (engine.GetClock().FixedTicks() < target) engine.Frame();
  }
  // Frames for `seconds` of unscaled time (whole frames, rounded).
  void Seconds(double seconds) { engine.RunFrames(std::llround(seconds * 60)); }

  static int Spawned(const Handle<GameObject>& t) { return ObjectPool::CountSpawned(t.Get()); }

  TempFolder _dir;
  std::unique_ptr<AppStorage> _storage;
  ManagerController* controller = nullptr;
  GameObject* gameMap = nullptr;
};

}  // namespace tb::testing
