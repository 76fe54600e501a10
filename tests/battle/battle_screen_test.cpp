#include <gtest/gtest.h>

#include "engine/frame/engine.h"
#include "engine/input/input_state.h"
#include "engine/input/screen.h"
#include "engine/physics/scene/rigidbody.h"
#include "engine/time/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/ads/sponsor_ads.h"
#include "game/battle/game_popup.h"
#include "game/battle/manager_controller.h"
#include "game/board/object_pool.h"
#include "game/combat/bullet.h"
#include "game/combat/enemy_manager.h"
#include "game/combat/player.h"
#include "game/controls/joytick_control.h"
#include "scenes/scene_list.h"
#include "tests/battle/battle_fixture.h"
#include "tests/support/sponsor_ads_fixture.h"

namespace tb {
namespace {

using testing::ShownAd;
using testing::UseSponsorAds;

// The battle screen as the game builds it, played through pointer events and keys: the
// stick, the fire button, the pause button and the pause panel.
class BattleScreenTest : public testing::BattleTest {
 protected:
  // A fatal failure in SetUp keeps gtest from running the test body, so the tests may use c and
  // tank without checking them for null.
  void SetUp() override {
    BattleTest::SetUp();
    c = OpenBattleScene(1280, 720);
    ASSERT_NE(c, nullptr);
    tank = c->Player1.Get();
    ASSERT_NE(tank, nullptr);
  }

  void ToBattle() {
    for (int i = 0; i < 400 && c->GameState != ManagerController::kRunning; ++i) Frames(1);
    ASSERT_EQ(c->GameState, ManagerController::kRunning);
  }
  // Canvas points, origin lower-left, on the 1280 x 720 reference screen.
  void Touch(int id, PointerPhase phase, Vector2 p) {
    engine.GetInput().QueuePointer({id, phase, {p.x, 720 - p.y}});
  }
  void Tap(Vector2 p) {
    Touch(0, PointerPhase::Down, p);
    Frames(1);
    Touch(0, PointerPhase::Up, p);
    Frames(1);
  }
  static Vector2 CentreOf(const GameObject& o) {
    return o.GetComponent<RectTransform>()->CanvasRect().Center();
  }
  GameObject& CanvasChild(const char* name) {
    GameObject* o = c->GamePopup->Owner().Parent()->FindChild(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  float TankY() const { return tank->Owner().Position().y; }
  // The tank's last life goes where the revival may be offered; the popup layer it opens.
  GamePopup& LoseTheLastLife() {
    tank->DisableProtect();
    tank->Life = 1;
    c->StartSequence(tank->KillPlayer());
    Frames(3);
    GamePopup& popup = *c->GamePopup;
    EXPECT_EQ(popup.CurrentPopup.Get(), popup.VideoAdsPopup.Get());
    return popup;
  }
  void Press(Key key) {
    engine.GetInput().QueueKey(key, true);
    Frames(1);
    engine.GetInput().QueueKey(key, false);
    Frames(1);
  }
  // Whether the front-most UI object under a canvas point is `object` or one of its parts.
  static bool OnTop(const GameObject& object, Vector2 p) {
    const std::vector<GameObject*> hits = UiSystem::Current().RaycastAll({p.x, 720 - p.y});
    for (const GameObject* o = hits.empty() ? nullptr : hits.front(); o; o = o->Parent()) {
      if (o == &object) return true;
    }
    return false;
  }
  // An enemy's bullet, as an enemy tank fires one.
  void EnemyShot(Vector3 from, MoveDirection d) {
    GameObject* o = ObjectPool::Spawn(c->BulletTemplate.Get(), from);
    ASSERT_NE(o, nullptr);
    o->GetComponent<Rigidbody>()->SetVelocity(DirectionVector(d).XY() * 3);
    o->GetComponent<Bullet>()->Direct = d;
    o->GetComponent<Bullet>()->SetTag("EnemyBullet");
  }

  // Both pointers belong to the scene opened in SetUp. After a restart the new controller is
  // reached through ManagerController::Instance instead.
  ManagerController* c = nullptr;
  Player* tank = nullptr;
};

TEST_F(BattleScreenTest, StickAndFireButtonDriveTheTankOnceTheBattleBegins) {
  EXPECT_FALSE(c->ButtonJoytickObj->ActiveSelf());
  EXPECT_FALSE(c->ButtonFireObj->ActiveSelf());
  EXPECT_FALSE(c->GamePopup->IsShowing());
  ToBattle();
  ASSERT_TRUE(c->ButtonJoytickObj->ActiveSelf());
  ASSERT_TRUE(c->ButtonFireObj->ActiveSelf());

  // Dynamic2, the default: the base lands under the finger, dragging up steers up.
  auto* stick = c->ButtonJoytickObj->GetComponent<JoytickControl>();
  Vector2 finger = stick->Joytick->AnchoredPosition();
  const float startY = TankY();
  Touch(0, PointerPhase::Down, finger);
  Frames(1);
  // The drag climbs 20, 40 and then 60 units above the first touch, one frame per step, so the
  // stick sees a movement and not a single jump.
  for (int i = 1; i <= 3; ++i) {
    Touch(0, PointerPhase::Move, finger + Vector2{0, 20.0f * i});
    Frames(1);
  }
  // The finger rests at 60 units for these frames; holding the stick still has to keep the tank
  // driving.
  Frames(30);
  EXPECT_EQ(tank->CurrentDirection, MoveDirection::Up);
  EXPECT_GT(TankY(), startY + 0.2f);

  // A second finger on the fire button shoots while the first still steers.
  ASSERT_EQ(tank->NumBullet, 1);
  Vector2 fire = CentreOf(*c->ButtonFireObj);
  // Pointer 1 goes down while pointer 0 is still held, and the shot shows as NumBullet falling
  // from 1 to 0.
  Touch(1, PointerPhase::Down, fire);
  Frames(1);
  EXPECT_EQ(tank->NumBullet, 0);
  Touch(1, PointerPhase::Up, fire);
  Touch(0, PointerPhase::Up, finger + Vector2{0, 60});
  Frames(1);
}

TEST_F(BattleScreenTest, UnderThePausePanelNothingSteersAndThePauseButtonWaits) {
  ToBattle();
  GameObject& pause = CanvasChild("ButtonPause");
  Tap(CentreOf(pause));
  ASSERT_TRUE(c->GamePopup->IsShowing());
  EXPECT_EQ(c->GamePopup->CurrentPopup.Get(), c->GamePopup->PausePopup.Get());
  EXPECT_EQ(Time::TimeScale(), 0);

  // Position is compared exactly, without a tolerance, because nothing may move at all while the
  // time scale is 0.
  const float y = TankY();
  const MoveDirection facing = tank->CurrentDirection;
  // The key is never released in this test. The last check relies on it still being held after the
  // panel closes.
  engine.GetInput().QueueKey(Key::Left, true);
  Frames(20);
  EXPECT_EQ(TankY(), y);
  EXPECT_EQ(tank->CurrentDirection, facing) << "not even turned under the panel";
  Tap(CentreOf(pause));  // waits while the panel is up
  EXPECT_EQ(c->GamePopup->CurrentPopup.Get(), c->GamePopup->PausePopup.Get());

  Tap(CentreOf(*c->GamePopup->PausePopup->FindChild("ButtonResume")));
  EXPECT_FALSE(c->GamePopup->IsShowing());
  EXPECT_EQ(Time::TimeScale(), 1);
  Frames(2);
  EXPECT_EQ(tank->CurrentDirection, MoveDirection::Left) << "the held key drives the stick";
}

TEST_F(BattleScreenTest, ThePauseButtonWaitsForTheBattleSoItsPanelIsNeverUnderTheTitleCard) {
  GameObject& pause = CanvasChild("ButtonPause");
  const Vector2 at = CentreOf(pause);
  // The opening curtain uncovers the button a moment before the battle begins.
  while (c->GameState == ManagerController::kWaiting && !OnTop(pause, at)) Frames(1);
  ASSERT_EQ(c->GameState, ManagerController::kWaiting);
  Tap(at);
  EXPECT_FALSE(c->GamePopup->IsShowing());
  EXPECT_EQ(Time::TimeScale(), 1);
  ToBattle();

  Tap(at);
  GamePopup& popup = *c->GamePopup;
  ASSERT_EQ(popup.CurrentPopup.Get(), popup.PausePopup.Get());
  Frames(13);  // the pop-in
  for (const char* name : {"ButtonResume", "ButtonRestart", "ButtonSelectBattle"}) {
    const GameObject& button = *popup.PausePopup->FindChild(name);
    EXPECT_TRUE(OnTop(button, CentreOf(button))) << name;
  }
  const ObjectId battle = ManagerController::Instance.Id();
  Tap(CentreOf(*popup.PausePopup->FindChild("ButtonRestart")));
  Frames(1);
  EXPECT_NE(ManagerController::Instance.Id(), battle) << "restarted";
}

TEST_F(BattleScreenTest, OnceTheCastleHasFallenEnemyBulletsCostTheTankNothing) {
  ToBattle();
  UseSponsorAds();  // a revival video would be on offer
  EnemyManager::Instance->SetEnabled(false);
  tank->DisableProtect();
  tank->Life = 1;
  GameObject* castle = c->GameMap->FindChild("Castle");
  ASSERT_NE(castle, nullptr);
  EnemyShot(castle->Position() + Vector3{0, 0.6f, 0}, MoveDirection::Down);
  for (int i = 0; i < 60 && c->GameState == ManagerController::kRunning; ++i) Frames(1);
  ASSERT_EQ(c->GameState, ManagerController::kLost);

  // Bullets already on their way to the tank, one after the other.
  const Vector3 above = tank->Owner().Position() + Vector3{0, 0.6f, 0};
  EnemyShot(above, MoveDirection::Down);
  Frames(10);
  EnemyShot(above, MoveDirection::Down);
  Frames(40);
  EXPECT_EQ(tank->Life, 1);
  EXPECT_FALSE(c->GamePopup->IsShowing()) << "no revival offer";
  EXPECT_EQ(Time::TimeScale(), 1);
  Seconds(3);
  ASSERT_NE(ShownAd<SponsorCard>(engine), nullptr);
  ShownAd<SponsorCard>(engine)->Close();
  Frames(1);
  GamePopup& popup = *c->GamePopup;
  EXPECT_EQ(popup.CurrentPopup.Get(), popup.GameoverPopup.Get());
  EnemyShot(above, MoveDirection::Down);
  Seconds(2);
  EXPECT_EQ(popup.CurrentPopup.Get(), popup.GameoverPopup.Get()) << "the panel stays";
  EXPECT_EQ(tank->Life, 1);
  EXPECT_EQ(c->GameState, ManagerController::kLost);
}

TEST_F(BattleScreenTest, EscapeAndAGamepadsStartOpenThePausePanelAndCloseItAgain) {
  ToBattle();
  for (Key key : {Key::Escape, Key::Pause}) {
    SCOPED_TRACE(key == Key::Escape ? "Escape" : "Pause");
    Press(key);
    ASSERT_TRUE(c->GamePopup->IsShowing());
    EXPECT_EQ(c->GamePopup->CurrentPopup.Get(), c->GamePopup->PausePopup.Get());
    EXPECT_EQ(Time::TimeScale(), 0);
    Press(key);
    EXPECT_FALSE(c->GamePopup->IsShowing());
    EXPECT_EQ(Time::TimeScale(), 1);
  }
  // The panel that ends a battle is left to its own buttons.
  c->GameOver(ManagerController::LossReason::CastleFell);
  Frames(200);
  ASSERT_EQ(c->GamePopup->CurrentPopup.Get(), c->GamePopup->GameoverPopup.Get());
  Press(Key::Escape);
  EXPECT_EQ(c->GamePopup->CurrentPopup.Get(), c->GamePopup->GameoverPopup.Get());
  EXPECT_TRUE(c->GamePopup->IsShowing());
}

TEST_F(BattleScreenTest, EscapeDeclinesTheRevivalAndPausesNoBattleThatIsDecided) {
  ToBattle();
  // Just after the last kill the victory panel is on its way.
  c->LevelComplete();
  Press(Key::Escape);
  EXPECT_FALSE(c->GamePopup->IsShowing());
  EXPECT_EQ(Time::TimeScale(), 1);
  Seconds(ManagerController::kVictoryDelay + 0.2f);
  EXPECT_EQ(c->GamePopup->CurrentPopup.Get(), c->GamePopup->WinPopup.Get());

  c = OpenBattleScene(1280, 720);
  tank = c->Player1.Get();
  ToBattle();
  GamePopup& popup = LoseTheLastLife();
  Press(Key::Pause);  // a pause is no answer to the offer
  EXPECT_EQ(popup.CurrentPopup.Get(), popup.VideoAdsPopup.Get());
  Press(Key::Escape);
  EXPECT_EQ(c->GameState, ManagerController::kLost);
  EXPECT_EQ(popup.CurrentPopup.Get(), popup.GameoverPopup.Get());
  EXPECT_TRUE(ManagerController::CanshowAds) << "declined, not taken";
}

}  // namespace
}  // namespace tb

namespace tb {
namespace {

TEST_F(BattleScreenTest, ADeclinedRevivalEndsTheBattleWithOneGameoverPanel) {
  ToBattle();
  UseSponsorAds();
  GamePopup& popup = LoseTheLastLife();
  ASSERT_EQ(Time::TimeScale(), 0);
  Frames(13);
  Tap(CentreOf(*popup.VideoAdsPopup->FindChild("ButtonVideo")));
  ASSERT_NE(ShownAd<SponsorClip>(engine), nullptr);
  ShownAd<SponsorClip>(engine)->Close();
  Frames(40);
  ASSERT_NE(ShownAd<SponsorCard>(engine), nullptr);
  ShownAd<SponsorCard>(engine)->Close();
  Frames(1);
  EXPECT_EQ(c->GameState, ManagerController::kLost);
  EXPECT_EQ(popup.CurrentPopup.Get(), popup.GameoverPopup.Get());
  EXPECT_EQ(Time::TimeScale(), 1);
  EXPECT_FALSE(tank->Owner().ActiveSelf());
  EXPECT_TRUE(c->GameOverAni->ActiveSelf());

  // The waves run on behind the panel; nothing can lose the battle a second time.
  c->GameOver(ManagerController::LossReason::CastleFell);
  Seconds(5);
  EXPECT_EQ(ShownAd<SponsorCard>(engine), nullptr) << "no second interstitial, no second panel";
  EXPECT_EQ(popup.CurrentPopup.Get(), popup.GameoverPopup.Get());
  EXPECT_EQ(c->GameState, ManagerController::kLost);
}

}  // namespace
}  // namespace tb
