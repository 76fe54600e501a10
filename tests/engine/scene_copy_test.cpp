/*
 * Exercises scene loading, object copying and the transform hierarchy on a running engine. Scene
 * tests register builder functions, ask for a load and step frames to see when the swap, Awake,
 * Start and the unload hook take place. Copy tests instantiate templates and live objects and
 * compare the result with its source, and transform tests move, reparent and destroy objects.
 * Components write to the fixture's log, so the order of callbacks can be compared as one list. A
 * load is a request that needs a frame to take effect, so tests call Frame before checking for the
 * new scene.
 */
#include <gtest/gtest.h>

#include "engine/frame/engine.h"
#include "engine/time/scene/timed_behaviour.h"
#include "tests/engine/engine_fixture.h"

namespace tb {
namespace {

using testing::EngineTest;
using testing::Journal;
using Lines = std::vector<std::string>;

class SceneTest : public EngineTest {};

// A field set by the scene builder must be visible in Awake.
struct Configured : Behaviour {
  Lines* log = nullptr;
  std::string label;
  void Awake() override {
    // Some tests add this component without a log, so a null pointer means stay quiet.
    if (log) log->push_back(label + ".Awake");
  }
  void Start() override {
    if (log) log->push_back(label + ".Start");
  }
};

TEST_F(SceneTest, LoadRunsEveryAwakeBeforeAnyStartAndTakesEffectAtFrameEnd) {
  // Build indices follow the order of registration: Home takes 0, which makes GameScene 1.
  engine.RegisterScene("Home", [] {});
  engine.RegisterScene("GameScene", [this] {
    for (const char* name : {"a", "b"}) {
      auto& c = engine.CreateObject(name).AddComponent<Configured>();
      // These fields are set after AddComponent has returned, so Awake must be held back until the
      // builder is done; otherwise it would see a null log and write nothing.
      c.log = &log;
      c.label = name;
    }
  });
  ASSERT_TRUE(engine.LoadScene("GameScene"));
  EXPECT_EQ(engine.ActiveScene().Name(), "Untitled");
  engine.Frame();
  EXPECT_EQ(engine.ActiveScene().Name(), "GameScene");
  EXPECT_EQ(engine.ActiveScene().BuildIndex(), 1);
  // The frame that swaps scenes runs the Awakes at its end; the Starts wait for the next frame.
  EXPECT_EQ(log, (Lines{"a.Awake", "b.Awake"}));
  engine.Frame();
  EXPECT_EQ(log, (Lines{"a.Awake", "b.Awake", "a.Start", "b.Start"}));
}

// The new scene is first seen after its Starts have run, never with what its builder left
// for Start to fill in; the frame that swaps scenes shows the one it leaves, so the screen
// keeps its pace (the run's own empty first scene is not shown).
TEST_F(SceneTest, ANewSceneIsFirstDrawnAfterItsStartsAndTheOldOneUntilTheSwap) {
  engine.RegisterScene("Home", [] {});
  engine.RegisterScene("GameScene", [this] {
    auto& c = engine.CreateObject("a").AddComponent<Configured>();
    c.log = &log;
    c.label = "a";
  });
  engine.AddHook(Engine::Hook::Draw,
                 [this] { log.push_back("draw " + engine.ActiveScene().Name()); });
  engine.Frame();
  ASSERT_TRUE(engine.LoadScene("GameScene"));
  engine.Frame();
  engine.Frame();
  ASSERT_TRUE(engine.LoadScene("Home"));
  engine.Frame();
  engine.Frame();
  // Five frames give four draws. The third runs a.Start and then draws GameScene, the fourth still
  // draws GameScene while it swaps to Home, and the fifth draws Home.
  EXPECT_EQ(log, (Lines{"draw Untitled", "a.Awake", "a.Start", "draw GameScene", "draw GameScene",
                        "draw Home"}));
  // The scene the engine begins with does not count as a load.
  EXPECT_EQ(engine.SceneLoads(), 2);
}

TEST_F(SceneTest, LoadDestroysTheOldSceneButNotSurvivors) {
  engine.RegisterScene("Home", [] {});
  engine.RegisterScene("State", [] {});
  GameObject& keep = engine.CreateObject("keep");
  GameObject& child = engine.CreateObject("child", &keep);
  GameObject& drop = engine.CreateObject("drop");
  keep.AddComponent<Journal>(&log, "keep");
  drop.AddComponent<Journal>(&log, "drop");
  engine.DontDestroyOnLoad(child);  // acts on the root
  // A handle turns false once its object is destroyed, so the checks after the load never touch a
  // dead object through `drop`.
  Handle<GameObject> hk(keep), hd(drop);
  log.clear();
  engine.LoadScene(1);
  engine.Frame();
  EXPECT_TRUE(hk);
  EXPECT_FALSE(hd);
  // Survivors are moved to a scene of their own and do not join the newly loaded one.
  EXPECT_EQ(keep.GetScene(), &engine.SurvivingScene());
  EXPECT_EQ(engine.ActiveScene().Name(), "State");
  EXPECT_EQ(log.back(), "drop.OnDestroy");
}

TEST_F(SceneTest, BackgroundLoadWaitsOneMoreFrameAndBadNamesAreRefused) {
  engine.RegisterScene("Home", [] {});
  EXPECT_FALSE(engine.LoadScene("Nowhere"));
  // One scene is registered, so index 5 is out of range. Both refused loads return false and leave
  // the current scene in place.
  EXPECT_FALSE(engine.LoadScene(5));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "Nowhere"));
  ASSERT_TRUE(engine.LoadSceneAsync(0));
  engine.Frame();
  // An ordinary load would have swapped by now; the background load needs the second frame.
  EXPECT_EQ(engine.ActiveScene().Name(), "Untitled");
  engine.Frame();
  EXPECT_EQ(engine.ActiveScene().Name(), "Home");
}

TEST_F(SceneTest, UnloadHookSeesTheOldSceneAlreadyGone) {
  engine.RegisterScene("Home", [] {});
  Handle<GameObject> old(engine.CreateObject("old"));
  std::string seen;
  bool oldGone = false;
  engine.AddSceneUnloadedHook([&](const std::string& name) {
    seen = name;
    // Reads the handle while the hook runs, which shows that the objects are destroyed before the
    // hook is called. The old scene's name is still passed in.
    oldGone = !old;
  });
  engine.LoadScene(0);
  engine.Frame();
  EXPECT_EQ(seen, "Untitled");
  EXPECT_TRUE(oldGone);
}

TEST_F(SceneTest, FindObjectOfTypeSeesActiveObjectsOfLoadedScenesOnly) {
  GameObject& t = engine.CreateTemplate("t");
  t.AddComponent<Configured>().log = &log;
  // Neither a template's component nor, further down, one on an inactive object may be found.
  EXPECT_EQ(engine.FindObjectOfType<Configured>(), nullptr);
  GameObject& off = engine.CreateObject("off");
  off.SetActive(false);
  off.AddComponent<Configured>();
  EXPECT_EQ(engine.FindObjectOfType<Configured>(), nullptr);
  GameObject& on = engine.CreateObject("on");
  auto& c = on.AddComponent<Configured>();
  c.log = &log;
  EXPECT_EQ(engine.FindObjectOfType<Configured>(), &c);
}

// ---- copying ----

struct Parts : Behaviour {
  Handle<GameObject> child;
  Handle<Parts> self;
  Handle<GameObject> outside;
  std::vector<Handle<GameObject>> probes;
  int value = 0;
  // Copying uses this visit to redirect handles. A handle left out here would go on pointing into
  // the source tree in each copy; plain values such as `value` need no visit.
  void VisitRefs(RefVisitor& v) override {
    v(child);
    v(self);
    v(outside);
    v(probes);
  }
};

class CopyTest : public EngineTest {};

TEST_F(CopyTest, ReferencesIntoTheTreeFollowTheCopyOthersStay) {
  GameObject& world = engine.CreateObject("world");
  GameObject& t = engine.CreateTemplate("bullet");
  t.SetTag("PlayerBullet");
  t.SetLocalScale({2, 2, 1});
  GameObject& blast = engine.CreateObject("blast", &t);
  GameObject& p1 = engine.CreateObject("p1", &t);
  GameObject& p2 = engine.CreateObject("p2", &t);
  p2.SetActive(false);
  auto& parts = t.AddComponent<Parts>();
  parts.child = &blast;
  parts.self = &parts;
  // This target is outside the template's tree, so the copy must keep pointing at the same object.
  parts.outside = &world;
  parts.probes = {&p1, &p2};
  parts.value = 7;

  GameObject& copy = engine.Instantiate(t);
  auto* cp = copy.GetComponent<Parts>();
  ASSERT_NE(cp, nullptr);
  EXPECT_NE(cp, &parts);
  EXPECT_EQ(cp->value, 7);
  // Handles into the tree now lead to the matching object of the copy, including the component's
  // handle to itself and the entries of the vector.
  EXPECT_EQ(cp->child.Get(), copy.FindChild("blast"));
  EXPECT_EQ(cp->self.Get(), cp);
  EXPECT_EQ(cp->outside.Get(), &world);
  ASSERT_EQ(cp->probes.size(), 2u);
  EXPECT_EQ(cp->probes[0].Get(), copy.FindChild("p1"));
  EXPECT_EQ(cp->probes[1].Get(), copy.FindChild("p2"));
  // The active flag is copied for each object, so a child that was off in the source is off in the
  // copy.
  EXPECT_FALSE(copy.FindChild("p2")->ActiveSelf());
  EXPECT_EQ(copy.Tag(), "PlayerBullet");
  EXPECT_EQ(copy.LocalScale(), (Vector3{2, 2, 1}));
  EXPECT_EQ(copy.ChildCount(), 3);
  // The template is untouched.
  EXPECT_EQ(parts.child.Get(), &blast);
}

TEST_F(CopyTest, CopyingALiveObjectCopiesNoTimersOrLifecycleState) {
  struct Counter : TimedBehaviour {
    int* fired = nullptr;
    int starts = 0;
    void Start() override {
      ++starts;
      // The callback captures `this`, so a timer copied along with the fields would call back into
      // the original object.
      Invoke("tick", 0.05f, [this] { ++*fired; });
    }
  };
  int fired = 0;
  GameObject& o = engine.CreateObject("o");
  o.AddComponent<Counter>().fired = &fired;
  // Lets the original run its Start first, so it has a timer pending and starts = 1 when it is
  // copied.
  engine.Frame();
  GameObject& copy = engine.Instantiate(o);
  auto* cc = copy.GetComponent<Counter>();
  EXPECT_EQ(cc->starts, 1) << "fields are copied as they are";
  engine.RunFrames(10);
  EXPECT_EQ(cc->starts, 2) << "but the copy runs its own Start";
  // One tick comes from the original and one from the timer the copy set in its own Start. A
  // copied timer would make it three.
  EXPECT_EQ(fired, 2) << "one timer each, none copied";
}

TEST_F(CopyTest, InstantiateUnderAParentKeepsLocalValues) {
  GameObject& parent = engine.CreateObject("parent");
  parent.SetPosition({1, 1, 0});
  GameObject& t = engine.CreateTemplate("t");
  t.SetLocalPosition({0.5f, 0, 0});
  GameObject& copy = engine.Instantiate(t, &parent);
  EXPECT_EQ(copy.Parent(), &parent);
  // The template's local (0.5, 0) is applied under the parent at (1, 1), giving (1.5, 1).
  EXPECT_EQ(copy.Position(), (Vector3{1.5f, 1, 0}));
  // This overload places the copy in the world, replacing the template's own position and
  // rotation.
  GameObject& placed = engine.Instantiate(t, Vector3{2, 3, 0}, 90);
  EXPECT_EQ(placed.Position(), (Vector3{2, 3, 0}));
  EXPECT_EQ(placed.Rotation(), 90);
}

// ---- transform ----

class TransformTest : public EngineTest {};

TEST_F(TransformTest, WorldFollowsRotatedAndScaledParentsExactlyAtRightAngles) {
  GameObject& tank = engine.CreateObject("tank");
  tank.SetPosition({1, 2, 0});
  tank.SetLocalRotation(90);
  GameObject& probe = engine.CreateObject("probe", &tank);
  probe.SetLocalPosition({0.18f, 0.09f, 0});
  // A quarter turn takes (0.18, 0.09) to (-0.09, 0.18). The comparison has no tolerance, so
  // rounding from a general sine and cosine could fail it.
  EXPECT_EQ(probe.Position(), (Vector3{1 - 0.09f, 2 + 0.18f, 0}));
  EXPECT_EQ(probe.Rotation(), 90);
  tank.SetLocalRotation(-90);
  EXPECT_EQ(probe.Position(), (Vector3{1 + 0.09f, 2 - 0.18f, 0}));
  tank.SetLocalRotation(180);
  tank.SetLocalScale({2, 2, 1});
  // The half turn negates both parts and the scale doubles them: (0.18, 0.09) becomes (-0.36,
  // -0.18).
  EXPECT_EQ(probe.Position(), (Vector3{1 - 0.36f, 2 - 0.18f, 0}));
  EXPECT_EQ(probe.LossyScale(), (Vector3{2, 2, 1}));
  // Setting a world position under a parent has to undo the parent's scale and rotation to find
  // the local one, so the result is checked with a tolerance.
  probe.SetPosition({0, 0, 0});
  EXPECT_NEAR(probe.Position().x, 0, 1e-6);
  EXPECT_NEAR(probe.Position().y, 0, 1e-6);
}

TEST_F(TransformTest, SetParentKeepsWorldOrLocalAsAsked) {
  GameObject& a = engine.CreateObject("a");
  a.SetPosition({1, 0, 0});
  GameObject& b = engine.CreateObject("b");
  b.SetPosition({3, 4, 0});
  // By default the world position is kept, so the local one becomes (3, 4) minus (1, 0), which is
  // (2, 4).
  b.SetParent(&a);
  EXPECT_EQ(b.Position(), (Vector3{3, 4, 0}));
  EXPECT_EQ(b.LocalPosition(), (Vector3{2, 4, 0}));
  // With false the local numbers are kept instead: (2, 4) is now read as a world position and the
  // object jumps.
  b.SetParent(nullptr, false);
  EXPECT_EQ(b.Position(), (Vector3{2, 4, 0}));
  EXPECT_EQ(b.Parent(), nullptr);
  EXPECT_EQ(engine.ActiveScene().RootCount(), 2);
  a.SetParent(&b);
  b.SetParent(&a);  // would make a cycle: refused
  EXPECT_EQ(b.Parent(), nullptr);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "descendant"));
}

TEST_F(TransformTest, ChildrenStayOrderedAndFindChildSkipsDestroyed) {
  GameObject& root = engine.CreateObject("root");
  GameObject& x = engine.CreateObject("x", &root);
  GameObject& y = engine.CreateObject("y", &root);
  GameObject& z = engine.CreateObject("z", &root);
  engine.CreateObject("deep", &y);
  EXPECT_EQ(root.GetChild(1), &y);
  EXPECT_EQ(root.FindChild("y/deep"), y.FirstChild());
  y.SetParent(nullptr);
  std::vector<std::string> names;
  for (GameObject& c : root.Children()) names.push_back(c.Name());
  EXPECT_EQ(names, (Lines{"x", "z"}));
  // Reattaching appends, so y does not get its old place back and the order is x, z, y.
  y.SetParent(&root);
  EXPECT_EQ(root.GetChild(2), &y);
  engine.Destroy(x);
  // A destroyed child is hidden from FindChild at once, but it leaves the child list, and so the
  // count, during the frame.
  EXPECT_EQ(root.FindChild("x"), nullptr);
  engine.Frame();
  EXPECT_EQ(root.ChildCount(), 2);
  EXPECT_EQ(root.FirstChild(), &z);
}

TEST_F(TransformTest, MovingUnderAnInactiveParentSwitchesOff) {
  GameObject& off = engine.CreateObject("off");
  off.SetActive(false);
  GameObject& o = engine.CreateObject("o");
  o.AddComponent<Journal>(&log, "o");
  log.clear();
  o.SetParent(&off);
  EXPECT_FALSE(o.ActiveInHierarchy());
  // The object's own flag was never changed; being under an inactive parent is enough to call
  // OnDisable, and leaving that parent calls OnEnable.
  EXPECT_EQ(log, (Lines{"o.OnDisable"}));
  o.SetParent(nullptr);
  EXPECT_EQ(log, (Lines{"o.OnDisable", "o.OnEnable"}));
}

TEST_F(TransformTest, SendMessageUpwardsReachesEveryAncestor) {
  struct Receiver : Behaviour {
    Lines* log = nullptr;
    void OnMessage(std::string_view name, Component* arg) override {
      log->push_back(Owner().Name() + ":" + std::string(name) + (arg ? "+arg" : ""));
    }
  };
  GameObject& tank = engine.CreateObject("tank");
  GameObject& probe = engine.CreateObject("probe", &tank);
  tank.AddComponent<Receiver>().log = &log;
  auto& r = probe.AddComponent<Receiver>();
  r.log = &log;
  probe.SendMessageUpwards("TriggerEnter", &r);
  // The message goes to the sending object first and then climbs to its parent, with the same
  // argument at both levels.
  EXPECT_EQ(log, (Lines{"probe:TriggerEnter+arg", "tank:TriggerEnter+arg"}));
}

}  // namespace
}  // namespace tb
