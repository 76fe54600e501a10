#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/math/vector2.h"
#include "game/combat/tank_infor.h"

namespace tb {

class Enemy;

// Brings in the level's 20 enemy tanks from three spawn points, never more than four
// alive at once, marks five of them to carry a power-up, and reports the level won when
// all have entered and none is left. Owns the enemy-freeze flag `Look`.
class EnemyManager : public Behaviour {
 public:
  static Handle<EnemyManager> Instance;

  bool Look = false;
  std::vector<Handle<GameObject>> EnemysTemplate;  // indexed by a wave entry's kind
  Vector2 LeftPos;
  Vector2 CenterPos;
  Vector2 RightPos;
  std::vector<Handle<Enemy>> Enemys;  // the tanks alive on the board
  std::vector<Vector2> Pos;
  bool _canSpawn = true;
  int Count = 0;  // tanks spawned so far; the index of the next wave entry
  int _max = 20;
  std::vector<Handle<GameObject>> EnemysView;  // icons of the tanks still to come
  std::vector<std::vector<TankInfor>> LevelsState;
  int State = 1;
  Vector2 pos;

  static std::string MapConfig();
  // The wave table as lists of entries, in table order.
  static std::vector<std::vector<TankInfor>> ParseWaves(const std::string& table);

  void CheckLevelComplete();

  void VisitRefs(RefVisitor& v) override {
    v(EnemysTemplate);
    v(Enemys);
    v(EnemysView);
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

  static ClassWideReset _reset;
};

}  // namespace tb
