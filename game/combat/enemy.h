#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/math/vector2.h"
#include "engine/time/scene/sequence.h"
#include "engine/time/scene/timed_behaviour.h"
#include "game/combat/move_direction.h"

namespace tb {

class BoxCollider;
class Player;

// An enemy tank: it drives in steps of two tiles, turns by chance or when its front probe
// reports something in the way, fires along its facing at a fixed rhythm, and takes
// `Level` hits to destroy. At most one step of a tank is under way at a time.
class Enemy : public TimedBehaviour {
 public:
  static constexpr int kStepTiles = 2;

  int Score = 0;
  int EScore = 0;
  float MoveSpeed = 0.21f;
  int PercentUp = 10;
  int PercentRight = 35;
  int PercentLeft = 60;
  int PercentDown = 100;
  bool isSpecial = false;
  std::string EnemyName;
  float AttackSpeed = 2;
  int Level = 1;
  float BulletSpeed = 1.5f;
  MoveDirection Direct = MoveDirection::Up;
  // Rotations in degrees, ordered Up, Down, Right, Left (not by MoveDirection).
  std::vector<Vector3> directScale{{0, 0, 0}, {0, 0, 180}, {0, 0, -90}, {0, 0, 90}};
  bool attack = false;

  void InitEnemy(int level, bool special);
  // A hit by `by`'s shot (nullptr: by nothing that scores); a destroyed tank's points and
  // kill go to that tank's player.
  void Kill(tb::Player* by = nullptr);
  // 0 to 3: which of the four kinds, for the tally of kills.
  int Kind = 0;
  virtual void ChangeDirect();
  void Attack();

  // What touches the front probe: an obstacle ahead while it is there.
  const std::vector<Handle<BoxCollider>>& Colliders() const { return _colliders; }
  // Drops a collider that is gone without leaving the probe (a tank destroyed in front).
  void Forget(const Handle<BoxCollider>& collider);

  // The animation state last played (EnemyName + "-" + look).
  const std::string& LookState() const { return _look; }

  void VisitRefs(RefVisitor& v) override { v(_colliders); }

 protected:
  void Start() override;
  void OnMessage(std::string_view name, Component* arg) override;
  // The common part of every kind's ChangeDirect: a pending shot, then a step.
  void FireAndMove();
  // The weighted direction draw of the kinds that favour the bottom of the board.
  void ChooseWeighted();
  void ResetBands();

 private:
  void Move(MoveDirection direction);
  Sequence MoveUp();
  Sequence MoveDown();
  Sequence MoveLeft();
  Sequence MoveRight();
  Sequence Step(MoveDirection direction);
  void MoveComplete();
  // Whether another tank has claimed the square the front probe covers.
  bool AheadClaimed();
  void SetAttack();
  void TriggerEnter(BoxCollider* c);
  void TriggerExit(BoxCollider* c);
  void PlayLook(int look);

  std::vector<Handle<BoxCollider>> _colliders;
  std::string _look;
};

}  // namespace tb
