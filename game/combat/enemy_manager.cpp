#include "game/combat/enemy_manager.h"

// Placeholder bodies; the enemy-waves work replaces this file.
namespace tb {

Handle<EnemyManager> EnemyManager::Instance;
void EnemyManager::CheckLevelComplete() {}

}  // namespace tb
