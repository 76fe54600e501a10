/*
 * Tests a battle from loading to its end: the curtain, the carried tank, winning and losing,
 * scores, refused maps, block reuse, the column's buttons and the ways a run can start. A test
 * writes maps and prefs, loads GameScene through Battle, and runs frames on the engine. The frame
 * that loads the scene makes the controller, and the frame after it performs the start step that
 * restores the tank and builds the board. Prefs, the score, the game mode and the block pool
 * outlast a scene, so tests set what they depend on before loading.
 */
#include <gtest/gtest.h>

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/audio/scene/audio_source.h"
#include "engine/log/log.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/ads/advertisements.h"
#include "game/board/object_pool.h"
#include "game/combat/enemy_manager.h"
#include "game/combat/player.h"
#include "game/menus/item_level.h"
#include "game/menus/ui_main.h"
#include "game/run/run_control.h"
#include "game/run/sound_controller.h"
#include "scenes/battle_state.h"
#include "scenes/scene_list.h"
#include "tests/battle/battle_fixture.h"

namespace tb {
namespace {

using testing::BattleTest;

// The battle scene as the game builds it, plus a bare tank and wave manager where the
// combat parts have not put theirs.
class BattleFlowTest : public BattleTest {
 protected:
  explicit BattleFlowTest(bool shippedAssets = false) : BattleTest(shippedAssets) {}
  void SetUp() override {
    BattleTest::SetUp();
    engine.RegisterScene("Home", BuildHomeScene);
    engine.RegisterScene("GameScene", [] {
      BuildGameScene();
      GameObject* root = nullptr;
      bool hasWaves = false;
      for (GameObject* o = Engine::Current().ActiveScene().FirstRoot(); o; o = o->NextSibling()) {
        if (o->Name() == "ManagerController") root = o;
        // The argument true takes in inactive objects, so a wave manager that is switched off
        // still counts as present.
        if (o->GetComponentInChildren<EnemyManager>(true)) hasWaves = true;
      }
      ManagerController* c = root->GetComponent<ManagerController>();
      // Filled in while the scene is being built, before the start step, which needs a tank to
      // restore lives, level and gun to.
      if (!c->Player1)
        c->Player1 = &Engine::Current().CreateObject("Player").AddComponent<Player>();
      if (!hasWaves) {
        EnemyManager& waves =
            Engine::Current().CreateObject("EnemyManager").AddComponent<EnemyManager>();
        // The tests reach the wave manager through Instance, so it has to point at the one in this
        // scene.
        EnemyManager::Instance = &waves;
      }
    });
    engine.RegisterScene("State", BuildStateScene);
  }

  // Loads the battle of `level` and runs the frame that loads it.
  ManagerController& Battle(int level = 1) {
    // A level of 0 leaves the stored State as it is. The editor tests use this, and so does the
    // win test, which needs State to be 0.
    if (level > 0) P().SetState(level);
    engine.LoadScene("GameScene");
    // Loading takes effect during this frame, so Instance is read only after it. The start step
    // has not run yet; a test that needs the board or the restored tank runs one more frame.
    Frames(1);
    return *ManagerController::Instance;
  }
  ManagerController& C() { return *ManagerController::Instance; }
  // Runs until the battle has begun.
  void ToBattle() {
    // The battle begins at about 2.5 seconds, or 150 frames, so 400 leaves ample room and still
    // ends if it never begins.
    for (int i = 0; i < 400 && C().GameState != ManagerController::kRunning; ++i) Frames(1);
    // A failed ASSERT leaves just this helper, not the calling test, so the test's later checks
    // still run and may fail as well.
    ASSERT_EQ(C().GameState, ManagerController::kRunning);
  }
  // One brick, code 9 at row 20, column 20, is enough for a valid map, and gives the tests a known
  // cell to look up.
  void WriteSmallMap(int n) { WriteMap(n, MakeMap({{"Terrain", Only(20, 20, 9)}})); }
};

TEST_F(BattleFlowTest, TheCurtainOpensAfterOneAndAHalfSecondsAndTheBattleBeginsAtTwoAndAHalf) {
  WriteSmallMap(3);
  // Has to exist and be playing before the battle loads, so that stopping the jingle can be seen
  // at all.
  BuildSoundController();  // the menu's, playing its jingle as a level is picked
  SoundController& sound = *SoundController::Intance;
  sound.AudioStartGame->Play();
  ManagerController& c = Battle(3);
  EXPECT_FALSE(sound.IsStartSoundPlaying()) << "stopped when the battle screen shows the sound on";
  // Taken after the loading frame and before the start step; the times below are counted from
  // here.
  const float start = Time::GameTime();
  const Vector3 top = c.door1->LocalPosition();
  const Vector3 bottom = c.door2->LocalPosition();
  // A handle and not a plain pointer, because it turns empty when the card is destroyed, which the
  // last check relies on.
  Handle<GameObject> card = c.TxtLevel->Owner().Parent();
  Frames(1);  // the start step
  EXPECT_EQ(c.TxtLevel->text, "3");
  EXPECT_EQ(c.StateView->text, "3");
  EXPECT_EQ(c.GameState, ManagerController::kWaiting);
  EXPECT_FALSE(EnemyManager::Instance->IsEnabled());
  EXPECT_NE(c.BlockAt(20, 20), nullptr) << "the board is built at the start";
  while (Time::GameTime() - start < 1.5f - 0.001f) Frames(1);
  // The loop stops one thousandth of a second early, so rounding in the summed frame times cannot
  // push it one frame too far. The doors must not have moved at this point.
  EXPECT_NEAR(c.door1->LocalPosition().y, top.y, 0.01f) << "closed until 1.5 s";
  Frames(1);
  EXPECT_TRUE(sound.IsStartSoundPlaying()) << "played again as the curtain opens";
  while (c.GameState == ManagerController::kWaiting && Time::GameTime() - start < 3) Frames(1);
  EXPECT_EQ(c.GameState, ManagerController::kRunning);
  // Allows one and a half frames, 0.025 seconds, for where the frame boundary falls.
  EXPECT_NEAR(Time::GameTime() - start, 2.5f, 1.5f / 60);
  // The doors move apart, the first up and the second down, and by different distances.
  EXPECT_NEAR(c.door1->LocalPosition().y - top.y, 392, 0.01f);
  EXPECT_NEAR(c.door2->LocalPosition().y - bottom.y, -374, 0.01f);
  EXPECT_TRUE(EnemyManager::Instance->IsEnabled());
  // The card is still to be destroyed when the state changes, so its handle is checked one frame
  // later.
  Frames(1);
  EXPECT_FALSE(card) << "the title card goes when the battle begins";
}

TEST_F(BattleFlowTest, ACarriedTankIsRestoredOnceAndOnlyFromSaveOne) {
  struct Case {
    int save, lift, level, gun;
    int wantLife, wantLevel;
    bool wantGun;
    int wantBullets, wantSaveAfter;
  };
  // The first four numbers are stored, the rest are expected. In the third row, level 9 becomes 4,
  // the 4 lives and the gun are kept, the tank gets 2 bullets and the save mark drops to 0. In the
  // last row the mark is 2, so the tank starts fresh with 3 lives at level 1 without a gun, and
  // the mark stays 2.
  const Case cases[] = {
      {1, 2, 3, 1, 2, 3, true, 2, 0},      {1, 5, 2, 0, 5, 2, false, 1, 0},
      {1, 4, 9, 1, 4, 4, true, 2, 0},    // an edited store: the tank level is kept to 1..4
      {1, -3, 2, 0, 1, 2, false, 1, 0},  // and the lives to 1..99
      {1, 1000, 2, 0, 99, 2, false, 1, 0}, {2, 7, 3, 1, 3, 1, false, 1, 2},
  };
  WriteSmallMap(1);
  for (const Case& k : cases) {
    // Packs the input into one number to name the failing row, for instance 1231 for save 1, lives
    // 2, level 3 and a gun.
    SCOPED_TRACE(k.save * 1000 + k.lift * 100 + k.level * 10 + k.gun);
    P().SetSave(k.save);
    P().SetCurrentLift(k.lift);
    P().SetCurrentLevel(k.level);
    P().SetHasGun(k.gun);
    ManagerController& c = Battle(1);
    // The start step restores the tank, so the fields are read after this second frame. It also
    // uses up the save mark, which keeps the same tank from being restored again in a later
    // battle.
    Frames(1);
    Player& p = *c.Player1;
    EXPECT_EQ(p.Life, k.wantLife);
    EXPECT_EQ(p.Level, k.wantLevel);
    EXPECT_EQ(p.HasGun, k.wantGun);
    EXPECT_EQ(p.NumBullet, k.wantBullets);
    EXPECT_EQ(p.MaxNumBullet, k.wantBullets);
    EXPECT_EQ(P().GetSave(), k.wantSaveAfter);
    EXPECT_EQ(c.LifeView->text, std::to_string(k.wantLife));
  }
}

TEST_F(BattleFlowTest, WinningUnlocksTheNextLevelAndCarriesTheTankWithTheGunItHas) {
  // A gun the tank never had must not come with the win: it would be spent by the next
  // battle's first hit with nothing to show for it.
  for (auto [state, gun] : {std::pair{7, false}, std::pair{0, true}}) {
    SCOPED_TRACE(state);
    // State 0 has no map of its own number and is played on map 1, so that is the file it needs.
    WriteSmallMap(state == 0 ? 1 : state);
    P().SetState(state);
    // Passes 0 to keep the State stored just above; Battle stores nothing for a level of 0.
    ManagerController& c = Battle(0);
    ToBattle();
    // Lives and level differ from a fresh tank's 3 and 1, so the stored values must come from this
    // tank.
    c.Player1->Life = 2;
    c.Player1->Level = 3;
    c.Player1->HasGun = gun;
    c.LevelComplete();
    // A win at State 7 unlocks level 8, and a win at State 0 unlocks level 1.
    EXPECT_EQ(P().GetUnlockLevel(state + 1), 1);
    EXPECT_EQ(P().GetSave(), 1);
    EXPECT_EQ(P().GetCurrentLift(), 2);
    EXPECT_EQ(P().GetCurrentLevel(), 3);
    EXPECT_EQ(P().GetHasGun(), gun ? 1 : 0);
    EXPECT_EQ(c.GameState, ManagerController::kWon);
    EXPECT_FALSE(c.Player1->Owner().ActiveSelf());
    // Removes the mark left by this win, or the next round's battle would begin by restoring this
    // tank.
    P().SetSave(0);
  }
}

TEST_F(BattleFlowTest, GameOverBeforeTheBattleBeginsIsIgnored) {
  WriteSmallMap(1);
  ManagerController& c = Battle(1);
  // Half a second in, with the curtain still closed and the state still waiting.
  Frames(30);
  c.GameOver(ManagerController::LossReason::CastleFell);
  EXPECT_EQ(c.GameState, ManagerController::kWaiting);
  EXPECT_FALSE(c.GameOverAni->ActiveSelf());
  // The ignored call must not have upset the start sequence: the battle still begins and the tank
  // is still usable.
  ToBattle();
  EXPECT_TRUE(c.Player1->IsEnabled());
}

TEST_F(BattleFlowTest, TheFirstOfGameOverAndLevelCompleteDecides) {
  WriteSmallMap(1);
  for (bool lostFirst : {true, false}) {
    SCOPED_TRACE(lostFirst);
    // Clears the mark so that the check after a loss sees what this round stored and not a value
    // from before.
    P().SetSave(0);
    ManagerController& c = Battle(1);
    ToBattle();
    if (lostFirst) {
      c.GameOver(ManagerController::LossReason::CastleFell);
      // Comes after the loss and must do nothing; if it went through, it would store the tank and
      // set the mark to 1.
      c.LevelComplete();
      EXPECT_EQ(c.GameState, ManagerController::kLost);
      EXPECT_EQ(P().GetSave(), 0) << "a lost battle carries nothing";
      EXPECT_TRUE(c.GameOverAni->ActiveSelf());
      EXPECT_FALSE(c.Player1->IsEnabled());
      EXPECT_FALSE(c.Player1->CanAttack);
    } else {
      c.LevelComplete();
      c.GameOver(ManagerController::LossReason::CastleFell);
      EXPECT_EQ(c.GameState, ManagerController::kWon);
      EXPECT_FALSE(c.GameOverAni->ActiveSelf());
    }
  }
}

TEST_F(BattleFlowTest, TheMapEditorModeShowsAndKeepsTheHighScoreOfThePlayersMap) {
  P().SetHighScore(900);
  P().SetHighScorePlayer(300);
  // Set before the load, because the high score column is already filled from the mode's own
  // record when the loading frame ends.
  UIMain::gameMode = GameMode::contruct;
  ManagerController& c = Battle(0);
  EXPECT_EQ(c.TxtHighScore->text, "300");
  Frames(1);
  EXPECT_FALSE(c.canSpawnEnemy);
  EXPECT_FALSE(c.BoardBuilt()) << "the editor builds the board when play is pressed";
  ManagerController::SetScore(500);
  c.CheckHighScore();
  // 500 beats the 300 kept for the player's map and goes there. The 900 of the normal levels must
  // stay, which it would not if the score were written to the wrong record.
  EXPECT_EQ(P().GetHighScorePlayer(), 500);
  EXPECT_EQ(P().GetHighScore(), 900);
  EXPECT_EQ(c.TxtScore->text, "500");
}

// The stored best changes only when a battle ends, but the column never shows a best
// below the score.
TEST_F(BattleFlowTest, BestFollowsTheScoreLiveOnceItIsBeaten) {
  WriteSmallMap(1);
  P().SetHighScore(1000);
  ManagerController& c = Battle(1);
  ToBattle();
  EXPECT_EQ(c.TxtHighScore->text, "1000");
  // 900 is below the stored 1000, so the best stays. At 1300 the column follows the score while
  // the stored value waits for the end of the battle.
  ManagerController::SetScore(900);
  EXPECT_EQ(c.TxtHighScore->text, "1000");
  ManagerController::SetScore(1300);
  EXPECT_EQ(c.TxtScore->text, "1300");
  EXPECT_EQ(c.TxtHighScore->text, "1300");
  EXPECT_EQ(P().GetHighScore(), 1000) << "stored when the battle ends";
}

TEST_F(BattleFlowTest, AStoredLevelOutOfRangeIsLoggedAndPlaysLevelOne) {
  WriteSmallMap(1);
  ManagerController& c = Battle(500);
  Frames(1);
  // The message gives the key and the bad number, so an edited store can be recognised from the
  // log.
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "\"State\" = 500"));
  EXPECT_EQ(c.StateView->text, "1");
  EXPECT_TRUE(c.BoardBuilt());
}

TEST_F(BattleFlowTest, ARefusedMapChangesNothingEndsTheBattleAndTheNextBattleIsWhole) {
  // A name for the trace and the file's text. The first rows fail on parsing or on size, and an
  // empty text means that no file is written at all.
  const std::pair<std::string, std::string> bad[] = {
      {"not JSON", "{\"height\":56,"},
      {"40 x 40", WriteTitleMap(TitleMap(40, 40, {Layer("Terrain", std::vector<int>(1600, 9))}))},
      {"no width", R"({"height":56,"layers":[]})"},
      {"missing", ""},
      // Damage the size check alone lets through: a cut-off layer, a code with no picture.
      {"2 cells", WriteTitleMap(TitleMap(56, 56, {Layer("Terrain", {9, 9})}))},
      {"code 2^31", [] {
         // The map is written with the valid code 37 and then edited as text, because 2147483648
         // is one more than a 32-bit int can hold and could not be put into the layer's data.
         std::string text = WriteTitleMap(MakeMap({{"Tree", Only(4, 6, 37)}}));
         text.replace(text.find("37"), 2, "2147483648");
         return text;
       }()},
  };
  // A good map that stays in place through all rounds, for the battle that follows each refusal.
  WriteSmallMap(2);
  for (const auto& [why, text] : bad) {
    SCOPED_TRACE(why);
    // Takes away the file of the round before; otherwise the row for a missing map would load the
    // previous bad one.
    std::filesystem::remove(Asset("Maps/Map1.json"));
    if (!text.empty()) WriteMap(1, text);
    Log::Clear();
    // The template outlasts the scene, so the pointer can still be used after the battle has been
    // left.
    GameObject* block = Battle(1).BlockTemplate.Get();
    // Counted between the loading frame and the start step, before a board could have taken blocks
    // from the pool.
    const int idle = ObjectPool::CountPooled(block);
    Frames(1);  // the start step refuses the map and leaves the battle
    EXPECT_EQ(ObjectPool::CountPooled(block), idle) << "nothing was built";
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "map Maps/Map1"));
    // These are shared by all battles, so a refused 40 x 40 map must not leave its size behind for
    // the next one.
    EXPECT_EQ(ManagerController::NumRow, 56);
    EXPECT_EQ(ManagerController::NumCol, 56);
    // An ASSERT, because the search below makes sense only in the State scene.
    ASSERT_EQ(engine.ActiveScene().Name(), "State");
    GameObject* notice = nullptr;
    for (GameObject* o : engine.ActiveScene().RootObjects())
      if (o->Name() == "Canvas") notice = o->FindChild("Notice");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->GetComponent<Text>()->text, "This level could not be loaded.");
    // Its button on the level pages is unavailable now, and looks it: faded, not locked.
    ItemLevel* item = nullptr;
    for (GameObject* o : engine.ActiveScene().RootObjects()) {
      if (o->Name() != "Canvas") continue;
      std::vector<ItemLevel*> items;
      // Level pages can be inactive, so the search includes hidden items.
      o->GetComponentsInChildren<ItemLevel>(items, true);
      for (ItemLevel* level : items)
        if (level->Level == 1) item = level;
    }
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->OwnButton()->Interactable());
    EXPECT_LT(item->Owner().GetComponent<UiImage>()->color.a, 1.0f);
    // Keeps the open picture, which tells this faded button from one for a level that is still
    // locked.
    EXPECT_EQ(item->Owner().GetComponent<UiImage>()->picture, item->PictureOpen);
    // The next battle is built as if nothing had happened.
    ManagerController& next = Battle(2);
    Frames(1);
    // Shows that the refusal left nothing half set: the size, the margin and the grid are again
    // right for the good map.
    EXPECT_TRUE(next.BoardBuilt());
    EXPECT_NEAR(next.Margin.x, 3.30f, 1e-4f);
    EXPECT_NE(next.BlockAt(20, 20), nullptr);
  }
}

TEST_F(BattleFlowTest, ARefusedMapInAHeadlessRunEndsItWithStatusOne) {
  RunControl::SetQuitOnRefusedBattle(true);
  // Valid JSON, but an array where the map's object should be, so the refusal does not depend on a
  // syntax error.
  WriteMap(1, "[]");
  Battle(1);
  Frames(1);
  // An ASSERT because the next check dereferences the status, which is empty as long as no quit
  // was asked for.
  ASSERT_TRUE(RunControl::QuitStatus());
  EXPECT_EQ(*RunControl::QuitStatus(), 1);
  EXPECT_NE(RunControl::QuitReason().find("Maps/Map1"), std::string::npos);
}

TEST_F(BattleFlowTest, TheNextBattleReusesEveryBlockTheLastOneHandedBack) {
  // Full brick (more than the start-up copies), trees over some of it, a ring of four.
  const TitleMap map = MakeMap(
      {{"Terrain", [](int, int) { return 9; }},
       {"Tree", [](int r, int col) { return r == 10 && col % 2 == 0 && col < 20 ? 37 : 0; }},
       {"RockProtect", [](int r, int col) {
          return r == 50 && col % 2 == 0 && col >= 24 && col <= 30 ? 11 : 0;
        }}});
  WriteMap(1, map);
  ManagerController& first = Battle(1);
  Frames(1);
  GameObject* block = first.BlockTemplate.Get();
  // Spawned and pooled copies together are the blocks in existence. Comparing this sum later shows
  // whether the second battle added to them.
  const int copies = ObjectPool::CountSpawned(block) + ObjectPool::CountPooled(block);
  // The grid is 56 x 56, or 3136 cells. The trees stand in row 10 at the even columns 0 to 18,
  // which makes 10, and the ring stones at columns 24, 26, 28 and 30, which makes 4: 3150 in all.
  EXPECT_EQ(ObjectPool::CountSpawned(block), 3136 + 10 + 4);
  first.ButtonMenuClick(*first.ButtonSound);
  Frames(1);
  ASSERT_EQ(engine.ActiveScene().Name(), "State");
  EXPECT_EQ(ObjectPool::CountPooled(block), 3136)
      << "the grid went back; ring and replaced bricks ended";
  ManagerController& second = Battle(1);
  Frames(1);
  ASSERT_EQ(second.BlockTemplate.Get(), block) << "one template for the whole run";
  // The second battle takes the 3136 pooled blocks and makes 14 new ones, which is again 3150, and
  // so the pool ends up empty.
  EXPECT_EQ(ObjectPool::CountSpawned(block), 3136 + 10 + 4);
  EXPECT_EQ(ObjectPool::CountPooled(block), 0);
  EXPECT_EQ(ObjectPool::CountSpawned(block) + ObjectPool::CountPooled(block), copies)
      << "only the 10 replaced bricks and the 4 ring stones were made again";
}

TEST_F(BattleFlowTest, TheMenuButtonHandsTheBoardBackAndKeepsTheScore) {
  WriteSmallMap(1);
  ManagerController& c = Battle(1);
  ToBattle();
  ManagerController::SetScore(1200);
  // Puts the game in the paused state, from which the menu can be reached. Leaving has to set the
  // scale back to 1, or the next scene would stand still.
  Time::SetTimeScale(0);
  c.ButtonMenuClick(*c.ButtonSound);
  // Checked before a frame runs, so the board is handed back by the click itself and not later by
  // the scene change.
  EXPECT_EQ(c.BlockAt(20, 20), nullptr);
  EXPECT_EQ(Time::TimeScale(), 1);
  Frames(1);
  EXPECT_EQ(engine.ActiveScene().Name(), "State");
  // The score is shared and not part of the scene, so it can still be read after the battle is
  // gone.
  EXPECT_EQ(ManagerController::Score(), 1200);
}

TEST_F(BattleFlowTest, PauseStopsTheGameOnceTheInterstitialHasClosed) {
  WriteSmallMap(1);
  ManagerController& c = Battle(1);
  ToBattle();
  c.ButtonPauseClick(*c.ButtonSound);
  // No frame runs after the click, so the pause must come from the interstitial's action being run
  // during the request.
  EXPECT_EQ(Time::TimeScale(), 0) << "the null provider closes at once";
}

TEST_F(BattleFlowTest, TheSoundAndJoystickButtonsToggleTheirSettingAndPicture) {
  WriteSmallMap(1);
  ManagerController& c = Battle(1);
  Frames(1);
  UiImage* sound = c.ButtonSound->GetComponent<UiImage>();
  EXPECT_EQ(sound->picture, c.SoundOn);
  c.ButtonSoundClick(*c.ButtonSound);
  // The stored value runs against its name: 1 means the sound is off, and 0, the state at the
  // start, means it is on.
  EXPECT_EQ(P().GetOnSound(), 1);
  EXPECT_EQ(sound->picture, c.SoundOff);
  c.ButtonSoundClick(*c.ButtonSound);
  EXPECT_EQ(P().GetOnSound(), 0);
  EXPECT_EQ(sound->picture, c.SoundOn);
  for (auto& source : SoundController::Intance->AudioSources)
    EXPECT_FALSE(source->IsPlaying()) << "neither way of the toggle clicks";

  // The button and picture are made here, so the handler is tested on its own, apart from what the
  // scene holds.
  GameObject& button = engine.CreateObject("JoystickButton");
  button.AddComponent<UiImage>();
  GameObject& picture = engine.CreateObject("ImgJoystick");
  c.ImgJoystick = &picture;
  c.ButtonJoytickClick(button);
  // As with the sound, 1 means off: the button shows JoystickOff and the joystick's picture is
  // hidden.
  EXPECT_EQ(P().GetIsJoytick(), 1);
  EXPECT_EQ(button.GetComponent<UiImage>()->picture, c.JoystickOff);
  EXPECT_FALSE(picture.ActiveSelf());
  c.ButtonJoytickClick(button);
  EXPECT_EQ(P().GetIsJoytick(), 0);
  EXPECT_EQ(button.GetComponent<UiImage>()->picture, c.JoystickOn);
  EXPECT_TRUE(picture.ActiveSelf());
}

TEST_F(BattleFlowTest, TheStateReportCountsTheBoard) {
  WriteMap(
      1,
      MakeMap({{"Terrain", [](int r, int col) { return r == 0               ? 9
                                                       : r == 2 && col == 2 ? 11
                                                                            : 0; }},
               {"Tree", Only(6, 6, 37)}}));
  Battle(1);
  ToBattle();
  const auto state = BattleState();
  EXPECT_EQ(state["scene"], "GameScene");
  EXPECT_EQ(state["gameMode"], "level");
  // ToBattle has just reached kRunning, so this is the number the report uses for a running
  // battle.
  EXPECT_EQ(state["GameState"], 0);
  EXPECT_EQ(state["blocks"]["Brick"], 56);
  EXPECT_EQ(state["blocks"]["Stone"], 1);
  EXPECT_EQ(state["blocks"]["Tree"], 1);
  EXPECT_EQ(state["gift"]["active"], false);
  EXPECT_NEAR(state["player"]["x"].get<double>(), -0.72, 1e-4);
  EXPECT_NEAR(state["player"]["y"].get<double>(), -2.88, 1e-4);
}

}  // namespace
}  // namespace tb

namespace tb {
namespace {

TEST_F(BattleFlowTest, TheRunStartsOnALevelTheEditorOrTheHomeScreen) {
  auto level = [](int n, bool headless) {
    StartOptions options;
    options.level = n;
    options.headless = headless;
    return options;
  };
  // Levels 0 and 100 lie just outside the range and are refused by the return value.
  EXPECT_FALSE(StartRun(level(0, false)));
  EXPECT_FALSE(StartRun(level(100, false)));
  // The map has to be there before the run starts, or the battle would be refused and left for the
  // State scene.
  WriteSmallMap(4);
  ASSERT_TRUE(StartRun(level(4, true)));
  // One frame loads the scene and the second runs the start step, which builds the board that is
  // checked below.
  Frames(2);
  EXPECT_EQ(engine.ActiveScene().Name(), "GameScene");
  // StartRun stores the chosen level, and the battle reads it from there.
  EXPECT_EQ(P().GetState(), 4);
  EXPECT_EQ(UIMain::gameMode, GameMode::level);
  EXPECT_EQ(Advertisements::Instance().ProviderNames(), "null");
  EXPECT_TRUE(C().BoardBuilt());
  StartOptions editor;
  editor.editor = true;
  ASSERT_TRUE(StartRun(editor));
  Frames(1);
  EXPECT_EQ(UIMain::gameMode, GameMode::contruct);
  EXPECT_EQ(engine.ActiveScene().Name(), "GameScene");
  // With neither a level nor the editor chosen the run opens Home, so leaving the level unset is
  // not the same as asking for level 0.
  ASSERT_TRUE(StartRun(StartOptions{}));
  Frames(1);
  EXPECT_EQ(engine.ActiveScene().Name(), "Home");
}

TEST_F(BattleFlowTest, ThePlayersOwnMapIsBuiltWhenTheEditorSaysPlay) {
  UIMain::gameMode = GameMode::contruct;
  ManagerController& c = Battle(0);
  Frames(1);
  // Written after the battle has loaded: LoadMapPlayer reads the file when it is called, so a map
  // saved in the editor a moment ago is the one that gets built. Code 13 becomes a block tagged
  // Water.
  testing::WriteText(Data("MapCreate.json"), WriteTitleMap(MakeMap({{"Terrain", Only(6, 6, 13)}})));
  c.LoadMapPlayer();
  EXPECT_TRUE(c.BoardBuilt());
  ASSERT_NE(c.BlockAt(6, 6), nullptr);
  EXPECT_EQ(c.BlockAt(6, 6)->Owner().Tag(), "Water");

  ManagerController& next = Battle(0);
  Frames(1);
  // The second battle has the same file taken away before play is pressed. The failure is logged
  // by the call itself, and the return to State follows in the next frame.
  std::filesystem::remove(Data("MapCreate.json"));
  next.LoadMapPlayer();
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "map MapCreate.json is missing"));
  Frames(1);
  EXPECT_EQ(engine.ActiveScene().Name(), "State");
}

}  // namespace
}  // namespace tb
