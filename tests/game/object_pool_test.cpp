/*
 * Exercises the object pool through its static calls: a template is registered with CreatePool,
 * Spawn hands out a copy, and Recycle puts it back under the pool's own object for reuse. The
 * tests follow copies through those two states, idle and live, and check the counts after each
 * step. They also cover copies destroyed behind the pool's back, scene loads, and a second pool
 * object appearing. Engine frames are run where a destruction or a scene load has to finish first.
 */
#include "game/board/object_pool.h"

#include <gtest/gtest.h>

#include "engine/frame/engine.h"
#include "game/board/object_pool_extensions.h"
#include "tests/engine/engine_fixture.h"

namespace tb {
namespace {

using testing::EngineTest;

// Counts its wake-ups, so a test can tell a copy that was merely made from one that was spawned.
// Visiting blast lets the engine redirect the reference when the template is copied.
struct Shot : Behaviour {
  int enables = 0;
  int flights = 0;
  Handle<GameObject> blast;
  void OnEnable() override { ++enables; }
  void VisitRefs(RefVisitor& v) override { v(blast); }
};

class ObjectPoolTest : public EngineTest {
 protected:
  // The template owns a child that its component refers to, so every copy has an inner reference
  // to get right.
  ObjectPoolTest() {
    t = &engine.CreateTemplate("bullet");
    shot = &t->AddComponent<Shot>();
    shot->blast = &engine.CreateObject("blast", t);
  }
  GameObject& PoolObject() { return ObjectPool::instance().Owner(); }
  GameObject* t;
  Shot* shot;
};

TEST_F(ObjectPoolTest, CreatePoolFillsInAdvanceOnceAndLeavesTheTemplateAsItWas) {
  ObjectPool::CreatePool(t, 3);
  EXPECT_TRUE(t->ActiveSelf());
  EXPECT_EQ(ObjectPool::CountPooled(t), 3);
  EXPECT_EQ(PoolObject().ChildCount(), 3);
  for (GameObject& c : PoolObject().Children()) {
    EXPECT_FALSE(c.ActiveSelf());
    EXPECT_EQ(c.GetComponent<Shot>()->enables, 0) << "advance copies never woke";
  }
  // A second CreatePool for a registered template adds nothing: the count stays 3, not 5 or 8. A
  // null template is ignored too.
  ObjectPool::CreatePool(t, 5);
  EXPECT_EQ(ObjectPool::CountPooled(t), 3);
  ObjectPool::CreatePool(static_cast<GameObject*>(nullptr), 5);
  EXPECT_EQ(ObjectPool::CountAllPooled(), 3);
}

TEST_F(ObjectPoolTest, TheCopyThatWaitedLongestIsReusedFirst) {
  ObjectPool::CreatePool(t, 3);
  std::vector<GameObject*> idle = ObjectPoolExtensions::GetPooled(*t);
  ASSERT_EQ(idle.size(), 3u);
  GameObject* a = ObjectPool::Spawn(t);
  EXPECT_EQ(a, idle[0]);
  EXPECT_TRUE(a->ActiveSelf());
  EXPECT_TRUE(ObjectPool::IsSpawned(a));
  // The recycled copy joins the back of the queue, so idle[1] and idle[2] come out before it and
  // it is the fourth spawn.
  ObjectPool::Recycle(a);
  EXPECT_FALSE(a->ActiveSelf());
  EXPECT_EQ(a->Parent(), &PoolObject());
  EXPECT_EQ(ObjectPool::Spawn(t), idle[1]);
  EXPECT_EQ(ObjectPool::Spawn(t), idle[2]);
  EXPECT_EQ(ObjectPool::Spawn(t), a);
  EXPECT_EQ(ObjectPool::CountSpawned(t), 3);
  EXPECT_EQ(ObjectPool::CountPooled(t), 0);
}

TEST_F(ObjectPoolTest, IdleCopiesDestroyedElsewhereAreSkipped) {
  ObjectPool::CreatePool(t, 2);
  std::vector<GameObject*> idle = ObjectPoolExtensions::GetPooled(*t);
  // No frame runs between this and the next Spawn, so the pool must recognise a copy whose
  // destruction was only just requested.
  engine.Destroy(*idle[0]);
  EXPECT_EQ(ObjectPool::Spawn(t), idle[1]);
  engine.Destroy(*idle[1]);  // live now: destroying it elsewhere leaves a stale record
  engine.Frame();
  GameObject* fresh = ObjectPool::Spawn(t);
  EXPECT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->ActiveSelf());
  EXPECT_TRUE(ObjectPool::IsSpawned(fresh));
  // A copy's blast must be its own child, not the template's, or every copy would act on one
  // shared object.
  EXPECT_EQ(fresh->GetComponent<Shot>()->blast.Get(), fresh->FindChild("blast"));
}

TEST_F(ObjectPoolTest, WithoutAPoolEverySpawnIsAFreshUnrecordedCopy) {
  GameObject* a = ObjectPool::Spawn(t);
  GameObject* b = ObjectPool::Spawn(t);
  EXPECT_NE(a, b);
  EXPECT_FALSE(ObjectPool::IsSpawned(a));
  EXPECT_EQ(ObjectPool::CountSpawned(t), 0);
  Handle<GameObject> ha(a);
  // With no pool to return to, Recycle destroys the copy, and the handle is empty at once, before
  // any frame.
  ObjectPool::Recycle(a);
  EXPECT_FALSE(ha);
  EXPECT_EQ(ObjectPool::CountAllPooled(), 0);
}

TEST_F(ObjectPoolTest, ASecondRecycleDestroysAndTheStaleEntryIsDroppedBySpawn) {
  ObjectPool::CreatePool(t, 0);
  GameObject* a = ObjectPool::Spawn(t);
  Handle<GameObject> ha(a);
  ObjectPool::Recycle(a);
  EXPECT_EQ(ObjectPool::CountPooled(t), 1);
  // The copy is already idle, so this call finds no live record and destroys it. The count falls
  // to 0 because destroyed copies are not counted as idle.
  ObjectPool::Recycle(a);
  EXPECT_FALSE(ha);
  EXPECT_EQ(ObjectPool::CountPooled(t), 0);
  engine.Frame();
  GameObject* b = ObjectPool::Spawn(t);
  EXPECT_NE(b, nullptr);
  EXPECT_TRUE(ObjectPool::IsSpawned(b));
}

TEST_F(ObjectPoolTest, SpawnPlacesUnderParentOrAtTheActiveScenesTopLevel) {
  ObjectPool::CreatePool(t, 1);
  GameObject& map = engine.CreateObject("GameMap");
  map.SetPosition({1, 1, 0});
  // The position is local to the parent: with the map at (1,1,0), the copy keeps 0.12 as its local
  // x instead of having the map's offset taken out.
  GameObject* a = ObjectPool::Spawn(t, &map, Vector3{0.12f, 0, 0}, 90);
  EXPECT_EQ(a->Parent(), &map);
  EXPECT_EQ(a->LocalPosition(), (Vector3{0.12f, 0, 0}));
  EXPECT_EQ(a->LocalRotation(), 90);
  ObjectPool::Recycle(a);
  GameObject* b = ObjectPool::Spawn(t, Vector3{2, 3, 0});
  EXPECT_EQ(b, a);
  EXPECT_EQ(b->Parent(), nullptr);
  EXPECT_EQ(b->GetScene(), &engine.ActiveScene());
  EXPECT_EQ(b->Position(), (Vector3{2, 3, 0}));
  // The 90 degrees from the first flight must not carry over to a spawn that gives no rotation.
  EXPECT_EQ(b->LocalRotation(), 0);
  // One wake-up per Spawn makes 2; being created in advance added none.
  EXPECT_EQ(b->GetComponent<Shot>()->enables, 2) << "reused, component state kept";
}

TEST_F(ObjectPoolTest, TypedFormsWorkOnTheComponentsObject) {
  // Passing a component pools the object it sits on, and Spawn returns the matching component of
  // the copy.
  ObjectPool::CreatePool(shot, 2);
  Shot* s = ObjectPool::Spawn(shot, Vector3{1, 0, 0});
  ASSERT_NE(s, nullptr);
  EXPECT_NE(s, shot);
  EXPECT_TRUE(ObjectPool::IsSpawned(s));
  std::vector<Shot*> live;
  EXPECT_EQ(ObjectPool::GetSpawned(shot, live, false).size(), 1u);
  EXPECT_EQ(live[0], s);
  ObjectPoolExtensions::Recycle(*s);
  EXPECT_EQ(ObjectPool::CountPooled(shot), 2);
}

TEST_F(ObjectPoolTest, GetSpawnedClearsOrAppends) {
  ObjectPool::CreatePool(t, 0);
  GameObject* a = ObjectPool::Spawn(t);
  GameObject* b = ObjectPool::Spawn(t);
  GameObject& other = engine.CreateObject("other");
  std::vector<GameObject*> list{&other};
  // The last argument true appends after what the list holds; false clears it first, so "other"
  // disappears. Live copies come in spawn order.
  ObjectPool::GetSpawned(t, list, true);
  EXPECT_EQ(list, (std::vector<GameObject*>{&other, a, b}));
  ObjectPool::GetSpawned(t, list, false);
  EXPECT_EQ(list, (std::vector<GameObject*>{a, b}));
  EXPECT_EQ(ObjectPoolExtensions::GetSpawned(*t, list).size(), 2u);
}

TEST_F(ObjectPoolTest, RecycleAllAndDestroyAll) {
  GameObject& t2 = engine.CreateTemplate("effect");
  ObjectPool::CreatePool(t, 0);
  ObjectPool::CreatePool(&t2, 0);
  for (int i = 0; i < 3; ++i) ObjectPool::Spawn(t);
  ObjectPool::Spawn(&t2);
  ObjectPool::RecycleAll(t);
  EXPECT_EQ(ObjectPool::CountPooled(t), 3);
  EXPECT_EQ(ObjectPool::CountSpawned(&t2), 1);
  // Takes one of the three idle copies, so recycling everything gives 3 of t plus 1 of t2, which
  // is 4.
  ObjectPool::Spawn(t);
  ObjectPool::RecycleAll();
  EXPECT_EQ(ObjectPool::CountAllPooled(), 4);
  ObjectPool::Spawn(t);
  // Destroys live and idle copies alike: one was live and two idle, and both counts end at 0.
  ObjectPool::DestroyAll(t);
  EXPECT_EQ(ObjectPool::CountPooled(t), 0);
  EXPECT_EQ(ObjectPool::CountSpawned(t), 0);
  EXPECT_NE(ObjectPool::Spawn(t), nullptr) << "the pool stays registered";
}

// Disabling a copy of t recycles every copy of t2 while RecycleAll(t) is still working through its
// own list. The records therefore change in the middle of the loop, and no copy may be missed or
// recycled twice.
TEST_F(ObjectPoolTest, RecycleAllFromACopysOwnDisableIsSafe) {
  struct Chain : Behaviour {
    GameObject* other = nullptr;
    void OnDisable() override {
      if (other) ObjectPool::RecycleAll(other);
    }
  };
  GameObject& t2 = engine.CreateTemplate("effect");
  t->AddComponent<Chain>().other = &t2;
  ObjectPool::CreatePool(t, 0);
  ObjectPool::CreatePool(&t2, 0);
  for (int i = 0; i < 3; ++i) {
    ObjectPool::Spawn(t);
    ObjectPool::Spawn(&t2);
  }
  ObjectPool::RecycleAll(t);
  EXPECT_EQ(ObjectPool::CountPooled(t), 3);
  EXPECT_EQ(ObjectPool::CountPooled(&t2), 3);
}

TEST_F(ObjectPoolTest, InstanceIsCreatedAtTheOriginAndSurvivesLoads) {
  engine.RegisterScene("Home", [] {});
  ObjectPool& pool = ObjectPool::instance();
  EXPECT_EQ(pool.Owner().Name(), "ObjectPool");
  EXPECT_EQ(pool.Owner().Position(), (Vector3{}));
  EXPECT_EQ(pool.Owner().GetScene(), &engine.SurvivingScene());
  ObjectPool::CreatePool(t, 2);
  // The pool and its idle copies live in the surviving scene, so replacing the active scene leaves
  // both in place.
  engine.LoadScene(0);
  engine.Frame();
  EXPECT_EQ(&ObjectPool::instance(), &pool);
  EXPECT_EQ(ObjectPool::CountPooled(t), 2);
}

TEST_F(ObjectPoolTest, ALaterPoolObjectDestroysItselfAndTheFirstKeepsServing) {
  GameObject* firstIdle = nullptr;
  engine.RegisterScene("GameScene", [&] {
    GameObject& o = engine.CreateObject("ObjectPool");
    auto& p = o.AddComponent<ObjectPool>();
    p.startupPools.push_back({8, t});
  });
  engine.LoadScene(0);
  engine.Frame();
  ObjectPool& first = ObjectPool::instance();
  EXPECT_EQ(ObjectPool::CountPooled(t), 8);
  firstIdle = ObjectPoolExtensions::GetPooled(*t)[0];
  // Loading the scene again builds another pool object with the same startup list. It must go
  // without filling anything, so the count stays 8 rather than 16 and the first idle copy is still
  // next.
  engine.LoadScene("GameScene");
  engine.Frame();
  EXPECT_EQ(&ObjectPool::instance(), &first);
  EXPECT_EQ(engine.FindObjectOfType<ObjectPool>(), &first);
  EXPECT_EQ(ObjectPool::CountPooled(t), 8);
  EXPECT_EQ(ObjectPool::Spawn(t), firstIdle);
}

TEST_F(ObjectPoolTest, StartupPoolModes) {
  struct Case {
    StartupPoolMode mode;
    int afterCreation, afterStart;
  };
  for (Case c : {Case{StartupPoolMode::AtCreation, 2, 2}, Case{StartupPoolMode::AtStart, 0, 2},
                 Case{StartupPoolMode::CallManually, 0, 0}}) {
    Engine fresh;
    GameObject& tt = fresh.CreateTemplate("t");
    GameObject& o = fresh.CreateObject("ObjectPool");
    // Kept inactive while the mode and list are set, since waking the component is what reads them
    // for AtCreation.
    o.SetActive(false);
    auto& p = o.AddComponent<ObjectPool>();
    p.startupPoolMode = c.mode;
    p.startupPools = {{2, &tt}};
    o.SetActive(true);
    EXPECT_EQ(ObjectPool::CountPooled(&tt), c.afterCreation) << static_cast<int>(c.mode);
    fresh.Frame();
    EXPECT_EQ(ObjectPool::CountPooled(&tt), c.afterStart) << static_cast<int>(c.mode);
    // Called twice to show that the startup pools are filled once: each mode ends at 2, whether
    // they were filled before or only now.
    ObjectPool::CreateStartupPools();
    ObjectPool::CreateStartupPools();
    EXPECT_EQ(ObjectPool::CountPooled(&tt), 2);
  }
}

TEST_F(ObjectPoolTest, RecordsOfCopiesDestroyedWithTheirSceneAreDropped) {
  engine.RegisterScene("GameScene", [] {});
  ObjectPool::CreatePool(t, 0);
  for (int battle = 0; battle < 5; ++battle) {
    engine.LoadScene(0);
    engine.Frame();
    for (int i = 0; i < 20; ++i) ObjectPool::Spawn(t);
    // Stays at 20 each round instead of growing to 40, 60 and so on, because records of copies
    // lost with the previous scene are dropped.
    EXPECT_EQ(ObjectPool::instance().RecordedLiveCount(), 20u);
  }
  engine.LoadScene(0);
  engine.Frame();
  EXPECT_EQ(ObjectPool::instance().RecordedLiveCount(), 0u);
  EXPECT_EQ(ObjectPool::CountSpawned(t), 0);
}

// The first marker moves to the surviving scene and sets a static flag; the one made by the second
// load removes itself, so the active scene holds none.
TEST_F(ObjectPoolTest, KeepOnceMarkerSurvivesAndLaterCopiesRemoveThemselves) {
  engine.RegisterScene("State", [&] { engine.CreateObject("keep").AddComponent<Pool>(); });
  engine.LoadScene(0);
  engine.RunFrames(2);
  ASSERT_TRUE(Pool::isCreate);
  GameObject* first = engine.SurvivingScene().FirstRoot();
  ASSERT_NE(first, nullptr);
  Handle<GameObject> keep(first);
  engine.LoadScene(0);
  engine.RunFrames(2);
  EXPECT_TRUE(keep);
  int pools = 0;
  for (GameObject* o : engine.ActiveScene().RootObjects()) pools += o->GetComponent<Pool>() ? 1 : 0;
  EXPECT_EQ(pools, 0);
}

TEST_F(ObjectPoolTest, RecyleAllChildEmptiesTheParentWhateverItHolds) {
  ObjectPool::CreatePool(t, 0);
  GameObject& map = engine.CreateObject("GameMap");
  GameObject* live = ObjectPool::Spawn(t, &map);
  GameObject& plain = engine.CreateObject("plain", &map);
  GameObject& doomed = engine.CreateObject("doomed", &map);
  engine.Destroy(doomed);  // still a child until the frame ends
  Handle<GameObject> hp(plain);
  // A pooled child goes back to the pool, a plain one is destroyed, and one already awaiting
  // destruction must not upset the walk. The parent is empty at once, without a frame.
  TransformExt::RecyleAllChild(map);
  EXPECT_EQ(map.ChildCount(), 0);
  EXPECT_EQ(live->Parent(), &PoolObject());
  EXPECT_FALSE(hp);
  EXPECT_EQ(ObjectPool::CountPooled(t), 1);
}

}  // namespace
}  // namespace tb
