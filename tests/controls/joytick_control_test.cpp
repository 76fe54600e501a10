#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/rect_transform.h"
#include "game/controls/fire_control.h"
#include "game/controls/joytick_control.h"
#include "tests/support/battle_ui_fixture.h"

namespace tb {
namespace {

using D = MoveDirection;
using Mode = JoytickMode;

// The stick of the battle screen, driven by pointer events and keys through the engine.
class JoytickTest : public testing::BattleUiTest {
 protected:
  // Builds a fresh screen in the given mode. The listeners are attached after Build, so events
  // raised during it are not counted. The counters themselves are not reset here: a test that
  // builds more than once calls ResetCounts in between. `home` is the resting place of the base
  // and is read anew for each screen.
  void BuildIn(Mode mode) {
    Clear();
    prefs().SetJoytick(static_cast<int>(mode));
    Build();
    stick = controller->ButtonJoytickObj->GetComponent<JoytickControl>();
    fire = controller->ButtonFireObj->GetComponent<FireControl>();
    stick->OnStartMove.AddListener([this] { ++starts; });
    stick->OnMove.AddListener([this] { ++moves; });
    stick->OnEndMove.AddListener([this] { ++ends; });
    fire->OnFire.AddListener([this] { ++fires; });
    fire->OnHold.AddListener([this] { ++holds; });
    home = Base();
  }
  Vector2 Base() const { return stick->Joytick->AnchoredPosition(); }
  Vector2 Knob() const { return stick->Thumb->AnchoredPosition(); }
  // Also empties the tank's list of directions, so later checks see only the frames that follow.
  void ResetCounts() {
    starts = moves = ends = fires = holds = 0;
    tank->moves.clear();
  }

  JoytickControl* stick = nullptr;
  FireControl* fire = nullptr;
  Vector2 home;
  int starts = 0, moves = 0, ends = 0, fires = 0, holds = 0;
};

TEST_F(JoytickTest, StartsFromTheStoredModeAndItsOwnPictures) {
  BuildIn(Mode::Static);
  EXPECT_EQ(stick->JoytickMode, Mode::Static);
  EXPECT_EQ(stick->MyCanvas.Get(), canvas);
  // Half the difference between the base's and the knob's widths.
  EXPECT_FLOAT_EQ(stick->Radius, (stick->Joytick->Size().x - stick->Thumb->Size().x) * 0.5f);
  EXPECT_GT(stick->Radius, 0);
  EXPECT_EQ(stick->DefaultPosition(), home);
}

TEST_F(JoytickTest, AFingerLandingAsTheControlAppearsFindsItReady) {
  prefs().SetJoytick(static_cast<int>(Mode::Dynamic1));
  Build(false);
  stick = controller->ButtonJoytickObj->GetComponent<JoytickControl>();
  // The control is switched on by the test itself, so that the touch can be queued before its
  // first frame. Mode and Radius must be ready by then: a Radius of 0 would leave no room between
  // base and knob.
  controller->ButtonJoytickObj->SetActive(true);
  Vector2 finger = stick->Joytick->AnchoredPosition() + Vector2{120, 0};
  Touch(0, PointerPhase::Down, finger);
  engine.Frame();  // the touch arrives before the control's Start
  EXPECT_EQ(stick->JoytickMode, Mode::Dynamic1);
  EXPECT_GT(stick->Radius, 0);
  EXPECT_EQ(stick->Delta, (Vector2{1, 0}));
  EXPECT_NEAR((stick->Thumb->AnchoredPosition() - stick->Joytick->AnchoredPosition()).Length(),
              stick->Radius, 0.01f);
}

TEST_F(JoytickTest, AbsentOrBrokenModeReadsAsDynamic2) {
  Build();
  EXPECT_EQ(controller->ButtonJoytickObj->GetComponent<JoytickControl>()->JoytickMode,
            Mode::Dynamic2);
  Clear();
  storage.Prefs().SetInt(PrefKeys::Joytick.name, 7);
  Build();
  EXPECT_EQ(controller->ButtonJoytickObj->GetComponent<JoytickControl>()->JoytickMode,
            Mode::Dynamic2);
}

// Static and Dynamic1 measure the landing against the resting base, so a finger 80 to the right
// gives a full (1, 0) at once. In Dynamic2 and Dynamic3 the landing point becomes the centre, and
// the finger has to move before the tank does.
TEST_F(JoytickTest, FirstDeltaOfATouchByMode) {
  struct Case {
    Mode mode;
    bool zeroDelta;
  };
  for (Case c : {Case{Mode::Static, false}, Case{Mode::Dynamic1, false}, Case{Mode::Dynamic2, true},
                 Case{Mode::Dynamic3, true}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    BuildIn(c.mode);
    Touch(0, PointerPhase::Down, home + Vector2{80, 0});
    engine.Frame();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(moves, 1);
    if (c.zeroDelta) {
      // Knob and base jumped to the finger together: the tank does not move.
      EXPECT_EQ(stick->Delta, Vector2{});
      EXPECT_EQ(Base(), (home + Vector2{80, 0}));
      EXPECT_TRUE(tank->moves.empty());
    } else {
      EXPECT_EQ(stick->Delta, (Vector2{1, 0}));
      EXPECT_EQ(tank->moves, std::vector<D>{D::Right});
    }
    // The finger is lifted and the counts cleared before the next screen, so that `starts` and
    // `moves` can be expected to be 1 again.
    Touch(0, PointerPhase::Up, home + Vector2{80, 0});
    engine.Frame();
    ResetCounts();
  }
}

// The stick is one picture: the d-pad cross rides on the ring wherever a moving mode takes
// it, and the ring stays inside its touch area, which ends at the board.
TEST_F(JoytickTest, TheCrossGoesWithTheRingWhichKeepsOffTheBoard) {
  for (Mode mode : {Mode::Dynamic1, Mode::Dynamic2, Mode::Dynamic3}) {
    SCOPED_TRACE(static_cast<int>(mode));
    BuildIn(mode);
    const UiRect area = controller->ButtonJoytickObj->GetComponent<RectTransform>()->CanvasRect();
    // A thumb landing at the touch area's right edge, then sliding up along it.
    const Vector2 edge{area.Max().x - 2, home.y + 60};
    Touch(0, PointerPhase::Down, edge);
    engine.Frame();
    for (int i = 1; i <= 10; ++i) {
      Touch(0, PointerPhase::Move, edge + Vector2{0, 8.0f * static_cast<float>(i)});
      engine.Frame();
    }
    const UiRect ring = stick->Joytick->CanvasRect();
    EXPECT_NE(Base(), home) << "the ring moved";
    EXPECT_LE(ring.Max().x, area.Max().x - JoytickControl::kBoardGap + 0.01f);
    const GameObject* cross = controller->ImgJoystick.Get();
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ(cross->GetComponent<RectTransform>()->CanvasRect(), ring);
    Touch(0, PointerPhase::Up, edge);
    engine.Frame();
  }
}

TEST_F(JoytickTest, AFingerThatMovesOnceAndHoldsStillSteersInEveryMode) {
  for (Mode mode : {Mode::Static, Mode::Dynamic1, Mode::Dynamic2, Mode::Dynamic3}) {
    SCOPED_TRACE(static_cast<int>(mode));
    BuildIn(mode);
    Vector2 at = home + Vector2{10, 10};
    Touch(0, PointerPhase::Down, at);
    engine.Frame();
    Touch(0, PointerPhase::Move, at + Vector2{0, 70});
    engine.Frame();
    ResetCounts();
    // No more pointer events: the finger rests where it went.
    engine.RunFrames(60);
    EXPECT_EQ(moves, 60);
    EXPECT_EQ(tank->moves, std::vector<D>(60, D::Up));
    // The threshold leaves room for the sideways offset of the landing. With the base still at
    // home the finger is at (10, 80), whose length is about 80.6, so y comes to about 0.992.
    EXPECT_GT(stick->Delta.y, 0.99f);
    Touch(0, PointerPhase::Up, at + Vector2{0, 70});
    engine.Frame();
    ResetCounts();
    engine.RunFrames(5);
    EXPECT_TRUE(tank->moves.empty()) << "a lifted finger steers nothing";
  }
}

TEST_F(JoytickTest, Dynamic2KeepsItsBaseWhereTheFingerLanded) {
  BuildIn(Mode::Dynamic2);
  Vector2 at = home + Vector2{40, 40};
  Touch(0, PointerPhase::Down, at);
  engine.Frame();
  Touch(0, PointerPhase::Move, at + Vector2{0, 40});
  engine.RunFrames(10);
  EXPECT_EQ(stick->Delta, (Vector2{0, 1}));
  EXPECT_EQ(Base(), at);
}

// A thumb that lands at the very edge of the screen: the ring that jumps to it stays
// whole on the screen, and the landing itself steers nowhere.
TEST_F(JoytickTest, TheRingThatFollowsAThumbStaysOnTheScreen) {
  for (Mode mode : {Mode::Dynamic1, Mode::Dynamic2, Mode::Dynamic3}) {
    SCOPED_TRACE(static_cast<int>(mode));
    BuildIn(mode);
    const Vector2 half = stick->Joytick->Size() * 0.5f;
    const Vector2 edge{3, 3};
    Touch(0, PointerPhase::Down, edge);
    engine.RunFrames(3);
    // The centre of the ring must stay at least half its size from the left and bottom edges.
    // Placed right under the thumb at (3, 3) it would hang over both.
    EXPECT_GE(Base().x, half.x);
    EXPECT_GE(Base().y, half.y);
    if (mode != Mode::Dynamic1) {
      EXPECT_TRUE(tank->moves.empty()) << "the landing is the centre";
    }
    Touch(0, PointerPhase::Move, edge + Vector2{30, 0});
    engine.Frame();
    Touch(0, PointerPhase::Move, edge + Vector2{60, 0});
    engine.RunFrames(10);
    EXPECT_GE(Base().x, half.x);
    // Where the ring stays put and only gives way to a pull, a thumb left of its centre
    // still steers left.
    if (mode != Mode::Dynamic1) {
      // Steering is measured from where the thumb landed, not from the ring that was pushed
      // inwards, so 60 to the right steers right even if the thumb is still left of the ring's
      // centre.
      EXPECT_GT(stick->Delta.x, 0.9f) << "a thumb moving right steers right";
    }
    Touch(0, PointerPhase::Up, edge + Vector2{60, 0});
    engine.Frame();
  }
}

TEST_F(JoytickTest, KnobStaysWithinTheRadiusAndTheBaseFollowsInDynamicModes) {
  BuildIn(Mode::Static);
  // The finger goes past the rim: the base stays, the knob stops at Radius, and Delta keeps length
  // 1.
  Touch(0, PointerPhase::Down, home + Vector2{0, 150});
  engine.RunFrames(30);
  EXPECT_EQ(Base(), home);
  EXPECT_NEAR((Knob() - home).Length(), stick->Radius, 0.01f);
  EXPECT_EQ(stick->Delta, (Vector2{0, 1}));
  Touch(0, PointerPhase::Up, home + Vector2{0, 150});
  engine.Frame();
  EXPECT_EQ(Knob(), Base());

  ResetCounts();
  BuildIn(Mode::Dynamic1);
  Vector2 finger = home + Vector2{120, 0};
  Touch(0, PointerPhase::Down, finger);
  engine.Frame();
  // The knob jumped to the finger and pulled the base to within Radius of it.
  EXPECT_EQ(Knob(), finger);
  EXPECT_NEAR((Knob() - Base()).Length(), stick->Radius, 0.01f);
  // Twenty steps of 5 carry the finger 100 upwards, so the base has to follow for the knob to stay
  // within Radius.
  for (int i = 1; i <= 20; ++i) {
    Touch(0, PointerPhase::Move, finger + Vector2{0, 5.0f * i});
    engine.Frame();
  }
  EXPECT_LE((Knob() - Base()).Length(), stick->Radius + 0.01f);
  EXPECT_GT(Base().y, home.y);  // dragged along
  // Lifted, the base glides home and the knob sits on it.
  Touch(0, PointerPhase::Up, finger);
  engine.RunFrames(30);
  EXPECT_NEAR(Base().x, home.x, 0.01f);
  EXPECT_NEAR(Base().y, home.y, 0.01f);
  EXPECT_EQ(Knob(), Base());
}

// Only the height is limited, and the drag goes on: 460 and later 470 both read as 400, while x
// follows the finger from 100 to 120.
TEST_F(JoytickTest, FingerAboveHeight400CountsAs400) {
  BuildIn(Mode::Dynamic2);
  Touch(0, PointerPhase::Down, {100, 460});
  engine.Frame();
  EXPECT_TRUE(stick->IsDragging());
  EXPECT_EQ(stick->TempPosition(), (Vector2{100, 400}));
  EXPECT_EQ(Base(), (Vector2{100, 400}));
  Touch(0, PointerPhase::Move, {120, 470});
  engine.Frame();
  EXPECT_EQ(stick->TempPosition(), (Vector2{120, 400}));
}

// A finger takes over from held keys, and the keys take over again when it lifts. Both arrows stay
// down during the touch, yet the three frames give only Right. Once Up is released, Left, which
// was held all along, steers.
TEST_F(JoytickTest, ArrowKeysDriveItOnlyWithoutAFinger) {
  BuildIn(Mode::Dynamic1);
  Key(Key::Up, true);
  Key(Key::Left, true);
  engine.Frame();
  // Up comes first of the arrows; the knob stands on the rim.
  EXPECT_EQ(tank->moves, std::vector<D>{D::Up});
  EXPECT_EQ(stick->Delta, (Vector2{0, 1}));
  EXPECT_EQ(ends, 0);

  ResetCounts();
  Touch(0, PointerPhase::Down, home + Vector2{100, 0});
  engine.RunFrames(3);
  EXPECT_EQ(tank->moves, (std::vector<D>{D::Right, D::Right, D::Right}));
  Touch(0, PointerPhase::Up, home + Vector2{100, 0});
  engine.Frame();
  EXPECT_EQ(ends, 1);  // the lift only
  Key(Key::Up, false);
  engine.Frame();
  EXPECT_EQ(tank->moves.back(), D::Left);
}

// OnEndMove is raised on each idle frame, not once per lift, so a listener must cope with repeats.
// A resting touch raises OnMove on each frame instead, even at the centre where Delta is zero.
TEST_F(JoytickTest, IdleRaisesEndMoveEveryFrame) {
  BuildIn(Mode::Dynamic2);
  ResetCounts();
  engine.RunFrames(5);
  EXPECT_EQ(ends, 5);
  EXPECT_EQ(moves, 0);
  Touch(0, PointerPhase::Down, home);
  engine.RunFrames(5);
  EXPECT_EQ(ends, 5);
  EXPECT_EQ(moves, 5);
}

// Pointer 0 steers and pointer 1 fires, and neither disturbs the other. After 1 + 4 frames there
// are 5 holds and 5 moves; once the fire finger lifts, two more frames add moves only, which makes
// 7.
TEST_F(JoytickTest, OneFingerSteersWhileAnotherHoldsFire) {
  BuildIn(Mode::Static);
  Vector2 fireAt = CentreOf(*controller->ButtonFireObj);
  Touch(0, PointerPhase::Down, home + Vector2{100, 0});
  Touch(1, PointerPhase::Down, fireAt);
  engine.Frame();
  EXPECT_EQ(fires, 1);
  EXPECT_EQ(holds, 1);
  EXPECT_EQ(tank->moves, std::vector<D>{D::Right});
  engine.RunFrames(4);
  EXPECT_EQ(fires, 1);
  EXPECT_EQ(holds, 5);
  EXPECT_EQ(tank->moves.size(), 5u);

  Touch(1, PointerPhase::Up, fireAt);
  engine.RunFrames(2);
  EXPECT_EQ(holds, 5);
  EXPECT_EQ(tank->moves.size(), 7u);
  // The fire finger never counted as a joystick touch.
  EXPECT_EQ(stick->TempPosition(), (home + Vector2{100, 0}));
}

TEST_F(JoytickTest, NothingSteersOrFiresUnderAPopup) {
  BuildIn(Mode::Static);
  popup->ShowPause();
  ResetCounts();
  Key(Key::Right, true);
  Touch(0, PointerPhase::Down, home + Vector2{0, 80});
  Touch(1, PointerPhase::Down, CentreOf(*controller->ButtonFireObj));
  engine.RunFrames(3);
  EXPECT_TRUE(tank->moves.empty());
  // The counters only grow, so a sum of 0 means that each is 0. That includes OnEndMove, which an
  // idle stick would otherwise raise on each frame.
  EXPECT_EQ(moves + starts + ends, 0);
  EXPECT_EQ(fires + holds, 0);
  EXPECT_FALSE(stick->IsDragging());
  EXPECT_FALSE(fire->IsHeld());

  Touch(0, PointerPhase::Up, home + Vector2{0, 80});
  Touch(1, PointerPhase::Up, CentreOf(*controller->ButtonFireObj));
  engine.Frame();
  // Both fingers are up before the popup closes, so the Right key, held since before the touches,
  // is the one input left. A single frame then gives a single move.
  popup->HidePoupup();
  engine.Frame();
  EXPECT_EQ(tank->moves, std::vector<D>{D::Right});
}

}  // namespace
}  // namespace tb
