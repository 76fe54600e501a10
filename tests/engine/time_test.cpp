/*
 * Pins the engine's timing frame by frame: named timers, coroutine sequences, tweens, the order of
 * work within a frame, and how queued input reaches frames and physics steps. The tests drive the
 * fixture's engine by hand with Frame and RunFrames, so a frame is 1/60 s of unscaled time and
 * results can be stated as exact frame numbers. Small behaviours note what ran in counters, frame
 * lists or the fixture's log. Work scheduled before the first frame counts from time 0, work
 * scheduled inside frame 1 from 1/60 s, which moves its due frame by one. Physics steps are 0.02 s
 * apart, so at normal time scale five fall in six frames.
 */
#include <gtest/gtest.h>

#include "engine/frame/engine.h"
#include "engine/input/input_state.h"
#include "engine/input/screen.h"
#include "engine/net/http_client.h"
#include "engine/net/net_service.h"
#include "engine/physics/scene/box_collider.h"
#include "engine/physics/scene/rigidbody.h"
#include "engine/storage/preference_store.h"
#include "engine/time/scene/sequence_scheduler.h"
#include "engine/time/scene/timed_behaviour.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_image.h"
#include "tests/engine/engine_fixture.h"

namespace tb {
namespace {

using testing::EngineTest;
using testing::Journal;
using Lines = std::vector<std::string>;

// Runs `fn` in its Update of the first frame after start, once.
struct OnceInUpdate : TimedBehaviour {
  std::function<void(OnceInUpdate&)> fn;
  void Update() override {
    // The exchange empties fn before the call, so a callback that assigns a new fn keeps it for
    // the next Update, and an empty fn is simply skipped.
    if (auto f = std::exchange(fn, nullptr)) f(*this);
  }
};

class TimerTest : public EngineTest {
 protected:
  std::vector<int64_t> frames;
  void Mark() { frames.push_back(Time::FrameCount()); }
  // Without an argument the driver gets an object of its own. Set fn on the result before running
  // a frame; the callback then schedules at 1/60 s, not at time 0.
  OnceInUpdate& Driver(GameObject* on = nullptr) {
    GameObject& o = on ? *on : engine.CreateObject("driver");
    return o.AddComponent<OnceInUpdate>();
  }
};

TEST_F(TimerTest, OnceFiresInTheFirstFrameThatReachesItsDueTime) {
  Driver().fn = [this](TimedBehaviour& b) { b.Invoke("t", 0.1f, [this] { Mark(); }); };
  engine.RunFrames(10);
  // Scheduled in frame 1 at 1/60 s, due at 7/60 s.
  EXPECT_EQ(frames, (std::vector<int64_t>{7}));
}

TEST_F(TimerTest, RepeatingKeepsItsRhythmWithoutDrift) {
  Driver().fn = [this](TimedBehaviour& b) {
    b.InvokeRepeating("r", 0.02f, 0.02f, [this] { Mark(); });
  };
  engine.RunFrames(61);  // one second after scheduling
  // In frames, call k is due at 1 + 1.2k. The 50th is due at exactly frame 61, the last one run,
  // so any drift to a later time would lose it.
  EXPECT_EQ(frames.size(), 50u);
  EXPECT_EQ(frames[0], 3);  // due 1/60 + 0.02 s
  // Call 5 is due at 1 + 6 = 7 exactly and call 6 at 8.2, so frame 8 has none and frame 9 takes
  // it.
  EXPECT_EQ(frames[4], 7);
  EXPECT_EQ(frames[5], 9) << "a frame with no due call; never two calls in one frame";
}

TEST_F(TimerTest, CancelFromInsideTheRepeatingCallbackStopsIt) {
  int calls = 0;
  Driver().fn = [&](TimedBehaviour& b) {
    b.InvokeRepeating("blink", 0.5f, 0.5f, [&calls, &b] {
      if (++calls == 3) b.CancelInvoke("blink");
      // Checked inside the callback: a repeating timer still counts as scheduled while it runs,
      // and stops counting as soon as it cancels itself.
      EXPECT_EQ(b.IsInvoking("blink"), calls < 3);
    });
  };
  // Five seconds leave room for nine calls, so a count of 3 shows that the cancel held.
  engine.RunFrames(300);
  EXPECT_EQ(calls, 3);
}

TEST_F(TimerTest, SchedulingAgainKeepsTheEarlierScheduleAndCancelTakesAll) {
  int a = 0, b = 0;
  Driver().fn = [&](TimedBehaviour& x) {
    x.Invoke("a", 0.1f, [&] { ++a; });
    x.Invoke("a", 0.2f, [&] { ++a; });
    x.Invoke("b", 0.1f, [&] { ++b; });
    x.Invoke("b", 0.2f, [&] { ++b; });
    // Cancelling by name removes both "b" schedules but leaves the two under "a". The 30 frames
    // then cover both delays.
    x.CancelInvoke("b");
    EXPECT_TRUE(x.IsInvoking("a"));
    EXPECT_FALSE(x.IsInvoking("b"));
  };
  engine.RunFrames(30);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 0);
}

TEST_F(TimerTest, TimersRunWhileSwitchedOffStopWhenDestroyedAndAtTimeScaleZero) {
  int offCalls = 0, deadCalls = 0, frozenCalls = 0;
  GameObject& off = engine.CreateObject("off");
  GameObject& dead = engine.CreateObject("dead");
  GameObject& frozen = engine.CreateObject("frozen");
  auto& bOff = off.AddComponent<OnceInUpdate>();
  auto& bDead = dead.AddComponent<OnceInUpdate>();
  auto& bFrozen = frozen.AddComponent<OnceInUpdate>();
  // Scheduled before any frame, at time 0, so these two are due in frame 6, well within the ten
  // frames run below.
  bOff.Invoke("revive", 0.1f, [&] { ++offCalls; });
  bDead.Invoke("x", 0.1f, [&] { ++deadCalls; });
  off.SetActive(false);
  engine.Destroy(dead);
  engine.RunFrames(10);
  EXPECT_EQ(offCalls, 1);
  EXPECT_EQ(deadCalls, 0);

  Time::SetTimeScale(0);
  // Scaled time stands at 10/60 s here, which makes the timer due at 16/60 s. The 100 frozen
  // frames add nothing to it, so it fires in the sixth frame after the scale returns to 1.
  bFrozen.Invoke("f", 0.1f, [&] { ++frozenCalls; });
  engine.RunFrames(100);
  EXPECT_EQ(frozenCalls, 0);
  Time::SetTimeScale(1);
  engine.RunFrames(6);
  EXPECT_EQ(frozenCalls, 1);
}

// ---- sequences ----

class SequenceTest : public EngineTest {};

// Holds the sequences the tests start. Set log before starting one that writes to it; frameFreed
// may stay null when nobody checks the release.
struct Runner : TimedBehaviour {
  Lines* log = nullptr;
  bool* frameFreed = nullptr;
  struct Guard {
    bool* flag;
    // Lives inside the coroutine's frame, so it runs when that frame is destroyed, whether the
    // body finished or the sequence was dropped at a wait.
    ~Guard() {
      if (flag) *flag = true;
    }
  };

  // A bullet's hit: recycles its own object and still reports in the same run.
  Sequence Hit() {
    Guard guard{frameFreed};
    log->push_back("hit");
    co_await WaitPhysicsStep();
    log->push_back("after step " + std::to_string(Time::FrameCount()));
    // Switching the owner off does not cut the body short: it runs on to the next co_await, and
    // that wait is the one that never resumes.
    Owner().SetActive(false);
    log->push_back("still running");
    co_await WaitSeconds(0.01f);
    log->push_back("never");
  }
  Sequence Waits() {
    co_await WaitSeconds(0.1f);
    log->push_back("seconds " + std::to_string(Time::FrameCount()));
    int polls = 0;
    // polls is a local of the coroutine and so outlives each suspension, which makes the reference
    // capture valid. The wait ends on the third poll.
    co_await WaitUntil([&polls] { return ++polls == 3; });
    log->push_back("until " + std::to_string(Time::FrameCount()));
    co_await WaitEndOfFrame();
    log->push_back("eof " + std::to_string(Time::FrameCount()));
  }
  // The loop has no exit, so the guard can only fire when the engine destroys the suspended
  // coroutine.
  Sequence Forever() {
    Guard guard{frameFreed};
    while (true) co_await WaitSeconds(0.02f);
  }
  Sequence Throws() {
    // Waiting first makes the exception surface while the engine resumes the sequence during a
    // frame, not inside the StartSequence call.
    co_await WaitEndOfFrame();
    throw std::runtime_error("broken sequence");
  }
};

TEST_F(SequenceTest, SwitchingOffStopsResumingButTheRunInProgressGoesOn) {
  GameObject& o = engine.CreateObject("bullet");
  auto& r = o.AddComponent<Runner>();
  bool freed = false;
  r.log = &log;
  r.frameFreed = &freed;
  r.StartSequence(r.Hit());
  EXPECT_EQ(log, (Lines{"hit"})) << "runs at once up to the first wait";
  engine.RunFrames(20);
  // The first physics step is due at 0.02 s, which is 1.2 frames, so frame 1 has none and the wait
  // ends in frame 2.
  EXPECT_EQ(log, (Lines{"hit", "after step 2", "still running"}));
  EXPECT_TRUE(freed);
  o.SetActive(true);
  engine.RunFrames(5);
  EXPECT_EQ(log.size(), 3u) << "switching back on does not revive it";
}

TEST_F(SequenceTest, WaitKindsResumeWhereTheFrameOrderSays) {
  GameObject& o = engine.CreateObject("o");
  auto& r = o.AddComponent<Runner>();
  r.log = &log;
  engine.Frame();  // frame 1: started at time 1/60
  r.StartSequence(r.Waits());
  engine.RunFrames(12);
  // Due at 1/60 + 0.1 s: frame 7. The condition is polled in frames 7 (no: entered in the
  // same phase), 8, 9, 10.
  EXPECT_EQ(log, (Lines{"seconds 7", "until 10", "eof 10"}));
}

TEST_F(SequenceTest, DisablingOnlyTheBehaviourLeavesItsSequencesRunning) {
  GameObject& o = engine.CreateObject("o");
  auto& r = o.AddComponent<Runner>();
  r.log = &log;
  engine.Frame();
  r.StartSequence(r.Waits());
  // Same frame numbers as in the test above: only switching off the object stops sequences, not
  // disabling the behaviour that started them.
  r.SetEnabled(false);
  engine.RunFrames(12);
  EXPECT_EQ(log, (Lines{"seconds 7", "until 10", "eof 10"}));
}

TEST_F(SequenceTest, DestroyedOwnerFreesTheFrameAndExceptionsEndTheSequence) {
  GameObject& o = engine.CreateObject("o");
  auto& r = o.AddComponent<Runner>();
  bool freed = false;
  r.log = &log;
  r.frameFreed = &freed;
  r.StartSequence(r.Forever());
  r.StartSequence(r.Throws());
  engine.RunFrames(3);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "broken sequence"));
  // The throwing sequence has been removed and its error logged; the one left is Forever, which
  // the exception did not disturb.
  EXPECT_EQ(engine.GetSequences().Size(), 1u);
  engine.Destroy(o);
  engine.Frame();
  EXPECT_TRUE(freed);
  EXPECT_EQ(engine.GetSequences().Size(), 0u);
}

TEST_F(SequenceTest, AnInactiveOwnerCannotStartOne) {
  GameObject& o = engine.CreateObject("o");
  auto& r = o.AddComponent<Runner>();
  r.log = &log;
  o.SetActive(false);
  // The start is refused with a logged error and nothing is kept, so no sequence is left waiting
  // for the object to become active.
  r.StartSequence(r.Waits());
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "not active"));
  EXPECT_EQ(engine.GetSequences().Size(), 0u);
}

TEST_F(SequenceTest, TimeScaleZeroHoldsSecondWaitsAndPhysicsWaits) {
  GameObject& o = engine.CreateObject("o");
  auto& r = o.AddComponent<Runner>();
  r.log = &log;
  Time::SetTimeScale(0);
  r.StartSequence(r.Hit());
  r.StartSequence(r.Waits());
  engine.RunFrames(50);
  // Starting still runs each body up to its first wait, hence the one line. With scaled time at
  // rest no physics step comes and the 0.1 s wait never falls due.
  EXPECT_EQ(log, (Lines{"hit"}));
}

// ---- tweens ----

class TweenTest : public EngineTest {};

TEST_F(TweenTest, ATenthOfASecondStartedInFrameWorkCompletesFiveFramesLater) {
  GameObject& tank = engine.CreateObject("tank");
  int64_t completed = -1;
  auto& d = tank.AddComponent<OnceInUpdate>();
  d.fn = [&](TimedBehaviour& b) {
    DoMove(b.Owner(), {0.12f, 0, 0}, 0.1f).OnComplete([&] { completed = Time::FrameCount(); });
  };
  engine.Frame();  // frame 1: created and advanced one frame
  // The tween advances in the same frame that creates it, after Update: 0.1 s is six frames, so
  // one frame covers 0.12 / 6 = 0.02.
  EXPECT_NEAR(tank.Position().x, 0.02f, 1e-6);
  engine.RunFrames(4);
  EXPECT_EQ(completed, -1);
  engine.Frame();
  EXPECT_EQ(completed, 6) << "frame N to N + 5";
  // Compared exactly, as completion must land on the end value itself and not on a sum of rounded
  // steps.
  EXPECT_EQ(tank.Position().x, 0.12f);
}

TEST_F(TweenTest, AHeldStickStepsOneTileEverySixFrames) {
  struct Stepper : Behaviour {
    bool moving = false;
    std::vector<int64_t> steps;
    void Update() override {
      if (moving) return;
      moving = true;
      steps.push_back(Time::FrameCount());
      // Completion comes after Update in frame 6, so the next step starts in frame 7. SetRelative
      // makes 0.12 an offset from where the tank stands, giving 0.36 after three steps.
      DoMove(Owner(), {0.12f, 0, 0}, 0.1f).SetRelative().OnComplete([this] { moving = false; });
    }
  };
  GameObject& tank = engine.CreateObject("tank");
  auto& s = tank.AddComponent<Stepper>();
  engine.RunFrames(18);
  EXPECT_EQ(s.steps, (std::vector<int64_t>{1, 7, 13}));
  EXPECT_NEAR(tank.Position().x, 0.36f, 1e-6);
}

TEST_F(TweenTest, KillSkipsCompletionPauseHoldsPlayResumes) {
  GameObject& o = engine.CreateObject("o");
  int done = 0;
  DoLocalMove(o, {1, 0, 0}, 0.1f).OnComplete([&] { ++done; });
  DoScale(o, {2, 2, 1}, 0.1f).OnComplete([&] { ++done; });
  engine.Frame();
  // Pausing and killing by object act on all its running tweens and return how many they touched,
  // here the move and the scale.
  EXPECT_EQ(PauseTweens(o), 2);
  engine.RunFrames(20);
  EXPECT_EQ(done, 0);
  float x = o.LocalPosition().x;
  PlayTweens(o);
  engine.Frame();
  EXPECT_GT(o.LocalPosition().x, x);
  EXPECT_EQ(KillTweens(o), 2);
  engine.RunFrames(20);
  EXPECT_EQ(done, 0);
  EXPECT_LT(o.LocalPosition().x, 1);
  Tween t = DoLocalMove(o, {5, 0, 0}, 1).OnComplete([&] { ++done; });
  // Kill with true completes first: the value jumps to the end and OnComplete runs at once,
  // without a frame. The KillTweens call above skipped both.
  t.Kill(true);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(o.LocalPosition().x, 5);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, UnscaledRunsAtTimeScaleZeroScaledWaits) {
  GameObject& popup = engine.CreateObject("popup");
  GameObject& tank = engine.CreateObject("tank");
  Time::SetTimeScale(0);
  DoScale(popup, {2, 2, 2}, 0.1f).SetUnscaled();
  DoMove(tank, {1, 0, 0}, 0.1f);
  engine.RunFrames(6);
  EXPECT_EQ(popup.LocalScale(), (Vector3{2, 2, 2}));
  EXPECT_EQ(tank.Position().x, 0);
}

TEST_F(TweenTest, OutBackOvershootsAndYoyoLoopsComeBack) {
  GameObject& o = engine.CreateObject("o");
  float peak = 0;
  DoFloat(
      o, [] { return 0.0f; }, [&](float v) { peak = std::max(peak, v); }, 1, 0.5f)
      .SetEase(Ease::OutBack);
  // Two yoyo loops of six frames each: out to 1 by frame 6 and back to 0 by frame 12.
  DoLocalMove(o, {1, 0, 0}, 0.1f).SetLoops(2, LoopType::Yoyo);
  engine.RunFrames(6);
  EXPECT_EQ(o.LocalPosition().x, 1);
  engine.RunFrames(6);
  EXPECT_EQ(o.LocalPosition().x, 0);
  engine.RunFrames(30);
  // The end value is 1, so a peak above 1.05 can only come from the ease passing its target.
  EXPECT_GT(peak, 1.05f);
}

TEST_F(TweenTest, ColourThroughGetterAndSetterAndDestroyedTargetsDieQuietly) {
  GameObject& o = engine.CreateObject("o");
  Color c{1, 1, 1, 1};
  int done = 0;
  // The tween writes a local colour but belongs to the object, so destroying the object ends it.
  // Three of six frames take alpha from 1 to 0.5, where it must stay without OnComplete running.
  DoColor(
      o, [&] { return c; }, [&](Color v) { c = v; }, Color{1, 1, 1, 0}, 0.1f)
      .OnComplete([&] { ++done; });
  engine.RunFrames(3);
  EXPECT_NEAR(c.a, 0.5f, 1e-6);
  engine.Destroy(o);
  engine.RunFrames(6);
  EXPECT_NEAR(c.a, 0.5f, 1e-6);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(engine.GetTweens().ActiveCount(), 0u);
}

// ---- frame order ----

class FrameOrderTest : public EngineTest {};

// Silent until armed, which the test does from inside frame 1.
struct PhaseProbe : Behaviour {
  Lines* log = nullptr;
  bool armed = false;
  void FixedUpdate() override {
    if (armed) log->push_back("FixedUpdate");
  }
  void Update() override {
    if (armed) log->push_back("Update");
  }
};

// A screen-wide UI element that notes the presses it takes.
struct PressArea : Behaviour, PointerDownHandler {
  Lines* log = nullptr;
  void OnPointerDown(const PointerEventData&) override { log->push_back("ui"); }
};

TEST_F(FrameOrderTest, OneFrameWorksInTheDocumentedOrder) {
  // The run's store and network, lent to the engine as the app lends them.
  PreferenceStore prefs;
  NetService net({true, {}, {}});
  HttpClient client({}, &net);
  engine.SetPreferences(&prefs);
  engine.SetNetwork(&net);
  Screen::SetSize(1280, 720);
  RectLayout full;
  // Anchors from 0,0 to 1,1 stretch the area over the whole canvas, so the press queued at the
  // screen centre lands on it.
  full.anchorMin = {0, 0};
  full.anchorMax = {1, 1};
  RectTransform& area = CreateUiObject("area", CreateCanvas("Canvas", 0, 0.5f).Owner(), full);
  area.Owner().AddComponent<UiImage>();
  area.Owner().AddComponent<PressArea>().log = &log;

  GameObject& o = engine.CreateObject("o");
  auto& probe = o.AddComponent<PhaseProbe>();
  probe.log = &log;
  GameObject& victim = engine.CreateObject("victim");
  struct Noisy : Behaviour {
    Lines* log;
    PreferenceStore* prefs;
    void OnDestroy() override {
      log->push_back("destroyed");
      // Writes to the store during destruction, so that the end-of-frame hook can tell whether
      // saving came after destruction.
      prefs->SetInt("written while destroyed", 1);
    }
    void Start() override { log->push_back("Start"); }
  };
  struct Seq : TimedBehaviour {
    Lines* log;
    GameObject* victim;
    Sequence Physics() {
      co_await WaitPhysicsStep();
      log->push_back("physics wait");
    }
    Sequence Seconds() {
      co_await WaitSeconds(1 / 60.0f);
      log->push_back("seconds wait");
      // The victim outlives this call: its OnDestroy runs later in the same frame, after the
      // end-of-frame waits.
      Destroy(*victim);
      co_await WaitEndOfFrame();
      log->push_back("end-of-frame wait");
    }
  };
  auto& seq = o.AddComponent<Seq>();
  seq.log = &log;
  seq.victim = &victim;
  struct Toucher : Behaviour {
    Lines* log;
    void OnTriggerEnter(BoxCollider&) override { log->push_back("contact"); }
  };
  auto& driver = o.AddComponent<OnceInUpdate>();
  // Frame 1 prepares one event for each phase of frame 2. The timer and the seconds wait start at
  // 1/60 s and fall due at 2/60 s, the two-frame tween has its second advance then, and the
  // overlapping boxes meet in the first physics step.
  driver.fn = [&](TimedBehaviour& b) {
    auto& noisy = victim.AddComponent<Noisy>();  // Start in frame 2
    noisy.log = &log;
    noisy.prefs = &prefs;
    GameObject& wall = engine.CreateObject("wall");
    wall.AddComponent<BoxCollider>();
    GameObject& touch = engine.CreateObject("touch");
    touch.AddComponent<BoxCollider>().SetTrigger(true);
    touch.AddComponent<Rigidbody>();
    touch.AddComponent<Toucher>().log = &log;
    b.Invoke("timer", 1 / 60.0f, [&] { log.push_back("timer"); });
    seq.StartSequence(seq.Physics());
    seq.StartSequence(seq.Seconds());
    DoMove(o, {1, 0, 0}, 2 / 60.0f).OnComplete([&] { log.push_back("tween"); });
    engine.GetInput().QueuePointer({0, PointerPhase::Down, {640, 360}});
    // Refused at once; the refusal is handed over by the next poll.
    client.GetText("ftp://x/", [&](const HttpTextResult&) { log.push_back("net"); });
    engine.AddHook(Engine::Hook::Input, [&] { log.push_back("input"); });
    engine.AddHook(Engine::Hook::EndOfFrame, [&] {
      // The expected list holds the plain text, so the write made in OnDestroy must already be
      // saved when this hook runs.
      log.push_back(prefs.HasPendingWrites() ? "end-of-frame hook, store unsaved"
                                             : "end-of-frame hook");
    });
    engine.AddHook(Engine::Hook::Draw, [&] { log.push_back("draw"); });
    probe.armed = true;
  };
  engine.Frame();
  // Drops what frame 1 logged while setting up; only frame 2 is compared.
  log.clear();
  engine.Frame();
  EXPECT_EQ(log, (Lines{"ui", "net", "input", "FixedUpdate", "contact", "physics wait", "Start",
                        "Update", "timer", "seconds wait", "tween", "end-of-frame wait",
                        "destroyed", "end-of-frame hook", "draw"}));
  // The store and the network are locals of this test while the engine belongs to the fixture, so
  // it must let go of both before they are destroyed.
  engine.SetNetwork(nullptr);
  engine.SetPreferences(nullptr);
}

TEST_F(FrameOrderTest, FramesAreExactSixtiethsAndStepsComeFiveInSix) {
  int steps = 0;
  struct Counter : Behaviour {
    int* steps;
    void FixedUpdate() override {
      ++*steps;
      EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.02f);
    }
    void Update() override { EXPECT_FLOAT_EQ(Time::DeltaTime(), Time::TimeScale() / 60.0f); }
  };
  engine.CreateObject("c").AddComponent<Counter>().steps = &steps;
  engine.RunFrames(600);
  // 600 frames are 10 s, or 500 steps of 0.02 s. The 60000 ticks come to 100 a frame, whole
  // numbers that leave no rounding to build up.
  EXPECT_EQ(steps, 500);
  EXPECT_EQ(engine.GetClock().UnscaledTicks(), 60000);
  EXPECT_FLOAT_EQ(Time::GameTime(), 10.0f);
  Time::SetTimeScale(0.5f);
  engine.RunFrames(600);
  // Half speed gives 5 s of game time, so 250 more steps. Each step still lasts 0.02 s; only their
  // number drops, while unscaled time goes on to 20 s.
  EXPECT_EQ(steps, 750);
  EXPECT_FLOAT_EQ(Time::GameTime(), 15.0f);
  EXPECT_FLOAT_EQ(Time::UnscaledTime(), 20.0f);
}

TEST_F(FrameOrderTest, HooksRemovedDuringARunLeaveTheOthersTheirCall) {
  // Each case removes hooks from inside the first one; the survivors must still be called in
  // the same frame, and a removed hook is never called again.
  struct Case {
    const char* name;
    bool removeSelf;
    bool removeThird;
    Lines frame1, frame2;
  };
  const Case cases[] = {
      {"self", true, false, {"a", "b", "c"}, {"b", "c"}},
      {"a later one", false, true, {"a", "b"}, {"a", "b"}},
      {"self and a later one", true, true, {"a", "b"}, {"b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lines calls;
    // Declared before the hooks because the first one reads both ids when it runs, by which time
    // AddHook has returned them.
    int idA = 0, idC = 0;
    idA = engine.AddHook(Engine::Hook::EndOfFrame, [&] {
      calls.push_back("a");
      if (c.removeSelf) engine.RemoveHook(idA);
      if (c.removeThird) engine.RemoveHook(idC);
    });
    int idB = engine.AddHook(Engine::Hook::EndOfFrame, [&] { calls.push_back("b"); });
    idC = engine.AddHook(Engine::Hook::EndOfFrame, [&] { calls.push_back("c"); });
    engine.Frame();
    EXPECT_EQ(calls, c.frame1);
    calls.clear();
    engine.Frame();
    EXPECT_EQ(calls, c.frame2);
    // Leaves no hook for the next case. Some of these ids were already removed inside the frame,
    // so RemoveHook is called again for them.
    for (int id : {idA, idB, idC}) engine.RemoveHook(id);
  }
}

// ---- input ----

class InputTest : public EngineTest {};

TEST_F(InputTest, APressIsSeenByExactlyOnePhysicsStep) {
  struct Watcher : Behaviour {
    std::vector<int64_t> stepPresses, framePresses;
    void FixedUpdate() override {
      if (Input::GetKeyDownInStep(Key::Space)) stepPresses.push_back(Time::FrameCount());
    }
    void Update() override {
      if (Input::GetKeyDown(Key::Space)) framePresses.push_back(Time::FrameCount());
    }
  };
  auto& w = engine.CreateObject("w").AddComponent<Watcher>();
  engine.Frame();  // frame 1 has no step; start the watcher
  // Frame 7 has no physics step either (steps fall in frames 2-6, 8-12, ...).
  engine.RunFrames(5);
  InputState& in = engine.GetInput();
  in.QueueKey(Key::Space, true);
  // With no step in frame 7, Update sees the press at once, while the press for steps is held
  // until frame 8.
  engine.Frame();  // frame 7
  EXPECT_TRUE(in.Key(Key::Space));
  // The key is already down, so this is not a new press and neither list gains an entry in frames
  // 8 to 10.
  in.QueueKey(Key::Space, true);  // an OS repeat
  engine.RunFrames(3);
  // Release and press arrive together in one frame and still count as a fresh press, seen in frame
  // 11 by both Update and the step.
  in.QueueKey(Key::Space, false);
  in.QueueKey(Key::Space, true);
  engine.Frame();  // frame 11
  EXPECT_EQ(w.framePresses, (std::vector<int64_t>{7, 11}));
  EXPECT_EQ(w.stepPresses, (std::vector<int64_t>{8, 11}));
}

TEST_F(InputTest, PointersAndTheReplaySourceTakeThePathOfLiveInput) {
  InputState& in = engine.GetInput();
  std::vector<std::pair<int64_t, int>> recorded;
  in.SetRecorder([&](int64_t frame, const InputEvent& e) {
    recorded.emplace_back(frame, e.kind == InputEvent::Kind::Pointer ? e.pointer.id : -1);
  });
  // The frame number given here starts at 0: 2 is the third Frame call and 3 the fourth. That is
  // why both pointers are still down after three frames.
  in.SetSource([](int64_t frame, InputState& s) {
    if (frame == 2) s.QueuePointer({1, PointerPhase::Down, {10, 20}});
    if (frame == 3) s.QueuePointer({1, PointerPhase::Up, {10, 20}});
  });
  in.QueuePointer({0, PointerPhase::Down, {5, 5}});
  engine.Frame();
  EXPECT_EQ(in.TouchCount(), 1);
  engine.RunFrames(2);
  EXPECT_EQ(in.TouchCount(), 2);
  // Holds the current frame's events only: the second pointer's press. The first is still down but
  // sent nothing new.
  EXPECT_EQ(in.PointerEvents().size(), 1u);
  EXPECT_EQ(in.Pointers()[1].position, (Vector2{10, 20}));
  engine.Frame();
  EXPECT_EQ(in.TouchCount(), 1);
  // The recorder sees directly queued events and those from the source alike, numbered from 0, so
  // the press queued before the first Frame call is recorded under 0.
  EXPECT_EQ(recorded, (std::vector<std::pair<int64_t, int>>{{0, 0}, {2, 1}, {3, 1}}));
}

}  // namespace
}  // namespace tb
