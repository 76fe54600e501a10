#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/run.h"
#include "engine/core/game_object.h"
#include "engine/input/input_state.h"
#include "engine/log/log.h"
#include "engine/storage/app_storage.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/text.h"
#include "game/battle/game_popup.h"
#include "game/battle/manager_controller.h"
#include "game/bot/bot_board.h"
#include "game/bot/bot_hands.h"
#include "game/combat/player.h"
#include "game/controls/joytick_control.h"
#include "game/progress/prefs.h"
#include "tests/support/temp_folder.h"

namespace tb {
namespace {

using D = MoveDirection;

// The fingers' events, frame by frame, as the input state applies them.
class BotHandsTest : public ::testing::Test {
 protected:
  BotHandsTest() {
    input.SetRecorder([this](int64_t, const InputEvent& e) {
      if (e.kind == InputEvent::Kind::Pointer) frameEvents.push_back(e.pointer);
    });
    controls.stickBase = {170, 550};
    controls.stickReach = 100;
    controls.fireButton = {1140, 580};
  }
  InputState input;
  BotHands hands{input};
  BotHands::Controls controls;
  std::vector<PointerEvent> frameEvents;
  int64_t frame = 0;
};

// Queues one frame's wishes and applies them, returning what the input state saw.
std::vector<PointerEvent> Step(InputState& input, BotHands& hands, const BotHands::Controls& c,
                               std::vector<PointerEvent>& seen, int64_t& frame, D steer,
                               bool fire = false) {
  hands.BeginFrame();
  hands.Steer(c, steer);
  hands.Fire(c, fire);
  seen.clear();
  input.BeginFrame(frame++);
  return seen;
}

TEST_F(BotHandsTest, TheStickFingerLandsOnTheBaseSlidesOutAndLiftsToTurn) {
  auto step = [&](D steer, bool fire = false) {
    return Step(input, hands, controls, frameEvents, frame, steer, fire);
  };
  std::vector<PointerEvent> e = step(D::Up);
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].phase, PointerPhase::Down);
  EXPECT_EQ(e[0].position, Vector2(170, 550)) << "on the base";
  // It slides straight out the way, in two moves (a finger that stays put is no drag);
  // screen y grows downwards.
  e = step(D::Up);
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].phase, PointerPhase::Move);
  EXPECT_EQ(e[0].position, Vector2(170, 475));
  e = step(D::Up);
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].position, Vector2(170, 450));
  // Holding on queues nothing more.
  EXPECT_TRUE(step(D::Up).empty());
  EXPECT_TRUE(hands.Settled());
  // A new direction: lift first, land on the base in the next frame.
  e = step(D::Left);
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].phase, PointerPhase::Up);
  e = step(D::Left);
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].phase, PointerPhase::Down);
  EXPECT_EQ(step(D::Left)[0].position, Vector2(95, 550));
  // Stand lifts the finger.
  step(D::Left);
  e = step(D::Stand);
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].phase, PointerPhase::Up);
  EXPECT_FALSE(hands.StickDown());
}

TEST_F(BotHandsTest, TheFireFingerTapsAndPositionsAreWholePixels) {
  auto step = [&](D steer, bool fire = false) {
    return Step(input, hands, controls, frameEvents, frame, steer, fire);
  };
  controls.fireButton = {1140.4f, 579.6f};
  std::vector<PointerEvent> e = step(D::Stand, true);
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].id, BotHands::kFireFinger);
  EXPECT_EQ(e[0].phase, PointerPhase::Down);
  EXPECT_EQ(e[0].position, Vector2(1140, 580));
  // Still wanting to fire: up, then down again, one press every second frame.
  e = step(D::Stand, true);
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].phase, PointerPhase::Up);
  EXPECT_EQ(step(D::Stand, true)[0].phase, PointerPhase::Down);
  EXPECT_EQ(step(D::Stand, false)[0].phase, PointerPhase::Up);
  EXPECT_TRUE(step(D::Stand, false).empty());
  // Release lifts whatever is down.
  step(D::Right, true);
  hands.Release();
  e = step(D::Stand);
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].phase, PointerPhase::Up);
  EXPECT_EQ(e[1].phase, PointerPhase::Up);
}

// The bot through the app's run loop: it wins the first level and presses the victory
// panel's next-level button, which opens the second level's battle.
TEST(AutoPlayer, WinsTheFirstLevelAndGoesOnToTheNext) {
  Log::SetEcho(false);
  testing::TempFolder dir;
  bool advanced = false;
  int battles = 0;
  // A seed or two may lose; the bot wins most first levels.
  for (uint64_t seed = 1; seed <= 4 && !advanced; ++seed) {
    auto parsed = ParseCommandLine({"--headless", "--autoplay", "--level", "1", "--seed",
                                    std::to_string(seed), "--frames", "12000", "--assets",
                                    std::string(TB_SOURCE_DIR) + "/assets", "--data-dir",
                                    (dir / ("data" + std::to_string(seed))).string()});
    ASSERT_TRUE(std::holds_alternative<Options>(parsed));
    bool sawWin = false;
    RunHooks hooks;
    hooks.frame = [&](int64_t) {
      ManagerController* c = ManagerController::Instance.Get();
      if (!c) return true;
      if (c->GameState == ManagerController::kLost) return false;
      if (c->GameState == ManagerController::kWon) sawWin = true;
      if (sawWin && c->GameState == ManagerController::kRunning &&
          Prefs::Current().GetState() == 2) {
        advanced = true;
        return false;
      }
      return true;
    };
    EXPECT_EQ(tb::Run(std::get<Options>(parsed), hooks), 0);
    ++battles;
  }
  Log::SetEcho(true);
  EXPECT_TRUE(advanced) << "no win in " << battles << " battles";
}

// The bot follows the board through its list of switched blocks; what it ends up with must
// be what reading every block gives, through a battle of bricks shot away.
TEST(AutoPlayer, ItsBoardKeepsUpWithBricksShotAway) {
  Log::SetEcho(false);
  testing::TempFolder dir;
  auto parsed = ParseCommandLine(
      {"--headless", "--autoplay", "--level", "3", "--seed", "1", "--frames", "3600", "--assets",
       std::string(TB_SOURCE_DIR) + "/assets", "--data-dir", (dir / "data").string()});
  ASSERT_TRUE(std::holds_alternative<Options>(parsed));
  BotBoard followed;
  std::optional<BotBoard> first;
  int checks = 0;
  int changed = 0;
  RunHooks hooks;
  hooks.frame = [&](int64_t ran) {
    ManagerController* c = ManagerController::Instance.Get();
    if (!c || !c->BoardBuilt()) return true;
    followed.Follow(*c);
    if (!first) first = followed;
    if (ran % 30 != 0) return true;
    BotBoard whole;
    whole.Read(*c);
    changed = 0;
    for (int r = 0; r < BotBoard::kSize; ++r)
      for (int col = 0; col < BotBoard::kSize; ++col) {
        EXPECT_EQ(followed.At(r, col), whole.At(r, col)) << "tile " << r << "," << col;
        changed += first->At(r, col) != whole.At(r, col);
      }
    ++checks;
    return !HasFailure();
  };
  EXPECT_EQ(tb::Run(std::get<Options>(parsed), hooks), 0);
  Log::SetEcho(true);
  EXPECT_GT(checks, 50);
  EXPECT_GT(changed, 10) << "the battle should have broken some bricks";
}

// The fingers drive the tank whichever way the stick is set to follow a finger.
// With no ad network the last life is followed by the plain revival offer; the bot turns
// it down, and its battle ends lost as it always did rather than waiting at the offer.
TEST(AutoPlayer, DeclinesTheRevivalAndTheBattleEndsLost) {
  Log::SetEcho(false);
  testing::TempFolder dir;
  auto parsed = ParseCommandLine(
      {"--headless", "--autoplay", "--level", "1", "--seed", "3", "--frames", "1200", "--assets",
       std::string(TB_SOURCE_DIR) + "/assets", "--data-dir", (dir / "data").string()});
  ASSERT_TRUE(std::holds_alternative<Options>(parsed));
  bool offered = false, shot = false, lost = false;
  RunHooks hooks;
  hooks.frame = [&](int64_t) {
    ManagerController* c = ManagerController::Instance.Get();
    Player* tank = c ? c->Player1.Get() : nullptr;
    if (!tank) return true;
    if (c->GameState == ManagerController::kRunning && !shot && tank->IsActiveAndEnabled()) {
      shot = true;  // the last life goes
      tank->DisableProtect();
      tank->Life = 1;
      tank->HasGun = false;
      c->StartSequence(tank->KillPlayer());
    }
    GamePopup* popup = c->GamePopup.Get();
    if (popup && popup->IsShowing() && popup->CurrentPopup == popup->VideoAdsPopup) offered = true;
    if (c->GameState == ManagerController::kLost && popup->IsShowing() &&
        popup->CurrentPopup == popup->GameoverPopup) {
      lost = true;
      return false;
    }
    return true;
  };
  EXPECT_EQ(tb::Run(std::get<Options>(parsed), hooks), 0);
  Log::SetEcho(true);
  EXPECT_TRUE(offered);
  EXPECT_TRUE(lost);
}

TEST(AutoPlayer, SteersInEveryJoystickMode) {
  Log::SetEcho(false);
  for (int mode = 0; mode <= 3; ++mode) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    testing::TempFolder dir;
    std::filesystem::create_directories(dir / "data");
    {
      PreferenceStore prefs(dir / "data" / AppStorage::kPreferenceFile);
      prefs.SetInt("Joytick", mode);
      ASSERT_TRUE(prefs.Flush());
    }
    auto parsed =
        ParseCommandLine({"--headless", "--autoplay", "--level", "1", "--seed", "2", "--frames",
                          "900", "--assets", std::string(TB_SOURCE_DIR) + "/assets", "--data-dir",
                          (dir / "data").string(), "--state-out", (dir / "state.json").string()});
    ASSERT_TRUE(std::holds_alternative<Options>(parsed));
    int seenMode = -1;
    std::vector<Vector2> track;
    RunHooks hooks;
    hooks.frame = [&](int64_t) {
      ManagerController* c = ManagerController::Instance.Get();
      Player* tank = c ? c->Player1.Get() : nullptr;
      if (!tank || c->GameState != ManagerController::kRunning) return true;
      if (auto* stick = c->ButtonJoytickObj->GetComponent<JoytickControl>())
        seenMode = static_cast<int>(stick->JoytickMode);
      track.push_back(tank->Owner().Position().XY());
      return true;
    };
    EXPECT_EQ(tb::Run(std::get<Options>(parsed), hooks), 0);
    EXPECT_EQ(seenMode, mode);
    ASSERT_FALSE(track.empty());
    // It gets somewhere.
    float farthest = 0;
    for (const Vector2& at : track) farthest = std::max(farthest, (at - track[0]).Length());
    EXPECT_GT(farthest, 1.0f);
  }
  Log::SetEcho(true);
}

// The novice bot on the hardest level, through the app's run loop with nothing staged (no
// shot placed, no lives taken): it loses, and the game-over panel says why. A run takes a
// few hundredths of a second; the seeds are a spare in case the level is graded anew.
TEST(AutoPlayer, TheNoviceLosesTheHardestLevelAndThePanelSaysWhy) {
  Log::SetEcho(false);
  testing::TempFolder dir;
  bool lost = false;
  for (uint64_t seed = 1; seed <= 4 && !lost; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    auto parsed = ParseCommandLine({"--headless", "--autoplay", "--novice", "--level", "99",
                                    "--seed", std::to_string(seed), "--seconds", "300", "--assets",
                                    std::string(TB_SOURCE_DIR) + "/assets", "--data-dir",
                                    (dir / std::to_string(seed)).string()});
    ASSERT_TRUE(std::holds_alternative<Options>(parsed));
    auto why = ManagerController::LossReason::None;
    std::string shown;
    RunHooks hooks;
    hooks.frame = [&](int64_t) {
      ManagerController* c = ManagerController::Instance.Get();
      if (!c) return true;
      if (c->GameState == ManagerController::kWon) return false;
      if (c->GameState != ManagerController::kLost) return true;
      why = c->LostBecause;
      GamePopup* popup = c->GamePopup.Get();
      if (!popup || !popup->GameoverPopup || !popup->GameoverPopup->ActiveInHierarchy()) {
        return true;
      }
      lost = true;
      if (Text* line = popup->GameoverReason.Get()) shown = line->text;
      return false;
    };
    EXPECT_EQ(tb::Run(std::get<Options>(parsed), hooks), 0);
    if (!lost) continue;
    EXPECT_NE(why, ManagerController::LossReason::None);
    EXPECT_FALSE(shown.empty());
    EXPECT_EQ(shown, GamePopup::LossText(why));
  }
  Log::SetEcho(true);
  EXPECT_TRUE(lost) << "the novice held the hardest level in every seed";
}

}  // namespace
}  // namespace tb
