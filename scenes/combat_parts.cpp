#include <array>
#include <initializer_list>
#include <string>

#include "art/art_library.h"
#include "art/art_names.h"
#include "engine/core/game_object.h"
#include "engine/frame/engine.h"
#include "engine/physics/scene/box_collider.h"
#include "engine/physics/scene/rigidbody.h"
#include "engine/render/scene/animator.h"
#include "engine/render/scene/sprite_renderer.h"
#include "game/battle/manager_controller.h"
#include "game/board/object_pool.h"
#include "game/board/sorting_order.h"
#include "game/combat/bullet.h"
#include "game/combat/bullet_collider.h"
#include "game/combat/buzz_animation.h"
#include "game/combat/enemy1.h"
#include "game/combat/enemy2.h"
#include "game/combat/enemy3.h"
#include "game/combat/enemy4.h"
#include "game/combat/enemy_collition.h"
#include "game/combat/enemy_manager.h"
#include "game/combat/key_drive.h"
#include "game/combat/player.h"
#include "game/combat/tank_collition.h"
#include "game/progress/play_mode.h"
#include "scenes/battle_parts.h"
#include "scenes/combat_geometry.h"
#include "scenes/combat_parts.h"

// Geometry (world units; a tile is 0.12). Tanks stand where four tiles meet and fill a
// two-tile body: picture and collider are 0.24 square. The player's probes lie on that
// body's edges, so it stops flush with a wall ahead, drives flush along a wall beside it
// and fits every two-tile gap it is lined up with. A shot leaves the tank's centre line,
// which lies on a boundary between tile columns; its blast area is 0.36 wide, so one shot
// breaks the four brick quarters of a row centred on it (a lane a tile wider than the
// tank on each side), and one tile deep (0.10, just short of the next row), so each shot
// opens one more row of the lane.
namespace tb {
namespace {

struct EnemyKind {
  int look;  // the art's kind number: states "Enemy<look>-1" .. "-5"
  const char* name;
  int score;
  float moveSpeed;
  float attackSpeed;
  float bulletSpeed;
};

// Basic, fast, quick-firing with fast bullets, heavy and slow.
constexpr std::array<EnemyKind, 4> kKinds{{{1, "Enemy1", 100, 0.21f, 2.0f, 1.5f},
                                           {2, "Enemy2", 200, 0.14f, 2.0f, 1.5f},
                                           {3, "Enemy3", 300, 0.21f, 1.0f, 3.0f},
                                           {4, "Enemy4", 400, 0.30f, 2.0f, 1.5f}}};

// A sprite showing the first state's first frame and an animator holding the states.
void AddLook(GameObject& o, std::initializer_list<std::string> states, int order) {
  o.AddComponent<SpriteRenderer>(art::FrameName(*states.begin(), 0), order);
  Animator& animator = o.AddComponent<Animator>();
  for (const std::string& state : states) {
    if (const AnimationClip* clip = FindAnimation(state)) animator.AddState(clip);
  }
}

BoxCollider& AddBox(GameObject& o, Vector2 size, Vector2 offset = {}, bool trigger = false) {
  BoxCollider& box = o.AddComponent<BoxCollider>();
  box.SetSize(size);
  box.SetOffset(offset);
  box.SetTrigger(trigger);
  return box;
}

GameObject& MakeBulletTemplate(Engine& engine) {
  GameObject& t = engine.CreateTemplate("Bullet");
  t.AddComponent<Rigidbody>();
  AddBox(t, combat_geometry::kBulletBox);
  t.AddComponent<SpriteRenderer>(art::kBullet, SortingOrder::kTanks);
  Bullet& bullet = t.AddComponent<Bullet>();
  GameObject& blast = engine.CreateObject("Blast", &t);
  AddBox(blast, combat_geometry::kBlastBox, combat_geometry::kBlastOffset, true);
  blast.AddComponent<BulletCollider>().Bullet = &bullet;
  blast.SetActive(false);
  bullet.Child = &blast;
  return t;
}

GameObject& MakeEffectTemplate(Engine& engine, const char* name, std::string_view clip,
                               float duration) {
  GameObject& t = engine.CreateTemplate(name);
  // Over the tanks it marks.
  AddLook(t, {std::string(clip)}, SortingOrder::kCover);
  t.AddComponent<BuzzAnimation>().Duration = duration;
  return t;
}

template <class Kind>
GameObject& MakeEnemyTemplate(Engine& engine, const EnemyKind& kind) {
  GameObject& t = engine.CreateTemplate(kind.name);
  t.SetTag("Enemy");
  t.AddComponent<Rigidbody>();
  AddBox(t, combat_geometry::kTankBox);
  const int k = kind.look;
  AddLook(t,
          {art::EnemyStateName(k, 1), art::EnemyStateName(k, 2), art::EnemyStateName(k, 3),
           art::EnemyStateName(k, 4), art::EnemyStateName(k, 5)},
          SortingOrder::kTanks);
  Enemy& e = t.AddComponent<Kind>();
  e.EnemyName = kind.name;
  e.Score = kind.score;
  e.EScore = kind.score;
  e.Kind = kind.look - 1;
  e.MoveSpeed = kind.moveSpeed;
  e.AttackSpeed = kind.attackSpeed;
  e.BulletSpeed = kind.bulletSpeed;
  // Untagged, so player probes, bullets and other tanks' probes pass it by.
  GameObject& front = engine.CreateObject("Front", &t);
  AddBox(front, combat_geometry::kFrontProbeBox, combat_geometry::kFrontProbeOffset, true);
  front.AddComponent<EnemyCollition>();
  return t;
}

// Templates live in the engine's template store for the whole run; every battle scene
// reuses them, so their pools carry over too.
struct Templates {
  Handle<GameObject> bullet, buzz, buzz2;
  std::array<Handle<GameObject>, 4> enemies;
};
Templates templates;
ClassWideReset resetTemplates{[] { templates = {}; }};

Templates& EnsureTemplates(Engine& engine) {
  if (!templates.bullet) {
    templates.bullet = &MakeBulletTemplate(engine);
    ObjectPool::CreatePool(templates.bullet.Get(), 8);
  }
  if (!templates.buzz) {
    templates.buzz = &MakeEffectTemplate(engine, "BuzzEffect", art::kExplosionSmall, 0.25f);
    ObjectPool::CreatePool(templates.buzz.Get(), 8);
  }
  if (!templates.buzz2) {
    templates.buzz2 = &MakeEffectTemplate(engine, "BuzzEffect2", art::kExplosionLarge, 0.5f);
    ObjectPool::CreatePool(templates.buzz2.Get(), 4);
  }
  if (!templates.enemies[0]) templates.enemies[0] = &MakeEnemyTemplate<Enemy1>(engine, kKinds[0]);
  if (!templates.enemies[1]) templates.enemies[1] = &MakeEnemyTemplate<Enemy2>(engine, kKinds[1]);
  if (!templates.enemies[2]) templates.enemies[2] = &MakeEnemyTemplate<Enemy3>(engine, kKinds[2]);
  if (!templates.enemies[3]) templates.enemies[3] = &MakeEnemyTemplate<Enemy4>(engine, kKinds[3]);
  return templates;
}

}  // namespace

Player& BuildPlayerTank(GameObject* parent, int index) {
  Engine& engine = Engine::Current();
  GameObject& tank = engine.CreateObject(index == 1 ? "Player2" : "Player", parent);
  tank.SetTag("Player");
  tank.SetPosition(combat_geometry::kPlayerStart);
  tank.AddComponent<Rigidbody>();
  AddBox(tank, combat_geometry::kTankBox);
  GameObject& body = engine.CreateObject("Body", &tank);
  const int art = index + 1;
  AddLook(body,
          {art::PlayerStateName(1, art), art::PlayerStateName(2, art), art::PlayerStateName(3, art),
           art::PlayerStateName(4, art)},
          SortingOrder::kTanks);
  // A child of the body, so it turns with it; drawn after the body, so over it.
  GameObject& gun = engine.CreateObject(Player::kGunMark, &body);
  AddLook(gun, {std::string(art::kGunMark)}, SortingOrder::kTanks);
  gun.SetActive(false);
  GameObject& shield = engine.CreateObject("Protect", &tank);
  AddLook(shield, {std::string(art::kProtect)}, SortingOrder::kTanks);
  Player& player = tank.AddComponent<Player>();
  player.Index = index;
  player.ani = &body;
  tank.AddComponent<TankCollition>();
  tank.AddComponent<KeyDrive>();
  return player;
}

GameObject& BuildBulletTemplate() {
  return *EnsureTemplates(Engine::Current()).bullet;
}

GameObject& BuildEnemyTemplate(int kind) {
  return *EnsureTemplates(Engine::Current()).enemies[static_cast<size_t>(kind) & 3];
}

GameObject& BuildBuzzEffect() {
  return *EnsureTemplates(Engine::Current()).buzz;
}

GameObject& BuildBuzzEffect2() {
  return *EnsureTemplates(Engine::Current()).buzz2;
}

void BuildCombatParts(ManagerController& controller, GameObject& gameMap) {
  Engine& engine = Engine::Current();
  Templates& t = EnsureTemplates(engine);
  controller.BulletTemplate = t.bullet;
  controller.BuzzEffect = t.buzz;
  controller.BuzzEffect2 = t.buzz2;

  Player& player = BuildPlayerTank(nullptr);
  player.ChangeAnimation();
  controller.Player1 = &player;
  if (PlayMode::Stored().TwoPlayers()) {
    Player& second = BuildPlayerTank(nullptr, 1);
    second.Owner().SetPosition(combat_geometry::kPlayerTwoStart);
    second.ChangeAnimation();
    controller.Player2 = &second;
  }

  GameObject& managerObject = engine.CreateObject("EnemyManager");
  EnemyManager& manager = managerObject.AddComponent<EnemyManager>();
  for (const Handle<GameObject>& e : t.enemies) manager.EnemysTemplate.push_back(e);
  // The status column (built before) shows the tanks still to come; the wave manager hides
  // one icon per tank that enters.
  for (const Handle<GameObject>& icon : controller.EnemyIcons) manager.EnemysView.push_back(icon);
  (void)gameMap;
}

}  // namespace tb
