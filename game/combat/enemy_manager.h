#pragma once

#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/frame/engine.h"
#include "engine/math/vector2.h"
#include "engine/time/scene/timed_behaviour.h"
#include "game/combat/tank_infor.h"

namespace tb {

class Enemy;

// Brings in the level's 20 enemy tanks from three spawn points, never more than four
// alive at once, marks five of them to carry a power-up, and reports the level won when
// all have entered and none is left. Owns the enemy-freeze flag `Look`.
class EnemyManager : public TimedBehaviour {
 public:
  static Handle<EnemyManager> Instance;

  bool Look = false;
  std::vector<Handle<GameObject>> EnemysTemplate;  // indexed by a wave entry's kind
  Vector2 LeftPos;
  Vector2 CenterPos;
  Vector2 RightPos;
  std::vector<Handle<Enemy>> Enemys;  // the tanks alive on the board
  std::vector<Vector2> Pos;
  bool canSpawn = true;
  int Count = 0;  // tanks spawned so far; the index of the next wave entry
  int max = 20;
  std::vector<Handle<GameObject>> EnemysView;  // icons of the tanks still to come
  std::vector<std::vector<TankInfor>> LevelsState;
  int State = 1;
  Vector2 pos;

  // Game time from the spawn flash to the tank's entry, and how often an entry whose gate
  // is taken looks again; after kGateWaitLimit looks (a second) it goes to another gate.
  static constexpr float kEntryDelay = 1.5f;
  static constexpr float kGateRetry = 0.1f;
  static constexpr int kGateWaitLimit = 10;

  static std::string MapConfig();
  // The wave table as lists of entries, in table order.
  static std::vector<std::vector<TankInfor>> ParseWaves(const std::string& table);

  void CheckLevelComplete();

  void VisitRefs(RefVisitor& v) override {
    v(EnemysTemplate);
    v(Enemys);
    v(EnemysView);
    v(_flash);
  }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Spawn();
  void Init();
  void MarkSpecials();
  // Flashes the gate at `pos` and brings the tank in there after kEntryDelay.
  void Announce();
  void Flash();
  // Whether a tank stands on the gate or is driving onto it.
  bool GateTaken(Vector2 gate) const;

  Handle<GameObject> _flash;  // the flash of the spawn under way
  int _gateWaits = 0;         // how often the entry under way has found its gate taken

  static ClassWideReset _reset;
};

}  // namespace tb
