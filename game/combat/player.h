#pragma once

#include <vector>

#include "engine/core/handle.h"
#include "engine/time/sequence.h"
#include "game/combat/basic_player_move.h"

namespace tb {

class AxisDpad;
class AxisJoystick;
class BoxCollider;
class JoytickControl;

// The player's tank: lives, upgrade level, bullets, shield, firing, hits and revival.
class Player : public BasicPlayerMove {
 public:
  bool CanAttack = true;
  bool IsProtecting = true;
  bool HasGun = false;
  int Life = 3;
  int Level = 1;
  Handle<GameObject> _ani;  // the animated body
  std::vector<Handle<BoxCollider>> _collitions;
  int _numGiftCollect = 0;
  float holdTime = 0;
  int NumBullet = 1;
  int MaxNumBullet = 1;
  float angle = 0;
  bool isHideRock = false;
  int _count = 0;

  void Fire();
  void Hold();
  void Attack();
  void DestroyBullet();
  Sequence KillPlayer();
  void SetGameover();
  void RevivalPlayer();
  void CompleteVideo(bool completed);
  void EnableProtect(int seconds);
  void DisableProtect();
  void EnableRock();
  void UnableRock();
  void BlinkRock();
  void ReActiveEnemy();
  void ChangeAnimation();

  // Steering by the touch controls (defined in game/controls/player_steering.cpp): the
  // d-pad direction last pressed and whether it is still held; nothing reads them back.
  bool _isDown = false;
  MoveDirection _tempDirect = MoveDirection::Up;
  void JoytickMove(JoytickControl& joytick);
  void JoytickMove(AxisDpad& dpad);
  void JoytickMove(AxisJoystick& joystick);
  void DpadDown(int direction);
  void DpadUp();

  void VisitRefs(RefVisitor& v) override;

 protected:
  void Start() override;
};

}  // namespace tb
