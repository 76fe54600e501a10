#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/random/random.h"
#include "tests/physics/physics_test_listener.h"

namespace tb {
namespace {

using testing_physics::Box;

// Every enabled live proxy touching `region`, found the slow way.
std::vector<ProxyId> BruteQuery(const PhysicsWorld& w, const std::vector<ProxyId>& ids,
                                const Aabb& region) {
  std::vector<ProxyId> out;
  for (ProxyId p : ids) {
    if (w.Exists(p) && w.Enabled(p) && region.OverlapsBy(w.Box(p), kTouchSlop)) out.push_back(p);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Pooled things come and go all the time: switched off here, moved, switched on there,
// handed to another body, destroyed, made anew. Whatever the order, a query must see
// exactly the enabled boxes, in small and huge cells, near the board and far off it, and
// ids long gone must stay gone.
TEST(PhysicsWorldChurn, QueriesSeeExactlyTheEnabledBoxesThroughAnyChurn) {
  for (float cell : {0.05f, 0.48f}) {
    SCOPED_TRACE(cell);
    PhysicsWorld w(cell);
    Random rng(7);
    std::vector<ProxyId> ids;  // every proxy ever made, in order
    std::vector<BodyId> bodies;
    for (int i = 0; i < 4; ++i) bodies.push_back(w.CreateBody());
    auto coord = [&] {
      // Mostly on the board; now and then far enough out to leave the directly indexed cells.
      float span = rng.Range(0, 9) == 0 ? 40.0f : 4.0f;
      return span * 0.001f * float(rng.Range(-1000, 1000));
    };
    auto size = [&] {
      int kind = rng.Range(0, 19);
      return kind == 0 ? 30.0f : kind < 4 ? 0.6f : 0.06f;  // huge, several cells, bullet-sized
    };
    auto anyBody = [&] { return rng.Range(0, 2) == 0 ? kNoBody : bodies[size_t(rng.Range(0, 3))]; };
    auto pick = [&] { return ids[size_t(rng.Range(0, int32_t(ids.size()) - 1))]; };
    for (int i = 0; i < 40; ++i) {
      ids.push_back(w.CreateProxy(Box(coord(), coord(), size(), size()), false, anyBody(), 0));
    }
    for (int op = 0; op < 6000; ++op) {
      ProxyId p = pick();
      switch (rng.Range(0, 7)) {
        case 0:
          w.SetEnabled(p, false);
          break;
        case 1:
          w.SetEnabled(p, true);
          break;
        case 2:  // a short hop, often staying within the same cells
          w.SetBox(p, w.Box(p).Moved({0.01f * float(rng.Range(-3, 3)), 0.0f}));
          break;
        case 3:
          w.SetBox(p, Box(coord(), coord(), size(), size()));
          break;
        case 4:
          w.SetBody(p, anyBody());
          break;
        case 5:
          w.DestroyProxy(p);
          break;
        default:
          ids.push_back(w.CreateProxy(Box(coord(), coord(), size(), size()), rng.Range(0, 1) == 1,
                                      anyBody(), 0));
          break;
      }
      if (op % 1000 == 999) {
        // Drop the oldest half of the live ones, the way a level change drops its board.
        size_t half = ids.size() / 2;
        for (size_t i = 0; i < half; ++i) w.DestroyProxy(ids[i]);
        for (int i = 0; i < 400; ++i) {
          ids.push_back(w.CreateProxy(Box(coord(), coord(), size(), size()), false, anyBody(), 0));
        }
      }
      Aabb region = Box(coord(), coord(), 0.1f * float(rng.Range(1, 20)), 0.5f);
      std::vector<ProxyId> found;
      w.Query(region, found);
      ASSERT_EQ(found, BruteQuery(w, ids, region)) << "after operation " << op;
    }
    // Gone ids read as nothing and changes to them are ignored.
    ProxyId gone = ids[0];
    EXPECT_FALSE(w.Exists(gone));
    w.SetEnabled(gone, true);
    w.SetBox(gone, Box(0, 0, 100, 100));
    EXPECT_FALSE(w.Enabled(gone));
    EXPECT_EQ(w.Box(gone), Aabb{});
    std::vector<ProxyId> found;
    w.Query(Box(0, 0, 100, 100), found);
    EXPECT_EQ(found, BruteQuery(w, ids, Box(0, 0, 100, 100)));
    EXPECT_EQ(std::count(found.begin(), found.end(), gone), 0);
  }
}

// A body id from before many others came and went still reads as gone, and the newest
// ones work as any.
TEST(PhysicsWorldChurn, LongGoneBodyIdsStayGone) {
  PhysicsWorld w;
  BodyId keep = w.CreateBody();
  std::vector<BodyId> gone;
  for (int i = 0; i < 5000; ++i) {
    BodyId b = w.CreateBody();
    gone.push_back(b);
    w.DestroyBody(b);
  }
  BodyId fresh = w.CreateBody();
  EXPECT_TRUE(w.BodyExists(keep));
  EXPECT_TRUE(w.BodyExists(fresh));
  for (BodyId b : {gone.front(), gone[2500], gone.back()}) EXPECT_FALSE(w.BodyExists(b));
  ProxyId p = w.CreateProxy(Box(0, 0, 1, 1), false, gone[10], 0);
  EXPECT_EQ(w.Body(p), kNoBody);
  w.SetBody(p, fresh);
  EXPECT_EQ(w.Body(p), fresh);
  w.DestroyBody(keep);
  for (int i = 0; i < 3000; ++i) w.DestroyBody(w.CreateBody());
  EXPECT_FALSE(w.BodyExists(keep));
  EXPECT_TRUE(w.BodyExists(fresh));
  EXPECT_EQ(w.Body(p), fresh);
}

}  // namespace
}  // namespace tb
