/*
 * Runs the physics world through whole engine frames and checks which trigger callbacks arrive, in
 * what order, and what box casts find. Box creates an object with a collider and a Contacts
 * component that writes to the fixture's log, Body gives it a Rigidbody, and Steps advances the
 * clock. Tests then compare the log or the positions with values worked out from the box sizes.
 * Through onEnter a test can act inside a callback, while the step that raised it is still being
 * delivered.
 */
#include "engine/physics/scene/physics_scene.h"

#include <gtest/gtest.h>

#include "engine/frame/engine.h"
#include "engine/physics/scene/box_collider.h"
#include "engine/physics/scene/physics.h"
#include "engine/physics/scene/rigidbody.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "tests/engine/engine_fixture.h"

namespace tb {
namespace {

using testing::EngineTest;
using Lines = std::vector<std::string>;

// Writes "<object> enter <other>" / "exit" to the journal; optional reactions.
struct Contacts : Behaviour {
  // Must be set before a step can run, since both handlers use it unchecked; Box does so as it
  // adds the component.
  Lines* log = nullptr;
  std::function<void(Contacts&, BoxCollider&)> onEnter;
  void OnTriggerEnter(BoxCollider& other) override {
    log->push_back(Owner().Name() + " enter " + other.Owner().Name());
    // Callbacks run inside a physics step, so the delta time is the step's 0.02 s and not the
    // frame's.
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.02f);
    if (onEnter) onEnter(*this, other);
  }
  void OnTriggerExit(BoxCollider& other) override {
    log->push_back(Owner().Name() + " exit " + other.Owner().Name());
  }
};

class PhysicsSceneTest : public EngineTest {
 protected:
  GameObject& Box(const std::string& name, Vector2 at, Vector2 size, bool trigger = false,
                  GameObject* parent = nullptr) {
    GameObject& o = engine.CreateObject(name, parent);
    // The position is local, so with a parent `at` is an offset from that parent.
    o.SetLocalPosition({at.x, at.y, 0});
    auto& c = o.AddComponent<BoxCollider>();
    c.SetSize(size);
    c.SetTrigger(trigger);
    o.AddComponent<Contacts>().log = &log;
    return o;
  }
  Rigidbody& Body(GameObject& o, Vector2 velocity = {}) {
    auto& rb = o.AddComponent<Rigidbody>();
    rb.SetVelocity(velocity);
    return rb;
  }
  // Frames until `n` physics steps have run (frame 1 has none).
  void Steps(int n) {
    // The target is in fixed time because frames and steps need not pair up; counting frames would
    // come out short.
    int64_t target = engine.GetClock().FixedTicks() + n * kPhysicsStepTicks;
    while (engine.GetClock().FixedTicks() < target) engine.Frame();
  }
  static Lines Of(const Lines& log, const std::string& prefix) {
    Lines out;
    for (const auto& l : log) {
      // A match at position 0 selects lines by the object that received the callback: "probe"
      // picks "probe enter brick" but not "brick enter probe".
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    }
    return out;
  }
};

TEST_F(PhysicsSceneTest, CollidersFollowRotationOffsetAndScale) {
  GameObject& tank = engine.CreateObject("tank");
  tank.SetPosition({1, 1, 0});
  GameObject& probe = engine.CreateObject("probe", &tank);
  probe.SetLocalPosition({0, 0.2f, 0});
  auto& c = probe.AddComponent<BoxCollider>();
  c.SetSize({0.3f, 0.1f});
  c.SetOffset({0.05f, 0});
  // The tank at (1, 1), the probe's 0.2 upwards and the collider's 0.05 sideways add up to (1.05,
  // 1.2).
  EXPECT_EQ(c.WorldBox(), Aabb::FromCenter({1.05f, 1.2f}, {0.3f, 0.1f}));
  tank.SetLocalRotation(90);
  Aabb turned = c.WorldBox();
  // A quarter turn takes (0.05, 0.2) to (-0.2, 0.05) and swaps the box's width and height.
  EXPECT_NEAR(turned.Center().x, 1 - 0.2f, 1e-6);
  EXPECT_NEAR(turned.Center().y, 1 + 0.05f, 1e-6);
  EXPECT_NEAR(turned.Size().x, 0.1f, 1e-6);
  EXPECT_NEAR(turned.Size().y, 0.3f, 1e-6);
  tank.SetLocalScale({2, 2, 1});
  EXPECT_NEAR(c.WorldBox().Size().y, 0.6f, 1e-6);
  // The world sees the turned box without waiting for a step.
  auto hits = Physics::BoxCastAll({1 - 0.4f, 1.1f}, {0.01f, 0.01f}, {0, 1}, 0);
  // A cast of length 0 is an overlap query. At scale 2 the offset from the tank doubles to (-0.4,
  // 0.1), where the small box was placed.
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].collider.Get(), &c);
}

TEST_F(PhysicsSceneTest, BeginAndEndReachBothObjectsHowEverTheyMoved) {
  GameObject& brick = Box("brick", {0, 0}, {0.12f, 0.12f});
  GameObject& probe = Box("probe", {1, 0}, {0.1f, 0.1f}, true);
  Body(probe);
  engine.Frame();
  probe.SetPosition({0.05f, 0, 0});  // a direct write
  Steps(1);
  // Not a sweep: delivered in the order the colliders entered the world.
  EXPECT_EQ(log, (Lines{"brick enter probe", "probe enter brick"}));
  log.clear();
  // The tween lasts 0.05 s and three steps cover 0.06 s, so the probe has left the brick by the
  // end.
  DoMove(probe, {1, 0, 0}, 0.05f);
  Steps(3);
  EXPECT_EQ(log, (Lines{"brick exit probe", "probe exit brick"}));
  (void)brick;
}

// The brick ends at x = 0.06 and the tank starts there. Bricks laid side by side depend on such a
// shared edge not counting as contact.
TEST_F(PhysicsSceneTest, SharedEdgesDoNotTouch) {
  Box("brick", {0, 0}, {0.12f, 0.12f});
  GameObject& tank = Box("tank", {0.12f, 0}, {0.12f, 0.12f});
  Body(tank);
  Steps(2);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(Physics::BoxCastAll({0.12f, 0}, {0.12f, 0.12f}, {0, 1}, 0.04f).size() == 1u)
      << "sliding along an edge meets only the caster's own box";
}

TEST_F(PhysicsSceneTest, SwitchingOffOrDisablingLeavesContactsWithoutAnEnd) {
  GameObject& brick = Box("brick", {0, 0}, {0.12f, 0.12f});
  Box("wall", {0.5f, 0}, {0.12f, 0.12f});
  GameObject& probe = Box("probe", {0, 0}, {0.1f, 0.1f}, true);
  Body(probe);
  Steps(1);
  log.clear();
  // Switching an object off forgets its contacts silently, so no exit is logged. Because the pair
  // is forgotten, switching it on again reports a fresh enter.
  brick.SetActive(false);
  Steps(2);
  EXPECT_TRUE(log.empty());
  brick.SetActive(true);
  Steps(1);
  EXPECT_EQ(Of(log, "probe"), (Lines{"probe enter brick"}));
  log.clear();
  probe.GetComponent<BoxCollider>()->SetEnabled(false);
  // The probe moves from brick to wall while its collider is disabled. Neither the lost contact
  // nor the new one is reported until it is enabled, and then just the wall is.
  probe.SetPosition({0.5f, 0, 0});
  Steps(2);
  EXPECT_TRUE(log.empty());
  probe.GetComponent<BoxCollider>()->SetEnabled(true);
  Steps(1);
  EXPECT_EQ(Of(log, "probe"), (Lines{"probe enter wall"}));
}

TEST_F(PhysicsSceneTest, AnEventOfASideSwitchedOffByAnEarlierHandlerIsDropped) {
  // Two bullets reach one enemy in the same step; the first kill switches it off.
  GameObject& enemy = Box("enemy", {0, 0}, {0.36f, 0.36f});
  int kills = 0;
  for (const char* name : {"b1", "b2"}) {
    // The bullets mirror each other: each moves 0.08 per step and touches once its centre is 0.21
    // from the enemy's, so both arrive in the second step.
    GameObject& b = Box(name, {name[1] == '1' ? -0.3f : 0.3f, 0}, {0.06f, 0.06f}, true);
    Body(b, {name[1] == '1' ? 4.0f : -4.0f, 0});
    b.GetComponent<Contacts>()->onEnter = [&](Contacts&, BoxCollider& other) {
      if (other.Owner().Name() == "enemy") {
        ++kills;
        other.Owner().SetActive(false);
      }
    };
  }
  Steps(3);
  // Both contacts were found in that step, but the second is dropped because the enemy is already
  // inactive when its turn comes.
  EXPECT_EQ(kills, 1);
  EXPECT_FALSE(enemy.ActiveSelf());
}

TEST_F(PhysicsSceneTest, ADisabledColliderStillHearsTheRestOfItsStep) {
  // A bullet touching two bricks at the same moment: its first hit disables its collider.
  Box("brick1", {0.2f, 0.06f}, {0.12f, 0.12f});
  Box("brick2", {0.2f, -0.06f}, {0.12f, 0.12f});
  // The bullet spans y from -0.03 to 0.03 and the bricks meet at y = 0, so it reaches both at x =
  // 0.11 within its first step.
  GameObject& bullet = Box("bullet", {0, 0}, {0.06f, 0.06f}, true);
  Rigidbody& rb = Body(bullet, {8, 0});
  int hits = 0;
  bullet.GetComponent<Contacts>()->onEnter = [&](Contacts& self, BoxCollider&) {
    ++hits;
    // Disabling the collider does not cancel contacts already found in this step, unlike switching
    // the whole object off. One bullet can therefore damage two bricks.
    self.Owner().GetComponent<BoxCollider>()->SetEnabled(false);
    rb.SetVelocity({});
  };
  Steps(2);
  EXPECT_EQ(hits, 2);
}

TEST_F(PhysicsSceneTest, AFastBulletStopsAtTheFirstBrickAndNeverJumpsIt) {
  Box("brick", {0.5f, 0}, {0.12f, 0.12f});
  Box("castle", {0.7f, 0}, {0.24f, 0.24f});
  GameObject& bullet = Box("bullet", {0, 0}, {0.06f, 0.06f}, true);
  // At speed 8 a step covers 0.16, so without a sweep the third step would end at 0.48, inside the
  // brick. The touch belongs at 0.41.
  Rigidbody& rb = Body(bullet, {8, 0});
  float stoppedAt = 0;
  bullet.GetComponent<Contacts>()->onEnter = [&](Contacts& self, BoxCollider&) {
    stoppedAt = self.Owner().Position().x;
    // Clearing the velocity in the handler also cancels the rest of the step's movement, which is
    // why the final position equals stoppedAt.
    rb.SetVelocity({});
  };
  Steps(10);
  EXPECT_EQ(Of(log, "bullet"), (Lines{"bullet enter brick"}));
  EXPECT_NEAR(stoppedAt, 0.5f - 0.06f - 0.03f, 1e-4) << "standing where the touch happened";
  EXPECT_NEAR(bullet.Position().x, stoppedAt, 1e-6);
}

TEST_F(PhysicsSceneTest, PartsOfOneBodyNeverTouchEachOther) {
  GameObject& tank = Box("tank", {0, 0}, {0.36f, 0.36f});
  // The front box overlaps the tank's by 0.03, so silence here comes from the shared body and not
  // from a gap.
  Box("front", {0, 0.2f}, {0.3f, 0.1f}, true, &tank);
  Body(tank);  // added after its colliders: they join it
  Steps(3);
  EXPECT_TRUE(log.empty());
}

TEST_F(PhysicsSceneTest, TemplatesStayOutOfTheWorldTheirCopiesJoinIt) {
  GameObject& t = engine.CreateTemplate("t");
  t.AddComponent<BoxCollider>().SetSize({1, 1});
  EXPECT_TRUE(Physics::BoxCastAll({0, 0}, {1, 1}, {1, 0}, 0).empty());
  GameObject& copy = engine.Instantiate(t);
  auto hits = Physics::BoxCastAll({0, 0}, {1, 1}, {1, 0}, 0);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(&hits[0].collider->Owner(), &copy);
  engine.Destroy(copy);
  // Destroy takes the collider out of the world at once, with no frame in between.
  EXPECT_TRUE(Physics::BoxCastAll({0, 0}, {1, 1}, {1, 0}, 0).empty());
}

TEST_F(PhysicsSceneTest, BoxCastMeetsTriggersAndFlushWallsInDistanceOrder) {
  Box("far", {0, 1}, {0.12f, 0.12f});
  Box("water", {0, 0.4f}, {0.12f, 0.12f}, true);
  Box("flush", {0.3f, 0.18f + 0.06f}, {0.12f, 0.12f});
  GameObject& off = Box("off", {0, 0.6f}, {0.12f, 0.12f});
  off.GetComponent<BoxCollider>()->SetEnabled(false);
  std::vector<BoxCastHit> hits;
  Physics::BoxCastAll({0.3f, 0.18f}, {0.18f, 0.001f}, {0, 1}, 0.04f, hits);
  // The flush box starts at y = 0.18 and the thin cast box reaches 0.0005 past that, so they
  // overlap from the start and the distance is 0.
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].collider->Owner().Name(), "flush");
  EXPECT_EQ(hits[0].distance, 0);
  // The same vector is passed again; the earlier hit must be gone from it. "water" was created
  // after "far" but is nearer, and the disabled box between them is skipped.
  Physics::BoxCastAll({0, 0}, {0.1f, 0.1f}, {0, 1}, 2, hits);
  std::vector<std::string> names;
  for (auto& h : hits) names.push_back(h.collider->Owner().Name());
  EXPECT_EQ(names, (Lines{"water", "far"}));
}

TEST_F(PhysicsSceneTest, HandlersMovingTheBodyAreSeenAtOnce) {
  // A level-4 bullet moves half a block deeper after its hit.
  Box("wall", {0.5f, 0}, {0.12f, 0.12f});
  GameObject& bullet = Box("bullet", {0, 0}, {0.06f, 0.06f}, true);
  Rigidbody& rb = Body(bullet, {8, 0});
  bullet.GetComponent<Contacts>()->onEnter = [&](Contacts& self, BoxCollider&) {
    // The touch happens at x = 0.41 and this moves the bullet to 0.47, so its right edge goes from
    // 0.44 to 0.50.
    self.Owner().Translate({0.06f, 0, 0});
    rb.SetVelocity({});
  };
  Steps(10);
  auto hits = Physics::BoxCastAll({0.5f, 0}, {0.01f, 0.01f}, {1, 0}, 0);
  // The small query box at x = 0.5 finds the wall and also the bullet, which it would miss had the
  // world kept the position from before the handler.
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_NEAR(bullet.Position().x, 0.5f - 0.09f + 0.06f, 1e-4);
}

}  // namespace
}  // namespace tb
