/*
 * Checks how a stick's deflection becomes tank movement. StickAngle turns y and x into degrees,
 * and ChooseSteer turns the degrees into a primary direction plus a slide to try when the primary
 * is blocked. The fixture tests push deflections through JoytickMove and AxisMove and read back
 * the directions the tank was asked for. The last test fires the joystick's events and looks at
 * the pad's highlights and the press kept on the tank.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/combat/steering.h"
#include "game/controls/axis_control.h"
#include "game/controls/dpad_control.h"
#include "game/controls/joytick_control.h"
#include "tests/support/battle_ui_fixture.h"

namespace tb {
namespace {

using D = MoveDirection;

// The stick exactly on a diagonal, as the joystick normalises it.
Vector2 Diagonal(float sx, float sy) {
  return Normalized({sx, sy});
}

TEST(SteeringAngle, DiagonalsLandExactlyOnTheBoundariesInSinglePrecision) {
  // Exact equality matters here: at 45.0f the table still picks Right, while 45.01f already picks
  // Up, so an error of a hundredth of a degree would turn the tank.
  EXPECT_EQ(StickAngle(Diagonal(1, 1).y, Diagonal(1, 1).x), 45.0f);
  EXPECT_EQ(StickAngle(Diagonal(-1, -1).y, Diagonal(-1, -1).x), -135.0f);
  EXPECT_EQ(StickAngle(Diagonal(-1, 1).y, Diagonal(-1, 1).x), 135.0f);
  EXPECT_EQ(StickAngle(Diagonal(1, -1).y, Diagonal(1, -1).x), -45.0f);
  // Why it matters: worked in double, 45 degrees comes out above 45, in the Up row.
  double wide = std::atan2(double(Diagonal(1, 1).y), double(Diagonal(1, 1).x)) * 57.29578;
  EXPECT_GT(wide, 45.0);
}

TEST(SteeringTable, RowsAndSlideWindows) {
  // slide is the second direction, tried when primary is blocked, and Stand there means no slide.
  // At 20 degrees the answer is Right then Up, at 10 it is Right alone.
  struct Case {
    float angle;
    D primary;
    D slide;         // on-screen joystick
    D packageSlide;  // a package stick
  };
  const std::vector<Case> cases = {
      {0, D::Right, D::Stand, D::Stand},
      {10, D::Right, D::Stand, D::Stand},
      {20, D::Right, D::Up, D::Up},
      {30, D::Right, D::Up, D::Up},
      {45, D::Right, D::Up, D::Up},  // first row wins
      {45.01f, D::Up, D::Right, D::Right},
      {70, D::Up, D::Right, D::Right},
      {90, D::Up, D::Stand, D::Stand},
      {110, D::Up, D::Left, D::Left},
      {135, D::Up, D::Left, D::Left},
      {150, D::Left, D::Up, D::Up},
      {160, D::Left, D::Up, D::Up},
      {170, D::Left, D::Stand, D::Stand},
      {180, D::Left, D::Stand, D::Stand},
      {-180, D::Left, D::Stand, D::Stand},
      {-170, D::Left, D::Stand, D::Stand},
      {-150, D::Left, D::Down, D::Down},
      {-135, D::Left, D::Down, D::Down},  // the Left row holds its end
      {-120, D::Down, D::Left, D::Left},
      {-90, D::Down, D::Stand, D::Stand},
      {-60, D::Down, D::Right, D::Right},
      {-45, D::Right, D::Down, D::Down},
      {-35, D::Right, D::Down, D::Down},
      {-25, D::Right, D::Down, D::Stand},  // the package's window stops at -30
      {-20, D::Right, D::Down, D::Stand},
      {-15, D::Right, D::Stand, D::Stand},
  };
  for (const Case& c : cases) {
    SteerChoice joytick = ChooseSteer(c.angle, StickKind::Joytick);
    SteerChoice package = ChooseSteer(c.angle, StickKind::Package);
    EXPECT_EQ(joytick.primary, c.primary) << c.angle;
    EXPECT_EQ(joytick.slide, c.slide) << c.angle;
    EXPECT_EQ(package.primary, c.primary) << c.angle;
    EXPECT_EQ(package.slide, c.packageSlide) << c.angle;
  }
  // NaN compares false with any bound, so it belongs to no row and has to come out as Stand.
  EXPECT_EQ(ChooseSteer(std::nanf(""), StickKind::Joytick).primary, D::Stand);
}

class SteeringTest : public testing::BattleUiTest {
 protected:
  SteeringTest() { Build(); }

  JoytickControl& Stick() { return *controller->ButtonJoytickObj->GetComponent<JoytickControl>(); }

  // Turns degrees into a deflection of length one, so 30 becomes about (0.87, 0.5), well past the
  // dead zone. Cosine and sine may round, so the boundary angles go through Diagonal instead.
  std::vector<D> SteerAt(float degrees, std::vector<D> blocked) {
    float radians = degrees / 57.29578f;
    return SteerBy({std::cos(radians), std::sin(radians)}, std::move(blocked));
  }
  // Runs one steering step and returns the directions asked for, refused ones included. Clearing
  // moves first keeps an earlier call out of the result; blocked stays set on the tank afterwards.
  std::vector<D> SteerBy(Vector2 delta, std::vector<D> blocked) {
    tank->moves.clear();
    tank->blocked = std::move(blocked);
    Stick().Delta = delta;
    tank->JoytickMove(Stick().Delta);
    return tank->moves;
  }
};

TEST_F(SteeringTest, BlockedTankSlidesOnlyInsideAWindow) {
  using V = std::vector<D>;
  EXPECT_EQ(SteerBy(Diagonal(1, 1), {}), V{D::Right});
  EXPECT_EQ(tank->angle, 45.0f);
  EXPECT_EQ(SteerBy(Diagonal(1, 1), {D::Right}), (V{D::Right, D::Up}));
  EXPECT_EQ(SteerBy(Diagonal(-1, -1), {D::Left}), (V{D::Left, D::Down}));
  EXPECT_EQ(SteerBy(Diagonal(-1, 1), {D::Up}), (V{D::Up, D::Left}));
  EXPECT_EQ(SteerAt(30, {D::Right}), (V{D::Right, D::Up}));
  EXPECT_EQ(SteerAt(10, {D::Right}), V{D::Right});
  EXPECT_EQ(SteerAt(-150, {D::Left}), (V{D::Left, D::Down}));
  EXPECT_EQ(SteerAt(-170, {D::Left}), V{D::Left});
  // A blocked slide is asked for once, and nothing more happens.
  EXPECT_EQ(SteerAt(30, {D::Right, D::Up}), (V{D::Right, D::Up}));
}

// The length test does not guard the angle: 0.09 is under the 0.1 limit yet still leaves 90
// degrees on the tank, and a zero deflection sets the angle to 0. A length of 0.1 itself already
// steers.
TEST_F(SteeringTest, ShortDeltaStoresTheAngleButSteersNothing) {
  EXPECT_TRUE(SteerBy({0, 0.09f}, {}).empty());
  EXPECT_EQ(tank->angle, 90.0f);
  EXPECT_TRUE(SteerBy({0, 0}, {}).empty());
  EXPECT_EQ(tank->angle, 0.0f);
  EXPECT_EQ(SteerBy({0, 0.1f}, {}), std::vector<D>{D::Up});
}

TEST_F(SteeringTest, PackageFormsSetTheJoytickDirectionAndHaveNoDeadZone) {
  GameObject& pads = engine.CreateObject("Pads");
  AxisDpad& dpad = pads.AddComponent<AxisDpad>();
  AxisJoystick& stick = pads.AddComponent<AxisJoystick>();

  // Starting from Left makes the change visible: axes of (0, 0) give angle 0, which lies in the
  // Right row, and with no dead zone the tank moves Right.
  tank->JoytickDirection = D::Left;
  dpad.SetAxes(0, 0);
  tank->AxisMove(dpad.VerticalAxis(), dpad.HorizontalAxis());
  EXPECT_EQ(tank->moves, std::vector<D>{D::Right});
  EXPECT_EQ(tank->JoytickDirection, D::Right);

  // -25 degrees: the on-screen joystick would slide Down, a package stick does not.
  float r = -25 / 57.29578f;
  // AxisMove is called without SteerBy, so moves has to be emptied by hand; blocked keeps Right
  // for the -35 degree step as well.
  tank->moves.clear();
  tank->blocked = {D::Right};
  stick.SetAxes(std::cos(r), std::sin(r));
  tank->AxisMove(stick.VerticalAxis(), stick.HorizontalAxis());
  EXPECT_EQ(tank->moves, std::vector<D>{D::Right});
  r = -35 / 57.29578f;
  tank->moves.clear();
  stick.SetAxes(std::cos(r), std::sin(r));
  tank->AxisMove(stick.VerticalAxis(), stick.HorizontalAxis());
  EXPECT_EQ(tank->moves, (std::vector<D>{D::Right, D::Down}));
  EXPECT_EQ(tank->JoytickDirection, D::Right);
}

TEST_F(SteeringTest, DpadShowsOneHighlightAndRecordsThePress) {
  DPadControl* dpad = DPadControl::Instance.Get();
  ASSERT_NE(dpad, nullptr);
  ASSERT_EQ(dpad->Directs.size(), 4u);
  // Collects the indices of the lit highlights, so comparing with a one-element list also proves
  // that the other three are off.
  auto shown = [&] {
    std::vector<int> on;
    for (int d = 0; d < 4; ++d) {
      if (dpad->Directs[d]->ActiveSelf()) on.push_back(d);
    }
    return on;
  };
  auto drag = [&](Vector2 delta) {
    Stick().Delta = delta;
    Stick().OnMove.Invoke();
  };
  EXPECT_TRUE(shown().empty());
  drag({-1, 0});
  EXPECT_EQ(shown(), std::vector<int>{2});
  EXPECT_TRUE(tank->isDown);
  EXPECT_EQ(tank->tempDirect, D::Left);
  drag({0, 1});
  EXPECT_EQ(shown(), std::vector<int>{0});
  // A deflection short of 0.1 leaves the highlight and the press as they were.
  drag({0.05f, 0});
  EXPECT_EQ(shown(), std::vector<int>{0});
  Stick().OnEndMove.Invoke();
  EXPECT_TRUE(shown().empty());
  EXPECT_FALSE(tank->isDown);
  // Lifting ends the press but keeps the last direction, Up from the drag to (0, 1).
  EXPECT_EQ(tank->tempDirect, D::Up);
  // Lifting again, or a direction with no highlight, changes nothing shown.
  Stick().OnEndMove.Invoke();
  dpad->Set(7);
  EXPECT_TRUE(shown().empty());
}

}  // namespace
}  // namespace tb
