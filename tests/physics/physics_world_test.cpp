#include "engine/physics/physics_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/random/random.h"
#include "tests/physics/physics_test_listener.h"

namespace tb {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing_physics::Box;
using testing_physics::Recorder;
using testing_physics::Tile;
using testing_physics::TileBox;

constexpr float kDt = 0.02f;
constexpr float kBulletSpeed = 8.0f;

class PhysicsWorldTest : public ::testing::Test {
 protected:
  PhysicsWorld world;
  Recorder rec{world};

  ProxyId Static(const std::string& name, const Aabb& box, bool trigger = false) {
    ProxyId p = world.CreateProxy(box, trigger, kNoBody, 0);
    rec.names[p] = name;
    return p;
  }
  // A body with one proxy.
  ProxyId Mover(const std::string& name, const Aabb& box, Vector2 velocity = {}) {
    BodyId b = world.CreateBody();
    rec.velocity[b] = velocity;
    ProxyId p = world.CreateProxy(box, false, b, 0);
    rec.names[p] = name;
    return p;
  }
  void Stop(ProxyId p) { rec.velocity[world.Body(p)] = {}; }
  std::vector<std::string> Step() {
    rec.events.clear();
    world.Step(kDt, rec);
    return rec.events;
  }
};

// ---- touching ------------------------------------------------------------------------

TEST_F(PhysicsWorldTest, TouchingNeedsPositiveAreaBeyondRoundingNoise) {
  const Aabb base = TileBox(20, 20);
  const Aabb right = TileBox(20, 21);
  struct Case {
    const char* what;
    Aabb other;
    bool touches;
  };
  const Case cases[] = {
      {"neighbour tile sharing an edge", right, false},
      {"diagonal tile sharing a corner", TileBox(21, 21), false},
      {"edge a few ulps inside", right.Moved({-4e-7f, 0}), false},
      {"overlap of a ten-thousandth", right.Moved({-1e-4f, 0}), true},
      {"contained", Box(base.Center().x, base.Center().y, 0.02f, 0.02f), true},
      {"identical", base, true},
      {"zero-width line through the middle",
       {{base.Center().x, base.min.y}, {base.Center().x, base.max.y}},
       false},
      {"0.001-thin box lying on the edge", Box(base.max.x, base.Center().y, 0.001f, 0.12f), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PhysicsWorld w;
    Recorder r(w);
    BodyId body = w.CreateBody();
    ProxyId a = w.CreateProxy(base, false, body, 0);
    ProxyId b = w.CreateProxy(c.other, true, kNoBody, 0);
    std::vector<ProxyId> hits;
    w.Query(base, hits);
    EXPECT_EQ(hits.size(), c.touches ? 2u : 1u);
    w.Step(kDt, r);
    EXPECT_EQ(w.InContact(a, b), c.touches);
    EXPECT_EQ(r.events.size(), c.touches ? 1u : 0u);
  }
}

// ---- casts ---------------------------------------------------------------------------

TEST_F(PhysicsWorldTest, CastReportsEveryProxyMetInDistanceThenIdOrder) {
  const Aabb caster = Box(0, 0, 0.1f, 0.1f);                           // x in [-0.05, 0.05]
  ProxyId far = Static("far", Box(0.6f, 0, 0.1f, 0.1f));               // gap 0.5
  ProxyId trig = Static("trig", Box(0.3f, 0.03f, 0.1f, 0.04f), true);  // gap 0.2
  ProxyId same = Static("same", Box(0.3f, -0.03f, 0.1f, 0.04f));       // gap 0.2
  ProxyId inside = Static("inside", Box(0.02f, 0, 0.02f, 0.02f));      // overlaps at start
  ProxyId off = Static("off", Box(0.4f, 0, 0.1f, 0.1f));               // disabled
  Static("beyond", Box(1.2f, 0, 0.1f, 0.1f));                          // gap 1.1
  Static("behind", Box(-0.1f, 0, 0.1f, 0.1f));                         // flush behind
  Static("alongside", Box(0.2f, 0.1f, 0.3f, 0.1f));                    // flush at the side
  ProxyId ahead = Static("ahead", Box(0.1f, 0, 0.1f, 0.1f));           // flush ahead
  world.SetEnabled(off, false);

  std::vector<CastHit> hits;
  world.Cast(caster, {1, 0}, 1.0f, hits);
  ASSERT_EQ(hits.size(), 5u);
  EXPECT_EQ(hits[0].proxy, inside);
  EXPECT_EQ(hits[1].proxy, ahead);
  EXPECT_EQ(hits[2].proxy, trig);
  EXPECT_EQ(hits[3].proxy, same);
  EXPECT_EQ(hits[4].proxy, far);
  EXPECT_EQ(hits[0].distance, 0);
  EXPECT_EQ(hits[1].distance, 0);
  EXPECT_NEAR(hits[2].distance, 0.2f, 1e-6f);
  EXPECT_EQ(hits[2].distance, hits[3].distance);
  EXPECT_NEAR(hits[4].distance, 0.5f, 1e-6f);

  world.Cast(caster, {1, 0}, 0, hits);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].proxy, inside);

  // The other way round meets "behind" flush at 0, and nothing ahead.
  world.Cast(caster, {-1, 0}, 1.0f, hits);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].proxy, inside);
  EXPECT_EQ(rec.Name(hits[1].proxy), "behind");
}

// The player's probes: a 0.001-thin box half a tank side long, on the tank's edge (a
// millionth outwards), swept 0.04. Checked across the board, where float noise differs.
TEST_F(PhysicsWorldTest, ProbeSeesFlushObstacleNotOneTileAwayNorAlongItsSide) {
  struct Case {
    const char* what;
    int dRow, dCol;  // brick tile relative to the tank's centre tile
    bool blocks;
  };
  // The up-right probe covers the right half of the top edge.
  const Case cases[] = {
      {"flush above the right half", -2, 1, true},
      {"flush above the centre column", -2, 0, true},
      {"one tile above", -3, 1, false},
      {"flush above-right, diagonal", -2, 2, false},
      {"flush at the right side, top row", -1, 2, false},
      {"flush above the left half only", -2, -1, false},
  };
  const float s = 0.36f, h = s / 2;
  for (int centre : {2, 27, 53}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " at tile " + std::to_string(centre));
      PhysicsWorld w;
      Vector2 tank = Tile(centre, centre);
      ProxyId own = w.CreateProxy(Aabb::FromCenter(tank, {s, s}), false, w.CreateBody(), 0);
      ProxyId brick = w.CreateProxy(TileBox(centre + c.dRow, centre + c.dCol), false, kNoBody, 0);
      Vector2 probe = tank + Vector2{h / 2, h} * 1.000001f;
      std::vector<CastHit> hits;
      w.Cast(Aabb::FromCenter(probe, {s / 2, 0.001f}), {0, 1}, 0.04f, hits);
      std::vector<CastHit> expected = {{own, 0}};
      if (c.blocks) expected.push_back({brick, 0});
      ASSERT_EQ(hits.size(), expected.size());
      for (size_t i = 0; i < hits.size(); ++i) {
        EXPECT_EQ(hits[i].proxy, expected[i].proxy);
        EXPECT_EQ(hits[i].distance, 0);
      }
    }
  }
}

TEST_F(PhysicsWorldTest, ResultsDoNotDependOnCellSizeAndHugeOrFarBoxesAreFound) {
  for (float cell : {0.05f, 0.48f, 7.0f}) {
    SCOPED_TRACE(cell);
    PhysicsWorld w(cell);
    ProxyId first = kNoProxy;
    for (int r = 0; r < 56; r += 5) {
      for (int c = 0; c < 56; c += 3) {
        ProxyId p = w.CreateProxy(TileBox(r, c), false, kNoBody, 0);
        if (r == 30 && c == 0) first = p;
      }
    }
    ProxyId huge = w.CreateProxy(Box(0, 0, 500, 500), true, kNoBody, 0);
    ProxyId far = w.CreateProxy(Box(1e6f, 0, 1, 1), false, kNoBody, 0);
    std::vector<CastHit> hits;
    w.Cast(Box(Tile(30, 0).x, Tile(30, 0).y, 0.04f, 0.04f), {1, 0}, 6.6f, hits);
    ASSERT_EQ(hits.size(), 20u);  // a brick in every third column, and the huge trigger
    EXPECT_EQ(hits[0].proxy, first);
    EXPECT_EQ(hits[1].proxy, huge);
    EXPECT_NEAR(hits[2].distance, 0.28f, 1e-5f);
    for (size_t i = 3; i < hits.size(); ++i) {
      EXPECT_NEAR(hits[i].distance - hits[i - 1].distance, 0.36f, 1e-5f);
    }
    std::vector<ProxyId> found;
    w.Query(Box(0, 0, 8, 8), found);
    EXPECT_EQ(found.size(), 12u * 19u + 1u);
    w.Query(Box(1e6f, 0, 0.5f, 0.5f), found);
    EXPECT_THAT(found, ElementsAre(far));
    // Boxes that shrink back into the grid, or grow out of it, are still found.
    w.SetBox(huge, TileBox(0, 0));
    w.SetBox(far, Box(0, 0, 500, 500));
    w.Query(TileBox(0, 0), found);
    EXPECT_THAT(found, ElementsAre(0u, huge, far));
  }
}

// ---- sweeps --------------------------------------------------------------------------

TEST_F(PhysicsWorldTest, SweepDeliversTouchesInOrderWithTheBodyMovedThere) {
  // Bullet front at x = 0.02; bricks begin at 0.05 and 0.17, both within one 0.16 step.
  ProxyId bullet = Mover("bullet", Box(0, 0, 0.04f, 0.04f), {kBulletSpeed, 0});
  Static("b2", Box(0.23f, 0, 0.12f, 0.12f));
  Static("b1", Box(0.11f, 0, 0.12f, 0.12f));
  rec.watch = bullet;
  std::vector<float> movedAtBegin;  // the scene was told of the move before the handler ran
  rec.onBegin = [&](ProxyId, ProxyId) { movedAtBegin.push_back(rec.moved[world.Body(bullet)].x); };
  EXPECT_THAT(Step(), ElementsAre("begin bullet b1", "begin bullet b2"));
  ASSERT_EQ(movedAtBegin.size(), 2u);
  EXPECT_NEAR(movedAtBegin[0], 0.03f, 1e-4f);
  EXPECT_NEAR(movedAtBegin[1], 0.15f, 1e-4f);
  ASSERT_EQ(rec.watchedAtBegin.size(), 2u);
  EXPECT_GT(rec.watchedAtBegin[0].max.x, 0.05f);
  EXPECT_NEAR(rec.watchedAtBegin[0].max.x, 0.05f, 1e-4f);
  EXPECT_NEAR(rec.watchedAtBegin[1].max.x, 0.17f, 1e-4f);
  EXPECT_NEAR(world.Box(bullet).max.x, 0.18f, 1e-5f);  // went on to the end of its step
  EXPECT_NEAR(rec.moved[world.Body(bullet)].x, 0.16f, 1e-5f);
  // Leaving b1 is seen from overlap in a later step.
  EXPECT_THAT(Step(), ElementsAre("end bullet b2", "end bullet b1"));
}

TEST_F(PhysicsWorldTest, StoppedByAHandlerTheBodyStaysAndLaterTouchesAreDropped) {
  ProxyId bullet = Mover("bullet", Box(0, 0, 0.04f, 0.04f), {kBulletSpeed, 0});
  ProxyId b1 = Static("b1", Box(0.11f, 0, 0.12f, 0.12f));
  Static("b2", Box(0.23f, 0, 0.12f, 0.12f));
  rec.onBegin = [&](ProxyId a, ProxyId) {
    Stop(a);
    // The handler pushes it on a little itself, as a heavy shell does.
    world.SetBox(a, world.Box(a).Moved({0.03f, 0}));
  };
  EXPECT_THAT(Step(), ElementsAre("begin bullet b1"));
  EXPECT_NEAR(world.Box(bullet).max.x, 0.08f, 1e-4f);
  EXPECT_NEAR(rec.moved[world.Body(bullet)].x, 0.03f, 1e-4f);  // the world moved it to b1 only
  EXPECT_TRUE(world.InContact(bullet, b1));
  EXPECT_THAT(Step(), IsEmpty());
}

TEST_F(PhysicsWorldTest, ANewVelocityFromAHandlerIsFollowedForTheRestOfTheStep) {
  // Touches the brick after 0.03 of its 0.16, then turns upwards for the remaining 0.13.
  ProxyId ball = Mover("ball", Box(0, 0, 0.04f, 0.04f), {kBulletSpeed, 0});
  Static("brick", Box(0.11f, 0, 0.12f, 0.12f));
  rec.onBegin = [&](ProxyId a, ProxyId) { rec.velocity[world.Body(a)] = {0, kBulletSpeed}; };
  EXPECT_THAT(Step(), ElementsAre("begin ball brick", "end ball brick"));  // out of it above
  EXPECT_NEAR(world.Box(ball).Center().x, 0.03f, 1e-4f);
  EXPECT_NEAR(world.Box(ball).Center().y, 0.13f, 1e-4f);
}

TEST_F(PhysicsWorldTest, BodiesAreSweptInIdOrderNotByTimeOfTouch) {
  Mover("late", Box(0, 0, 0.04f, 0.04f), {kBulletSpeed, 0});
  Mover("early", Box(0, 1, 0.04f, 0.04f), {kBulletSpeed, 0});
  Static("farWall", Box(0.2f, 0, 0.12f, 0.12f));    // met after 0.14
  Static("nearWall", Box(0.14f, 1, 0.24f, 0.12f));  // met at once
  EXPECT_THAT(Step(), ElementsAre("begin late farWall", "begin early nearWall"));
}

TEST_F(PhysicsWorldTest, TouchesAtTheSameMomentAreAllDeliveredEvenAfterAStop) {
  // The bullet straddles the line between two bricks stacked in a column; a third lies
  // behind them within the same step.
  ProxyId bullet = Mover("bullet", Box(0, 0, 0.04f, 0.04f), {kBulletSpeed, 0});
  ProxyId upper = Static("upper", Box(0.08f, 0.06f, 0.12f, 0.12f));
  Static("lower", Box(0.08f, -0.06f, 0.12f, 0.12f));
  Static("behind", Box(0.14f + 0.01f, 0, 0.02f, 0.3f));
  rec.onBegin = [&](ProxyId a, ProxyId) {
    Stop(a);
    world.SetEnabled(a, false);  // a bullet turns its collider off on its first hit
  };
  EXPECT_THAT(Step(), ElementsAre("begin bullet upper", "begin bullet lower"));
  EXPECT_FALSE(world.InContact(bullet, upper));
  EXPECT_THAT(Step(), IsEmpty());
}

TEST_F(PhysicsWorldTest, BulletsMeetingHeadOnMeetAndStandAtTheMeetingPoint) {
  // Swept one after the other without their relative motion, these two would cross over.
  for (bool lowerMovesRight : {true, false}) {
    SCOPED_TRACE(lowerMovesRight);
    PhysicsWorld w;
    Recorder r(w);
    float dir = lowerMovesRight ? 1.0f : -1.0f;
    BodyId ba = w.CreateBody(), bb = w.CreateBody();
    ProxyId a = w.CreateProxy(Box(0, 0, 0.02f, 0.02f), false, ba, 0);
    ProxyId b = w.CreateProxy(Box(0.25f * dir, 0, 0.02f, 0.02f), false, bb, 0);
    r.names = {{a, "a"}, {b, "b"}};
    r.velocity = {{ba, {kBulletSpeed * dir, 0}}, {bb, {-kBulletSpeed * dir, 0}}};
    r.onBegin = [&](ProxyId, ProxyId) { r.velocity = {}; };
    w.Step(kDt, r);
    EXPECT_THAT(r.events, ElementsAre("begin a b"));
    float meet = 0.125f * dir;
    EXPECT_NEAR(w.Box(a).Center().x + 0.01f * dir, meet, 1e-4f);
    EXPECT_NEAR(w.Box(b).Center().x - 0.01f * dir, meet, 1e-4f);
    EXPECT_TRUE(w.InContact(a, b));
    r.events.clear();
    w.Step(kDt, r);
    EXPECT_THAT(r.events, IsEmpty());
  }
}

TEST_F(PhysicsWorldTest, APartnerMetMidStepFirstMeetsWhatLiesOnItsOwnWay) {
  // b would meet a at x = 0.15, but a wall stands in b's way at 0.26 first.
  ProxyId a = Mover("a", Box(0, 0, 0.02f, 0.02f), {kBulletSpeed, 0});
  ProxyId b = Mover("b", Box(0.30f, 0, 0.02f, 0.02f), {-kBulletSpeed, 0});
  Static("wall", Box(0.23f, 0, 0.06f, 0.12f));
  rec.onBegin = [&](ProxyId x, ProxyId) { Stop(x); };
  EXPECT_THAT(Step(), ElementsAre("begin b wall"));
  EXPECT_NEAR(world.Box(b).min.x, 0.26f, 1e-4f);
  EXPECT_NEAR(world.Box(a).Center().x, 0.16f, 1e-5f);
  EXPECT_FALSE(world.InContact(a, b));
}

TEST_F(PhysicsWorldTest, PassingThroughEachOtherBeginsAndEndsInOneStep) {
  Mover("a", Box(0, 0, 0.02f, 0.02f), {kBulletSpeed, 0});
  Mover("b", Box(0.25f, 0, 0.02f, 0.02f), {-kBulletSpeed, 0});
  EXPECT_THAT(Step(), ElementsAre("begin a b", "end a b"));
}

// A bullet at 8 units/s moves 0.16 a step, more than a 0.12 brick plus its own length.
TEST_F(PhysicsWorldTest, FastBulletNeverJumpsABrickWhateverItsStartingPhase) {
  for (int phase = 0; phase < 16; ++phase) {
    for (bool stops : {false, true}) {
      SCOPED_TRACE(std::to_string(phase) + (stops ? " stopping" : " passing"));
      PhysicsWorld w;
      Recorder r(w);
      Vector2 brick = Tile(10, 40);  // away from the origin, where floats are coarser
      w.CreateProxy(TileBox(10, 40), false, kNoBody, 0);
      BodyId body = w.CreateBody();
      ProxyId bullet = w.CreateProxy(
          Box(brick.x - 0.5f - 0.01f * phase, brick.y + 0.05f, 0.03f, 0.03f), false, body, 0);
      r.velocity[body] = {kBulletSpeed, 0};
      if (stops) r.onBegin = [&](ProxyId, ProxyId) { r.velocity[body] = {}; };
      for (int i = 0; i < 10; ++i) w.Step(kDt, r);
      EXPECT_EQ(r.events.size(), stops ? 1u : 2u);  // begin (and the end once through)
      if (stops) {
        EXPECT_NEAR(w.Box(bullet).max.x, brick.x - 0.06f, 1e-4f);
      }
    }
  }
}

TEST_F(PhysicsWorldTest, BulletStoppedByAWallNeverReachesTheCastleBehindIt) {
  // The castle lies flush behind a wall (a whole brick, or the half left of a broken one),
  // close enough to be reached within the step of the hit if the sweep went on.
  for (float wall : {0.12f, 0.06f}) {
    for (int phase = 0; phase < 16; ++phase) {
      SCOPED_TRACE(std::to_string(wall) + " phase " + std::to_string(phase));
      PhysicsWorld w;
      Recorder r(w);
      ProxyId brick = w.CreateProxy(Box(0, 0.5f, 0.12f, wall), false, kNoBody, 0);
      ProxyId castle =
          w.CreateProxy(Box(0, 0.5f + wall / 2 + 0.12f, 0.24f, 0.24f), false, kNoBody, 0);
      BodyId body = w.CreateBody();
      ProxyId bullet = w.CreateProxy(Box(0.03f, 0.01f * phase, 0.03f, 0.03f), false, body, 0);
      r.velocity[body] = {0, kBulletSpeed};
      r.onBegin = [&](ProxyId a, ProxyId) {
        r.velocity[body] = {};
        w.SetEnabled(a, false);
      };
      for (int i = 0; i < 10; ++i) w.Step(kDt, r);
      ASSERT_EQ(r.events.size(), 1u);
      EXPECT_FALSE(w.InContact(bullet, castle));
      EXPECT_LT(w.Box(bullet).max.y, w.Box(castle).min.y);
      EXPECT_NEAR(w.Box(bullet).max.y, w.Box(brick).min.y, 1e-4f);
    }
  }
}

// ---- contacts from overlap -------------------------------------------------------------

TEST_F(PhysicsWorldTest, DirectMovesBeginAndEndContacts) {
  ProxyId tank = Mover("tank", Box(0, 0, 0.36f, 0.36f));
  ProxyId other = Mover("other", Box(1, 0, 0.36f, 0.36f));
  ProxyId gift = Static("gift", Box(0, 1, 0.24f, 0.24f), true);
  EXPECT_THAT(Step(), IsEmpty());
  world.SetBox(tank, Box(0, 0.8f, 0.36f, 0.36f));  // a tween or a direct write
  world.SetBox(other, Box(0.25f, 0.8f, 0.36f, 0.36f));
  EXPECT_THAT(Step(), ElementsAre("begin tank other", "begin tank gift", "begin other gift"));
  EXPECT_TRUE(world.InContact(gift, tank));
  world.SetBox(gift, Box(0.5f, 0.8f, 0.24f, 0.24f));  // a box without a body moved onto one
  EXPECT_THAT(Step(), ElementsAre("end tank gift"));
  world.SetBox(tank, Box(0, 0, 0.36f, 0.36f));
  EXPECT_THAT(Step(), ElementsAre("end tank other"));
  EXPECT_THAT(Step(), IsEmpty());
}

TEST_F(PhysicsWorldTest, DisabledOrDestroyedProxiesLeaveTheirContactsSilently) {
  ProxyId tank = Mover("tank", Box(0, 0, 0.36f, 0.36f));
  ProxyId brick = Static("brick", Box(0.2f, 0, 0.12f, 0.12f));
  ProxyId tree = Static("tree", Box(-0.2f, 0, 0.12f, 0.12f));
  EXPECT_THAT(Step(), ElementsAre("begin tank brick", "begin tank tree"));
  world.SetEnabled(tree, false);
  world.DestroyProxy(brick);
  EXPECT_FALSE(world.InContact(tank, tree));
  EXPECT_FALSE(world.InContact(tank, brick));
  EXPECT_THAT(Step(), IsEmpty());
  std::vector<CastHit> hits;
  world.Cast(Box(-1, 0, 0.1f, 0.1f), {1, 0}, 2, hits);
  ASSERT_EQ(hits.size(), 1u);  // neither the disabled tree nor the destroyed brick
  EXPECT_EQ(hits[0].proxy, tank);
  world.SetEnabled(tree, true);
  EXPECT_THAT(Step(), ElementsAre("begin tank tree"));

  // A stale id is ignored everywhere and reads as nothing.
  world.SetBox(brick, Box(0, 0, 1, 1));
  world.SetEnabled(brick, true);
  world.SetBody(brick, world.Body(tank));
  world.DestroyProxy(brick);
  EXPECT_FALSE(world.Exists(brick));
  EXPECT_FALSE(world.Enabled(brick));
  EXPECT_EQ(world.Body(brick), kNoBody);
  EXPECT_EQ(world.Box(brick), Aabb{});
  EXPECT_THAT(Step(), IsEmpty());
}

TEST_F(PhysicsWorldTest, BoxesWithoutABodyOrOfOneBodyNeverPair) {
  ProxyId b1 = Static("b1", Box(0, 0, 0.12f, 0.12f));
  ProxyId b2 = Static("b2", Box(0.05f, 0, 0.12f, 0.12f), true);
  BodyId tank = world.CreateBody();
  ProxyId hull = world.CreateProxy(Box(3, 0, 0.36f, 0.36f), false, tank, 0);
  ProxyId probe = world.CreateProxy(Box(3, 0.2f, 0.36f, 0.1f), true, tank, 0);
  rec.names[hull] = "hull";
  rec.names[probe] = "probe";
  EXPECT_THAT(Step(), IsEmpty());
  EXPECT_FALSE(world.InContact(b1, b2));
  EXPECT_FALSE(world.InContact(hull, probe));

  // Once its body is gone the hull is a plain static box too, and a pair of those cannot
  // be in contact: it goes as a disabled box's contacts go, without an end.
  world.SetBox(b1, Box(3, 0, 0.12f, 0.12f));
  EXPECT_THAT(Step(), ElementsAre("begin b1 hull"));  // by id: b1 is older
  world.DestroyBody(tank);
  EXPECT_EQ(world.Body(hull), kNoBody);
  EXPECT_FALSE(world.InContact(hull, b1));
  EXPECT_THAT(Step(), IsEmpty());
  // Joining proxies to one body drops their contact the same way.
  BodyId one = world.CreateBody();
  world.SetBody(hull, one);
  EXPECT_THAT(Step(), ElementsAre("begin b1 hull", "begin hull probe"));
  world.SetBody(b1, one);
  EXPECT_FALSE(world.InContact(hull, b1));
  EXPECT_TRUE(world.InContact(hull, probe));
  EXPECT_THAT(Step(), IsEmpty());
}

// ---- handlers that change the world ----------------------------------------------------

TEST_F(PhysicsWorldTest, HandlersMayDestroyCreateAndMoveThingsMidStep) {
  Log::SetEcho(false);
  ProxyId a = Mover("a", Box(0, 0, 0.04f, 0.04f), {kBulletSpeed, 0});
  ProxyId b = Mover("b", Box(0, 1, 0.04f, 0.04f), {kBulletSpeed, 0});
  ProxyId c = Mover("c", Box(0, 2, 0.04f, 0.04f), {kBulletSpeed, 0});
  ProxyId wa = Static("wa", Box(0.1f, 0, 0.12f, 0.12f));
  Static("wb", Box(0.1f, 1, 0.12f, 0.12f));
  Static("wb2", Box(0.15f, 1, 0.12f, 0.12f));
  Static("wc", Box(0.1f, 2, 0.12f, 0.12f));
  rec.onBegin = [&](ProxyId x, ProxyId y) {
    if (x == a && y == wa) {
      world.DestroyProxy(y);                     // the brick it hit is gone
      world.DestroyBody(world.Body(c));          // another body vanishes before its turn
      world.SetBox(b, Box(5, 5, 0.04f, 0.04f));  // one teleported before its turn
      BodyId spawned = world.CreateBody();       // a new body with a velocity: next step
      rec.velocity[spawned] = {kBulletSpeed, 0};
      rec.names[world.CreateProxy(Box(0.1f, 0, 0.2f, 0.04f), false, spawned, 0)] = "spawned";
      world.Step(kDt, rec);  // not re-entrant: ignored with an error
    }
  };
  EXPECT_THAT(Step(), ElementsAre("begin a wa", "begin a spawned"));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "inside a step"));
  EXPECT_FALSE(world.Exists(wa));
  EXPECT_NEAR(world.Box(b).Center().x, 5.16f, 1e-5f);
  EXPECT_EQ(world.Box(c).Center().x, 0);  // a box whose body is gone no longer moves
  Log::SetEcho(true);
}

}  // namespace
}  // namespace tb

namespace tb {
namespace {

// Every pair that may be in contact is in contact exactly when the boxes touch; pairs whose
// overlap is within rounding of the slop could go either way and are left out.
std::vector<std::string> ContactMismatches(const PhysicsWorld& w, const std::vector<ProxyId>& all) {
  std::vector<std::string> out;
  for (ProxyId a : all) {
    for (ProxyId b : all) {
      if (a >= b || !w.Enabled(a) || !w.Enabled(b)) continue;
      if ((w.Body(a) == kNoBody && w.Body(b) == kNoBody) || w.Body(a) == w.Body(b)) continue;
      const Aabb &x = w.Box(a), &y = w.Box(b);
      float depth =
          std::min({x.max.x - y.min.x, y.max.x - x.min.x, x.max.y - y.min.y, y.max.y - x.min.y,
                    x.max.x - x.min.x, y.max.x - y.min.x, x.max.y - x.min.y, y.max.y - y.min.y});
      if (std::fabs(depth - kTouchSlop) < 2e-6f) continue;
      if (w.InContact(a, b) != (depth > kTouchSlop)) {
        out.push_back("mismatch " + std::to_string(a) + " " + std::to_string(b));
      }
    }
  }
  return out;
}

// Many bullets and tanks among bricks, with handlers doing at random what game handlers do:
// stop, disable, destroy, move, spawn. The event log is the world's whole observable
// behaviour; it must be the same on every run and for every cell size. With calm handlers
// (they only stop, turn or switch off their own bullet) the world is changed between steps
// instead, and after every step the contacts must be exactly the touching pairs.
std::vector<std::string> Storm(uint64_t seed, float cell, bool calm = false) {
  PhysicsWorld w(cell);
  Recorder r(w);
  Random rng(seed);
  std::vector<ProxyId> live;
  auto coord = [&](int lo, int hi) { return 0.01f * float(rng.Range(lo, hi)); };
  std::vector<ProxyId> bullets;
  auto bullet = [&](Vector2 at) {
    BodyId b = w.CreateBody();
    int d = rng.Range(0, 3);
    r.velocity[b] = {d == 0 ? 8.0f : d == 1 ? -8.0f : 0.0f, d == 2 ? 8.0f : d == 3 ? -8.0f : 0.0f};
    live.push_back(w.CreateProxy(Box(at.x, at.y, 0.03f, 0.03f), false, b, 0));
    bullets.push_back(live.back());
  };
  for (int i = 0; i < 150; ++i) {
    live.push_back(w.CreateProxy(TileBox(rng.Range(10, 30), rng.Range(10, 30)),
                                 rng.Range(0, 4) == 0, kNoBody, 0));
  }
  std::vector<ProxyId> tanks;
  for (int i = 0; i < 6; ++i) {
    BodyId b = w.CreateBody();
    tanks.push_back(
        w.CreateProxy(Box(coord(-150, 50), coord(-50, 150), 0.36f, 0.36f), false, b, 0));
    live.push_back(tanks.back());
    live.push_back(w.CreateProxy(
        Box(w.Box(tanks.back()).Center().x, w.Box(tanks.back()).max.y + 0.03f, 0.3f, 0.06f), true,
        b, 0));
  }
  live.push_back(w.CreateProxy(Box(0, 0, 0.5f, 0.5f), true, w.CreateBody(), 0));
  for (int i = 0; i < 30; ++i) bullet({coord(-200, 100), coord(-100, 200)});

  r.onBegin = [&](ProxyId a, ProxyId b) {
    static constexpr int kCalm[] = {0, 1, 6, 9};  // stop, stop and switch off, turn, nothing
    switch (calm ? kCalm[rng.Range(0, 3)] : rng.Range(0, 9)) {
      case 0:
        r.velocity[w.Body(a)] = {};
        break;
      case 1:
        r.velocity[w.Body(a)] = {};
        w.SetEnabled(a, false);
        break;
      case 2:
        w.DestroyProxy(w.Body(b) == kNoBody ? b : a);
        break;
      case 3:
        w.SetBox(a, w.Box(a).Moved({coord(-5, 5), coord(-5, 5)}));
        break;
      case 4:
        bullet(w.Box(a).Center());
        break;
      case 5:
        w.DestroyBody(w.Body(b));
        break;
      case 6:
        r.velocity[w.Body(a)] = r.velocity[w.Body(a)] * -1.0f;
        break;
      default:
        break;
    }
  };
  r.onEnd = [&](ProxyId a, ProxyId) {
    if (!calm && rng.Range(0, 3) == 0) w.SetEnabled(a, false);
  };
  auto any = [&](const std::vector<ProxyId>& v) {
    return v[size_t(rng.Range(0, int32_t(v.size()) - 1))];
  };
  for (int step = 0; step < 120; ++step) {
    for (ProxyId t : tanks) {  // tweened tanks: direct writes
      if (rng.Range(0, 2) == 0) w.SetBox(t, w.Box(t).Moved({coord(-3, 3), coord(-3, 3)}));
    }
    w.SetEnabled(any(live), true);
    if (calm) {
      w.SetEnabled(any(live), false);
      w.SetBox(any(live), w.Box(any(live)));  // a box moved onto another
      if (rng.Range(0, 4) == 0) w.DestroyProxy(any(bullets));
      if (rng.Range(0, 4) == 0) bullet({coord(-200, 100), coord(-100, 200)});
      if (rng.Range(0, 9) == 0) w.DestroyBody(w.Body(any(bullets)));
    }
    w.Step(kDt, r);
    if (calm) {
      for (const std::string& m : ContactMismatches(w, live)) r.events.push_back(m);
    }
    std::vector<CastHit> hits;
    w.Cast(Box(coord(-100, 100), coord(-100, 100), 0.18f, 0.001f), {0, 1}, 0.04f, hits);
    for (const CastHit& h : hits) r.events.push_back("cast " + std::to_string(h.proxy));
  }
  for (ProxyId p : live) {
    const Aabb& b = w.Box(p);
    r.events.push_back(std::to_string(p) + " at " + std::to_string(b.min.x) + "," +
                       std::to_string(b.min.y));
  }
  return r.events;
}

TEST(PhysicsWorldStorm, ContactsAreTheTouchingPairsAfterEveryStep) {
  for (uint64_t seed : {4u, 5u, 6u}) {
    std::vector<std::string> events = Storm(seed, 0.48f, true);
    EXPECT_GT(events.size(), 300u);
    for (const std::string& e : events) EXPECT_NE(e.rfind("mismatch", 0), 0u) << e;
    EXPECT_EQ(Storm(seed, 0.2f, true), events);
  }
}

TEST(PhysicsWorldStorm, SameRunSameEventsForAnyCellSize) {
  for (uint64_t seed : {1u, 2u, 3u}) {
    std::vector<std::string> reference = Storm(seed, 0.48f);
    EXPECT_GT(reference.size(), 300u);
    EXPECT_EQ(Storm(seed, 0.48f), reference);
    EXPECT_EQ(Storm(seed, 0.11f), reference);
    EXPECT_EQ(Storm(seed, 3.0f), reference);
  }
}

}  // namespace
}  // namespace tb
