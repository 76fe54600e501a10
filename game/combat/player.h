#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/math/vector2.h"
#include "engine/time/scene/sequence.h"
#include "game/combat/basic_player_move.h"

namespace tb {

class BoxCollider;
class Gift;
class ManagerController;
class Rigidbody;

// The player's tank: lives, upgrade level, bullets, shield, firing, hits and revival,
// and the timers of the power-up effects that outlive the pickup.
class Player : public BasicPlayerMove {
 public:
  static constexpr float kHoldRepeat = 0.4f;
  // How often a revival whose start is taken looks again, in game time.
  static constexpr float kStartRetry = 0.1f;
  // The child of the body that marks a tank carrying the gun; shown while HasGun holds.
  static constexpr const char* kGunMark = "Gun";

  // Player one (0) or player two (1): its start, its keys, its status line and its art.
  int Index = 0;
  // Out of lives in a two-player battle while the partner plays on: off the board until
  // the battle ends.
  bool Out = false;
  // The enemy tanks this tank destroyed with its shots this battle, by kind.
  std::array<int, 4> Kills{};
  // A shot by the partner stops the tank this long, blinking; it costs nothing.
  static constexpr float kStunTime = 2;
  static constexpr float kStunBlink = 0.125f;
  bool CanAttack = true;
  bool IsProtecting = true;
  bool HasGun = false;
  int Life = 3;
  int Level = 1;
  Handle<GameObject> ani;  // the animated body; it turns, the tank object does not
  std::vector<Handle<BoxCollider>> collitions;
  int numGiftCollect = 0;
  float holdTime = 0;
  int NumBullet = 1;
  int MaxNumBullet = 1;
  float angle = 0;
  bool isHideRock = false;
  int count = 0;

  void Fire();
  // Once per frame while the fire control is held (once per physics step for Space).
  void Hold();
  void Attack();
  void DestroyBullet();
  // Runs on the bullet that hit: this tank is switched off during it.
  Sequence KillPlayer();
  void SetGameover();
  void RevivalPlayer();
  // A battle that has ended must not bring the tank back under its closing panel.
  void CancelRevival();
  void CompleteVideo(bool completed);
  void EnableProtect(int seconds);
  void DisableProtect();
  void EnableRock();
  void UnableRock();
  void BlinkRock();
  void ReActiveEnemy();
  void ChangeAnimation();
  // Shows Life (and, in a two-player battle, Level) in this player's status line.
  void ShowLife();
  // Hit by the partner's shot.
  void Stun();
  bool Stunned() const { return _stunned; }
  // A stopped tank neither turns nor steps.
  bool Move(MoveDirection direction) override;
  // Where this tank starts and comes back.
  Vector2 StartPos() const;

  // The body's animation state last played ("Tank1-1" .. "Tank1-4", "Tank2-…" for
  // player two).
  const std::string& AnimationState() const { return _aniState; }

  // Steering (player_steering.cpp), handed what the controls read: the on-screen
  // joystick's deflection (short of 0.1 it only turns the stored angle), or a touch-input
  // package's axes, each -1 to 1, with no dead zone. The d-pad direction last pressed and
  // whether it is still held; nothing reads them back.
  bool isDown = false;
  MoveDirection tempDirect = MoveDirection::Up;
  void JoytickMove(Vector2 delta);
  void AxisMove(float vertical, float horizontal);
  void DpadDown(int direction);
  void DpadUp();

  void VisitRefs(RefVisitor& v) override;

 protected:
  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter(BoxCollider& other) override;

 private:
  void CollectGift(Gift& gift);
  // Whether another tank stands on the start or is driving onto it.
  bool StartTaken(const ManagerController& c);
  // Out of lives: out of a two-player battle whose partner plays on, else the end of the
  // battle (or its revival offer).
  void LastLifeLost();
  void EndStun();
  bool TwoPlayers() const;
  std::string _aniState;
  bool _stunned = false;
  int _blinks = 0;
  Handle<GameObject> _startFlash;  // the spawn flash at the start of the revival under way
};

}  // namespace tb
