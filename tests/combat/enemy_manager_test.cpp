/*
 * Steps an enemy manager through simulated frames and checks its wave table, its spawn gates, the
 * pace at which tanks enter and what holds an entry back. The fixture builds a manager with four
 * tank templates and twenty icons; the tests then let game time pass and read the manager's count,
 * tank list and gate position. Killing tanks frees places on the board, which is how the tests
 * provoke further entries. Entry times are compared within 0.05 s, since a change is only noticed
 * after a whole frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/random/random.h"
#include "engine/time/time.h"
#include "game/board/init_tank.h"
#include "game/board/object_pool.h"
#include "game/combat/enemy.h"
#include "game/combat/enemy_manager.h"
#include "game/progress/prefs.h"
#include "tests/combat/combat_fixture.h"

namespace tb {
namespace {

using testing::CombatTest;

class EnemyManagerTest : public CombatTest {
 protected:
  EnemyManagerTest() { Random::Game().Seed(3); }
  // Runs no frame itself: tests still switch `canSpawnEnemy` off after this call and before the
  // manager's first frame. The template index is the tank kind, and there is one icon for each of
  // a wave's twenty tanks.
  EnemyManager& AddManager() {
    GameObject& o = engine.CreateObject("EnemyManager");
    EnemyManager& m = o.AddComponent<EnemyManager>();
    for (int k = 0; k < 4; ++k) m.EnemysTemplate.push_back(&BuildEnemyTemplate(k));
    for (int i = 0; i < 20; ++i) {
      m.EnemysView.push_back(&engine.CreateObject("Icon" + std::to_string(i), &o));
    }
    return m;
  }
  // Frames until the manager has brought in `count` tanks; the game time then.
  double UntilCount(const EnemyManager& m, int count, double limit = 30) {
    // Game time bounds the wait, so a manager that stalls ends in a failed time check and not in
    // an endless loop.
    const double start = Time::GameTime();
    while (m.Count < count && Time::GameTime() - start < limit) engine.Frame();
    return Time::GameTime();
  }
  // Relies on the last hit taking the tank out of `Enemys`; otherwise the front entry would stay
  // the same and the outer loop would not end.
  static void KillAll(EnemyManager& m) {
    while (!m.Enemys.empty()) {
      Enemy* e = m.Enemys.front().Get();
      while (e->Level > 0) e->Kill();
    }
  }
  static std::string Icons(const EnemyManager& m) {
    std::string out;
    for (const auto& icon : m.EnemysView) out += icon->ActiveSelf() ? 'o' : '.';
    return out;
  }
};

TEST_F(EnemyManagerTest, EveryRowOfTheWaveTableListsTwentyTanks) {
  const auto waves = EnemyManager::ParseWaves(EnemyManager::MapConfig());
  ASSERT_EQ(waves.size(), 100u);
  for (const auto& wave : waves) {
    ASSERT_EQ(wave.size(), 20u);
    // Both fields are one-character strings, a kind from 0 to 3 and an armour from 1 to 4. No
    // table entry is special; the marks are added to a manager's own copy of the row in play.
    for (const TankInfor& t : wave) {
      EXPECT_TRUE(t.Tank.size() == 1 && t.Tank[0] >= '0' && t.Tank[0] <= '3') << t.Tank;
      EXPECT_TRUE(t.Level.size() == 1 && t.Level[0] >= '1' && t.Level[0] <= '4') << t.Level;
      EXPECT_FALSE(t.IsSpecial);
    }
  }
  EXPECT_EQ(waves[25][19].Tank + "-" + waves[25][19].Level, "2-4");
  EXPECT_EQ(waves[13][17].Tank + "-" + waves[13][17].Level, "3-3");
  EXPECT_EQ(waves[99][2].Tank + "-" + waves[99][2].Level, "3-2");
}

TEST_F(EnemyManagerTest, TheLevelPicksTheRowAndFiveDistinctTanksAreMarked) {
  // -1 leaves the stored level unset, which must read as level 0.
  for (const int state : {-1, 0, 42}) {
    SCOPED_TRACE(state);
    if (state >= 0) Prefs::Current().SetState(state);
    GameObject& o = engine.CreateObject("Manager");
    EnemyManager& m = o.AddComponent<EnemyManager>();
    controller->canSpawnEnemy = false;
    engine.Frame();
    EXPECT_EQ(m.State, state < 0 ? 0 : state);
    int marked = 0;
    for (size_t row = 0; row < m.LevelsState.size(); ++row) {
      for (const TankInfor& t : m.LevelsState[row]) {
        if (!t.IsSpecial) continue;
        ++marked;
        EXPECT_EQ(row, static_cast<size_t>(m.State));
      }
    }
    // Marking one tank twice would leave fewer than five, so this count also proves that the picks
    // are distinct.
    EXPECT_EQ(marked, 5);
    EXPECT_EQ(m.Pos.size(), 3u);
    Destroy(o);
    engine.Frame();
  }
}

TEST_F(EnemyManagerTest, SpawnPointsAreWhereFourTilesMeetNearTheTop) {
  EnemyManager& m = AddManager();
  controller->canSpawnEnemy = false;
  engine.Frame();
  ASSERT_EQ(m.Pos.size(), 3u);
  // The order counts, as the points are compared by index: left, right, then middle.
  const Vector2 expected[] = {testing::Meet(3, 3).XY(), testing::Meet(3, 51).XY(),
                              testing::Meet(3, 27).XY()};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(m.Pos[i].x, expected[i].x, 1e-5f);
    EXPECT_NEAR(m.Pos[i].y, expected[i].y, 1e-5f);
  }
}

TEST_F(EnemyManagerTest, NeverMoreThanFourAliveAndEachEntersOneAndAHalfSecondsAfterItsTurn) {
  EnemyManager& m = AddManager();
  const double t0 = Time::GameTime();
  std::vector<double> entries;
  // Expected entries are at about 1.5, 3, 4.5 and 6 s.
  for (int k = 1; k <= 4; ++k) entries.push_back(UntilCount(m, k) - t0);
  EXPECT_NEAR(entries[0], 1.5, 0.05);
  for (int k = 1; k < 4; ++k) EXPECT_NEAR(entries[k] - entries[k - 1], 1.5, 0.05);
  // One icon goes out per tank entered, from the end: 20 - 4 leaves 16 lit.
  EXPECT_EQ(Icons(m), "oooooooooooooooo....");
  // Long enough for two more entries at 1.5 s each, were it not for the limit of four.
  Seconds(4);
  EXPECT_EQ(m.Count, 4);
  EXPECT_EQ(m.Enemys.size(), 4u);

  // One destroyed: the next enters 1.5 s later.
  Enemy* first = m.Enemys.front().Get();
  while (first->Level > 0) first->Kill();
  const double killed = Time::GameTime();
  EXPECT_NEAR(UntilCount(m, 5) - killed, 1.5, 0.05);

  // While that spawn is pending, the board may empty: still only one enters.
  Enemy* next = m.Enemys.front().Get();
  while (next->Level > 0) next->Kill();
  // A third of the way into the pending entry's 1.5 s. Emptying the board now must neither start a
  // second entry beside it nor restart the wait.
  Seconds(0.5);
  KillAll(m);
  const double entered = UntilCount(m, 6);
  Seconds(0.2);
  EXPECT_EQ(m.Count, 6);
  EXPECT_EQ(m.Enemys.size(), 1u);
  EXPECT_NEAR(UntilCount(m, 7) - entered, 1.5, 0.05);
  EXPECT_EQ(Icons(m), "ooooooooooooo.......");
  EXPECT_EQ(controller->GameState, ManagerController::kRunning)
      << "not won before all 20 have entered";
}

TEST_F(EnemyManagerTest, AnEntryWaitsFlashingWhileATankStandsOnItsGateAndGoesOnToAClearOne) {
  GameObject& flash = engine.CreateTemplate("Flash");
  flash.AddComponent<InitTank>();
  ObjectPool::CreatePool(&flash, 2);
  controller->InitTankTemplate = &flash;
  EnemyManager& m = AddManager();
  engine.Frame();  // the first spawn is decided: its gate is chosen
  const double start = Time::GameTime();
  const Vector2 gate = m.pos;
  // The player's tank is put on the gate after it was chosen, so the choice itself could not avoid
  // it.
  Player& p = AddPlayer(Vector3(gate));
  auto flashing = [&](Vector2 at) {
    std::vector<GameObject*> live;
    ObjectPool::GetSpawned(&flash, live, false);
    for (const GameObject* o : live) {
      if ((o->Position().XY() - at).Length() < 1e-4f) return true;
    }
    return false;
  };
  // The entry falls due at 1.5 s, finds the gate taken and is tried again a second later. At 2.4 s
  // it is between the two tries.
  Seconds(1.5 + 0.9);
  EXPECT_EQ(m.Count, 0) << "no tank placed on the player's";
  EXPECT_TRUE(flashing(gate)) << "the flash goes on";
  p.Owner().SetPosition(Vector3(gate) + Vector3{0, -0.48f, 0});  // off the gate, just in time
  EXPECT_NEAR(UntilCount(m, 1) - start, 1.5 + 1, 0.05);
  EXPECT_EQ(m.Enemys.back()->Owner().Position().XY(), gate);

  // Parked on the next gate, the tank sends that entry to another one after a second.
  while (m.canSpawn) engine.Frame();
  // `canSpawn` has just gone false, so the next entry is decided and `pos` holds its gate.
  const Vector2 parked = m.pos;
  p.Owner().SetPosition(Vector3(parked));
  const double decided = Time::GameTime();
  while (m.pos == parked && Time::GameTime() - decided < 5) engine.Frame();
  // The gate changes at the second try, 2.5 s after the decision; the entry then gets a full 1.5 s
  // of warning at the new gate, 4 s in all.
  EXPECT_NEAR(Time::GameTime() - decided, 1.5 + 1, 0.05);
  EXPECT_NE(m.pos, parked);
  EXPECT_TRUE(flashing(m.pos));
  const double moved = Time::GameTime();
  EXPECT_NEAR(UntilCount(m, 2) - moved, 1.5, 0.05) << "announced at the new gate as any entry";
  EXPECT_EQ(m.Enemys.back()->Owner().Position().XY(), m.pos);
}

TEST_F(EnemyManagerTest, NoSpawnWhileTheControllerHoldsTheWaves) {
  EnemyManager& m = AddManager();
  controller->canSpawnEnemy = false;
  Seconds(3);
  EXPECT_EQ(m.Count, 0);
  controller->canSpawnEnemy = true;
  // Room for one entry of 1.5 s. Entries saved up during the 3 s hold would push the count above
  // 1.
  Seconds(1.6);
  EXPECT_EQ(m.Count, 1);
}

}  // namespace
}  // namespace tb
