/*
 * Applies a collected power-up to the player, the rocks or the enemies. Player::OnTriggerEnter
 * leads here; the points are added first, then the gift's kind picks the effect, and the gift is
 * switched off last. Effects that run out are ended by timers on the player.
 */
#include <vector>

#include "engine/core/game_object.h"
#include "engine/frame/engine.h"
#include "engine/tween/tween.h"
#include "game/battle/manager_controller.h"
#include "game/combat/combat_support.h"
#include "game/combat/enemy.h"
#include "game/combat/enemy_manager.h"
#include "game/combat/gift.h"
#include "game/combat/player.h"

namespace tb {

void Player::CollectGift(Gift& gift) {
  ManagerController* c = ManagerController::Instance.Get();
  EnemyManager* manager = EnemyManager::Instance.Get();
  // The label and the score agree: the points count the moment the label shows them.
  combat::ShowPoints(Owner().Position(), Gift::kPoints);
  ManagerController::AddScore(Index, Gift::kPoints);
  numGiftCollect += 1;
  switch (gift.IdGift) {
    case 0:
      Life += 1;
      ShowLife();
      combat::PlayCollectSound();
      break;
    case 1:
      combat::PlayCollectSound();
      if (Level < 4) {
        Level += 1;
        // Both numbers rise together, because DestroyBullet gives bullets back only up to
        // MaxNumBullet.
        if (Level == 4) {
          NumBullet = 2;
          MaxNumBullet = 2;
        }
        ChangeAnimation();
      }
      break;
    case 2:
      combat::PlayCollectSound();
      EnableRock();
      break;
    case 3:
      combat::PlayCollectSound();
      // Reaches level 4 from wherever the tank stands. The gun later absorbs one hit in
      // KillPlayer, which leaves the tank at level 3.
      Level = 4;
      NumBullet = 2;
      MaxNumBullet = 2;
      HasGun = true;
      ChangeAnimation();
      break;
    case 4:
      combat::PlayCollectSound();
      EnableProtect(15);
      break;
    case 5:
      combat::PlayCollectSound();
      // The old timer would end a renewed freeze early: with pickups at 0 s and 10 s the enemies
      // wake at 22 s, not 12 s.
      CancelInvoke("ReActiveEnemy");
      if (manager) {
        for (Handle<Enemy>& h : manager->Enemys) {
          if (Enemy* e = h.Get()) PauseTweens(e->Owner());
        }
        manager->Look = true;
      }
      Invoke("ReActiveEnemy", 12, [this] { ReActiveEnemy(); });
      break;
    case 6:
      if (manager) {
        for (Handle<Enemy>& h : manager->Enemys) {
          Enemy* e = h.Get();
          if (!e) continue;
          combat::PlayCollectSound();
          combat::PlaySound(1);
          if (c) combat::SpawnAt(c->BuzzEffect, e->Owner().Position());
          // For good: a bombed tank never comes back, not even through the pool.
          Engine::Current().Destroy(e->Owner());
        }
        // Emptied before the check, so the bombed tanks no longer count as alive.
        manager->Enemys.clear();
        manager->CheckLevelComplete();
      }
      break;
    default:
      break;
  }
  gift.UnActive();
}

}  // namespace tb
