#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/math/vector2.h"

namespace tb {

class Enemy;

struct TankInfor {
  std::string Tank;
  std::string Level;
  bool IsSpecial = false;
};

// Brings in the level's 20 enemy tanks, never more than four alive at once.
class EnemyManager : public Behaviour {
 public:
  static Handle<EnemyManager> Instance;

  bool Look = false;
  std::vector<Handle<Enemy>> Enemys;
  // Tanks spawned so far in this battle.
  int Count = 0;

  void CheckLevelComplete();
};

}  // namespace tb
