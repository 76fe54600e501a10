/*
 * Drives a real engine frame by frame and checks when behaviour hooks run, when destroyed objects
 * go, and what handles and templates report. Journal components append lines such as "a.Awake" to
 * the fixture's log, so a test acts, compares the log and clears it before the next phase. Timing
 * matters throughout: the first frame is too short for a physics step, so tests that expect
 * FixedUpdate run an earlier frame first.
 */
#include <gtest/gtest.h>

#include "engine/frame/engine.h"
#include "tests/engine/engine_fixture.h"

namespace tb {
namespace {

using testing::EngineTest;
using testing::Journal;
using Lines = std::vector<std::string>;

class LifecycleTest : public EngineTest {
 protected:
  // Journals built here share the fixture's log by pointer, which makes the order between
  // different objects visible.
  Journal& AddJournal(GameObject& o, const std::string& name) {
    return o.AddComponent<Journal>(&log, name);
  }
};

TEST_F(LifecycleTest, AwakeAndEnableAreSynchronousStartWaitsForTheNextFrame) {
  GameObject& o = engine.CreateObject("o");
  AddJournal(o, "a");
  EXPECT_EQ(log, (Lines{"a.Awake", "a.OnEnable"}));
  log.clear();
  engine.Frame();
  // No physics step in the first frame (1/60 s < 0.02 s).
  EXPECT_EQ(log, (Lines{"a.Start", "a.Update"}));
  log.clear();
  // Two frames reach 2/60 s, about 0.033 s, so exactly one 0.02 s step is due and it runs before
  // Update.
  engine.Frame();
  EXPECT_EQ(log, (Lines{"a.FixedUpdate", "a.Update"}));
}

TEST_F(LifecycleTest, DisabledBehaviourAwakesButStartsOnlyOnceEnabled) {
  GameObject& o = engine.CreateObject("o");
  // Must come before the Journal is added: on an active object, AddComponent itself runs Awake and
  // OnEnable.
  o.SetActive(false);
  Journal& j = AddJournal(o, "a");
  EXPECT_TRUE(log.empty()) << "inactive object: no Awake yet";
  j.SetEnabled(false);
  o.SetActive(true);
  EXPECT_EQ(log, (Lines{"a.Awake"}));
  engine.RunFrames(3);
  EXPECT_EQ(log, (Lines{"a.Awake"}));
  j.SetEnabled(true);
  EXPECT_EQ(log, (Lines{"a.Awake", "a.OnEnable"}));
  log.clear();
  engine.Frame();
  // Only the front is compared: Start has to precede whatever else this frame logs.
  EXPECT_EQ(log.front(), "a.Start");
}

TEST_F(LifecycleTest, SwitchingOffAndOnRepeatsEnableButNeverAwakeOrStart) {
  GameObject& parent = engine.CreateObject("p");
  GameObject& child = engine.CreateObject("c", &parent);
  AddJournal(parent, "p");
  AddJournal(child, "c");
  // Uses up Start and the stepless first frame, so the last comparison can show both that Start is
  // not repeated and that FixedUpdate runs.
  engine.Frame();
  log.clear();
  parent.SetActive(false);
  EXPECT_FALSE(child.ActiveInHierarchy());
  EXPECT_TRUE(child.ActiveSelf());
  parent.SetActive(true);
  EXPECT_EQ(log, (Lines{"p.OnDisable", "c.OnDisable", "p.OnEnable", "c.OnEnable"}));
  log.clear();
  engine.Frame();
  // Phases run across objects: both FixedUpdate calls come before either Update.
  EXPECT_EQ(log, (Lines{"p.FixedUpdate", "c.FixedUpdate", "p.Update", "c.Update"}));
}

TEST_F(LifecycleTest, StartNeverRunsInsideTheCallThatActivated) {
  GameObject& o = engine.CreateObject("o");
  o.SetActive(false);
  AddJournal(o, "a");
  engine.Frame();
  // Activated during frame work: Start waits for the next frame's start phase.
  struct Activator : Behaviour {
    GameObject* target = nullptr;
    void Update() override {
      if (target && !target->ActiveSelf()) target->SetActive(true);
    }
  };
  GameObject& driver = engine.CreateObject("driver");
  // AddComponent returns before any Update can run, so setting the target afterwards is early
  // enough; until then the null check covers it.
  driver.AddComponent<Activator>().target = &o;
  engine.Frame();  // driver starts, then its Update activates o
  EXPECT_EQ(log, (Lines{"a.Awake", "a.OnEnable"}));
  log.clear();
  engine.Frame();
  // Three frames reach 0.05 s, so a second physics step falls due here, yet o gets no FixedUpdate
  // from it.
  EXPECT_EQ(log, (Lines{"a.Start", "a.Update"})) << "FixedUpdate waits for Start";
}

TEST_F(LifecycleTest, DestroyMarksAtOnceAndRemovesAtTheEndOfTheFrame) {
  GameObject& o = engine.CreateObject("o");
  GameObject& child = engine.CreateObject("child", &o);
  AddJournal(o, "o");
  Journal& cj = AddJournal(child, "c");
  engine.Frame();
  // Handles empty as soon as the object is marked, while the plain references stay readable until
  // the next Frame removes both objects.
  Handle<GameObject> h(o);
  Handle<Journal> hc(cj);
  log.clear();
  engine.Destroy(o);
  EXPECT_FALSE(h);
  EXPECT_FALSE(hc);
  EXPECT_TRUE(o.Marked());
  EXPECT_TRUE(child.Marked());
  EXPECT_TRUE(log.empty()) << "OnDisable/OnDestroy wait for the end of the frame";
  engine.Frame();
  EXPECT_EQ(log, (Lines{"o.OnDisable", "o.OnDestroy", "c.OnDisable", "c.OnDestroy"}))
      << "no Update after the mark";
  EXPECT_EQ(engine.ActiveScene().RootCount(), 0);
}

TEST_F(LifecycleTest, HandlesNeverAliasANewerObjectInAReusedSlot) {
  GameObject& a = engine.CreateObject("a");
  Handle<GameObject> old(a);
  engine.Destroy(a);
  engine.Frame();
  GameObject& b = engine.CreateObject("b");  // reuses the freed slot
  // The low 32 bits of both ids agree because the slot is the same. The old handle still reads
  // empty, so the slot alone does not make a handle live.
  EXPECT_EQ(static_cast<uint32_t>(b.Id()), static_cast<uint32_t>(old.Id()));
  EXPECT_FALSE(old);
  EXPECT_EQ(Handle<GameObject>(b).Get(), &b);
}

TEST_F(LifecycleTest, HandlesOfAnEarlierEngineReadEmpty) {
  Handle<GameObject> old;
  {
    Engine inner;
    old = &inner.CreateObject("x");
    EXPECT_TRUE(old);
  }
  // Gives the surviving engine a new object that the old handle could be mistaken for.
  engine.CreateObject("y");
  EXPECT_FALSE(old);
}

TEST_F(LifecycleTest, TemplatesAreDormantAndLendTheirFlagToCopies) {
  GameObject& t = engine.CreateTemplate("t");
  AddJournal(t, "t");
  engine.RunFrames(3);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(t.ActiveSelf());
  EXPECT_FALSE(t.ActiveInHierarchy());
  EXPECT_TRUE(t.IsTemplate());

  GameObject& live = engine.Instantiate(t);
  EXPECT_TRUE(live.ActiveInHierarchy());
  EXPECT_FALSE(live.IsTemplate());
  // The copy logs under "t" into the same list, so the Journal's name and log pointer were carried
  // over from the template.
  EXPECT_EQ(log, (Lines{"t.Awake", "t.OnEnable"}));
  t.SetActive(false);
  log.clear();
  GameObject& dormant = engine.Instantiate(t);
  EXPECT_FALSE(dormant.ActiveSelf());
  EXPECT_TRUE(log.empty());
}

TEST_F(LifecycleTest, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
  struct Thrower : Behaviour {
    int updates = 0;
    void Start() override { throw std::runtime_error("bad map"); }
    void Update() override { ++updates; }
  };
  GameObject& o = engine.CreateObject("o");
  auto& t = o.AddComponent<Thrower>();
  engine.RunFrames(2);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "bad map"));
  // Start throws in frame 1, yet Update runs in that same frame; had the throw skipped it, the
  // count would be 1.
  EXPECT_EQ(t.updates, 2);
}

TEST_F(LifecycleTest, AddComponentDuringAwakeAndDestroyDuringEnable) {
  struct Spawner : Behaviour {
    Lines* log = nullptr;
    void Awake() override { Owner().AddComponent<Journal>(log, "added"); }
  };
  struct SelfDestroyer : Behaviour {
    void OnEnable() override { Destroy(Owner()); }
  };
  GameObject& o = engine.CreateObject("o");
  // Keeps Awake from running inside AddComponent, before the log pointer is set on the next line.
  o.SetActive(false);
  o.AddComponent<Spawner>().log = &log;
  o.SetActive(true);
  EXPECT_EQ(log, (Lines{"added.Awake", "added.OnEnable"}));
  GameObject& d = engine.CreateObject("d");
  AddJournal(d, "d");
  // OnEnable runs inside this call and destroys the owner, which is only marked, so the call can
  // still return normally.
  d.AddComponent<SelfDestroyer>();
  engine.Frame();
  EXPECT_EQ(log.back(), "d.OnDestroy");
}

}  // namespace
}  // namespace tb
