/*
 * Checks the floating score label: its text, place, drawing order and lifetime. Each label is
 * spawned from the controller's template through the object pool and then given its position and
 * points. The tests count frames at 60 a second and stop the time scale to show that the lifetime
 * runs on game time.
 */
#include <gtest/gtest.h>

#include "engine/render/scene/text_mesh.h"
#include "engine/time/time.h"
#include "game/board/object_pool.h"
#include "game/combat/score_view.h"
#include "tests/support/battle_ui_fixture.h"

namespace tb {
namespace {

class ScoreViewTest : public testing::BattleUiTest {
 protected:
  ScoreViewTest() { Build(); }

  ScoreView& Spawn(Vector2 at, int points) {
    GameObject* copy = ObjectPool::Spawn(controller->ScoreTemplate.Get());
    ScoreView* label = copy->GetComponent<ScoreView>();
    label->SetInfor(at, points);
    return *label;
  }
};

TEST_F(ScoreViewTest, ShowsItsPointsInFrontAndHidesAfterASecondOfGameTime) {
  ScoreView& label = Spawn({1.2f, -0.6f}, 300);
  GameObject& object = label.Owner();
  auto* text = object.GetComponent<TextMesh>();
  EXPECT_EQ(text->Text(), "300");
  EXPECT_EQ(object.Position(), (Vector3{1.2f, -0.6f, 0}));
  engine.Frame();
  EXPECT_EQ(text->SortingOrder(), 3);
  // 1 + 58 frames leave the label one frame short of its second; the 60th frame hides it.
  engine.RunFrames(58);
  EXPECT_TRUE(object.ActiveSelf());
  engine.Frame();
  EXPECT_FALSE(object.ActiveSelf());
}

TEST_F(ScoreViewTest, WaitsOutAPauseAndIsNeverHandedOutAgain) {
  Time::SetTimeScale(0);
  ScoreView& first = Spawn({0, 0}, 100);
  // Two seconds of real time, twice the lifetime, must not age the label.
  engine.RunFrames(120);
  EXPECT_TRUE(first.Owner().ActiveSelf());
  Time::SetTimeScale(1);
  engine.RunFrames(60);
  EXPECT_FALSE(first.Owner().ActiveSelf());

  ScoreView& second = Spawn({0, 0}, 500);
  // The first label is hidden but not returned to the pool, so the second spawn has to make a new
  // object.
  EXPECT_NE(&second, &first);
  EXPECT_EQ(ObjectPool::CountPooled(controller->ScoreTemplate.Get()), 0);
  EXPECT_EQ(second.Owner().GetComponent<TextMesh>()->Text(), "500");
}

}  // namespace
}  // namespace tb
