/*
 * Drives the menu scenes frame by frame with taps, drags and keys, then checks the stored
 * preferences, the active scene and what the widgets show. MenuTest registers the home and menu
 * scenes next to a tiny battle scene that notes the stored level, so a test can tell how often a
 * battle was loaded and for which level. Its tests find objects by their path under "Canvas" and
 * let frames pass between an action and its check, because scene loads and input take effect over
 * frames. Preferences outlive a reload of the menu within a test, which is how a later visit is
 * checked. PagerTest builds the level pages alone and tries dragging and the arrows on them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "art/art_library.h"
#include "art/art_names.h"
#include "art/art_palette.h"
#include "engine/audio/audio_system.h"
#include "engine/image/picture.h"
#include "engine/platform/recording_android_bridge.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_image.h"
#include "game/battle/manager_controller.h"
#include "game/menus/home_menu.h"
#include "game/menus/horizontal_scroll.h"
#include "game/menus/item_level.h"
#include "game/menus/setting_level.h"
#include "game/menus/state_menu.h"
#include "game/menus/ui_main.h"
#include "game/progress/map_control.h"
#include "game/run/run_control.h"
#include "game/run/sound_controller.h"
#include "scenes/menu_scenes.h"
#include "scenes/scene_list.h"
#include "tests/menus/scene_fixture.h"

namespace tb {
namespace {

// The menus' scene list, with a stand-in battle that notes what the menu left for it.
class MenuTest : public testing::SceneTest {
 protected:
  // The order of registration matters: the tests load the home screen as scene 0 and expect the
  // battle at build index 1.
  void SetUp() override {
    SceneTest::SetUp();
    engine().RegisterScene("Home", BuildHomeScene);
    engine().RegisterScene("GameScene", [this] {
      ++battles;
      // Read while the battle scene is being built, so the menu must have stored the level before
      // the load gets this far.
      battleLevel = prefs().GetState();
      engine().CreateObject("Battle");
    });
    engine().RegisterScene("State", BuildStateScene);
  }

  // Also called again in the middle of a test to stand for a later visit. Look widgets up anew
  // after it, as the scene is built again.
  void OpenMenu() {
    engine().LoadScene("State");
    Frames(2);
  }
  // The item numbered n, wherever its page is.
  ItemLevel* Item(int n) {
    // The pager's first child is the content, whose children are the pages, whose children are the
    // items. The result is null both when there are no pages and when no item has the number.
    SettingLevel* pages = FindComponent<SettingLevel>("Canvas/LevelSelect/Pages");
    if (!pages) return nullptr;
    for (GameObject& page : pages->Owner().FirstChild()->Children()) {
      for (GameObject& item : page.Children()) {
        auto* level = item.GetComponent<ItemLevel>();
        if (level && level->Level == n) return level;
      }
    }
    return nullptr;
  }
  // A missing item counts as not pressable, so a false result alone does not prove that the item
  // exists.
  bool Pressable(int n) {
    ItemLevel* item = Item(n);
    return item && item->OwnButton()->Interactable();
  }
  // Shows the level pages and the page that holds level n.
  void ShowLevel(int n) {
    // Starts from the main menu and pages forward only, so the pager must not already stand beyond
    // the wanted page. Subtracting 1 keeps the last level of a page on that page; level 1 gives
    // page 0 and needs no tap on Next.
    Tap("Canvas/MainMenu/Play");
    auto* pager = FindComponent<HorizontalScroll>("Canvas/LevelSelect/Pages");
    while (pager->CurrentPage() < (n - 1) / kLevelsPerPage) Tap("Canvas/LevelSelect/Next");
  }

  int battles = 0;
  // Stays -1 until a battle has been built, which no stored level in these tests equals.
  int battleLevel = -1;
};

TEST_F(MenuTest, FreshStoreOpensOnlyLevelOneAndNumbersEveryItem) {
  OpenMenu();
  EXPECT_EQ(prefs().GetUnlockLevel(1), 1);
  for (int n = 1; n <= kLevelCount; ++n) {
    ItemLevel* item = Item(n);
    ASSERT_NE(item, nullptr) << n;
    EXPECT_EQ(item->TxtLevel->text, std::string("#").append(std::to_string(n)));
    EXPECT_EQ(Pressable(n), n == 1) << n;
  }
  // One past the last level finds nothing, so there are no surplus items.
  EXPECT_EQ(Item(kLevelCount + 1), nullptr);
  // A locked level's button starts nothing, but the tap is answered: the button bumps and
  // the hint line says how the level opens.
  ShowLevel(17);
  GameObject& locked = Item(17)->Owner();
  const GameObject* hint = Find("Canvas/LevelSelect/Hint");
  ASSERT_NE(hint, nullptr);
  EXPECT_FALSE(hint->ActiveInHierarchy());
  Pointer(PointerPhase::Down, ScreenCentre(locked));
  Frames(1);
  Pointer(PointerPhase::Up, ScreenCentre(locked));
  // The bump rises and falls within these 30 frames, so the largest scale is kept; a look at the
  // end alone would find 1 again.
  float peak = 1;
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    peak = std::max(peak, locked.LocalScale().x);
  }
  EXPECT_GT(peak, 1.05f);
  EXPECT_FLOAT_EQ(locked.LocalScale().x, 1) << "and settles back";
  EXPECT_TRUE(hint->ActiveInHierarchy());
  EXPECT_EQ(hint->GetComponent<Text>()->text, "LEVEL 17 OPENS WHEN LEVEL 16 IS WON");
  EXPECT_EQ(battles, 0);
  // The tap on a locked level must not store 17 as the level to play.
  EXPECT_EQ(prefs().GetState(), 0);
}

TEST_F(MenuTest, ALockedButtonsNumberLeavesItsLockClear) {
  OpenMenu();
  ShowLevel(2);
  ItemLevel* item = Item(2);
  ASSERT_NE(item, nullptr);
  const Picture* face = FindPicture(art::kLevelButtonLocked);
  ASSERT_NE(face, nullptr);
  // The lock is the outline colour drawn inside the face's rim.
  int left = face->width, right = -1, top = face->height, bottom = -1;
  // The two outermost pixels on each side are skipped because the rim uses the same ink colour and
  // would stretch the box to the whole face. What remains gives the smallest box around the lock.
  for (int y = 2; y < face->height - 2; ++y) {
    for (int x = 2; x < face->width - 2; ++x) {
      if (face->pixels[size_t(y) * face->width + x] != palette::kInk) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  // The bounds start out crossed, so if no ink pixel was found right is still -1 and less than
  // left.
  ASSERT_GE(right, left) << "no lock drawn";
  const UiRect button = item->Owner().GetComponent<RectTransform>()->CanvasRect();
  const UiRect label = item->TxtLevel->Owner().GetComponent<RectTransform>()->CanvasRect();
  // Canvas units per picture pixel, taken from the height and used across as well, which holds as
  // long as the face is not stretched.
  const float unit = button.size.y / static_cast<float>(face->height);
  // Picture rows count downwards while canvas y grows upwards, so the lowest ink row gives the
  // box's min.y. The + 1 counts the last pixel itself: columns 10 to 13 are 4 pixels wide.
  const UiRect lock{
      {button.min.x + unit * static_cast<float>(left),
       button.Max().y - unit * static_cast<float>(bottom + 1)},
      {unit * static_cast<float>(right - left + 1), unit * static_cast<float>(bottom - top + 1)}};
  const UiRect both = lock.Intersect(label);
  // An area of 0 lets the two boxes touch along an edge but not overlap.
  EXPECT_EQ(both.size.x * both.size.y, 0) << "the number runs into the lock";
  EXPECT_GE(label.min.y, button.min.y) << "the number stays on the button";
}

TEST_F(MenuTest, AWonLevelAndUnlockAllShowOnTheNextShowing) {
  prefs().SetUnlockLevel(2, 1);  // what winning level 1 leaves
  // A stored value other than 1 leaves the level locked, even when it is not 0.
  prefs().SetUnlockLevel(3, 7);  // only 1 counts as open
  OpenMenu();
  EXPECT_TRUE(Pressable(2));
  EXPECT_FALSE(Pressable(3));

  FindComponent<StateMenu>("Canvas/MenuBar")->UnlockLevel();
  // Pins down which entries are written: 0 to 99, and not 100.
  for (int i = 0; i <= 99; ++i) EXPECT_EQ(prefs().GetUnlockLevel(i), 1) << i;
  EXPECT_EQ(prefs().GetUnlockLevel(100), 0);
  OpenMenu();
  for (int n = 1; n <= kLevelCount; ++n) EXPECT_TRUE(Pressable(n)) << n;
}

TEST_F(MenuTest, LevelClickStoresTheLevelZeroesTheScoreAndLoadsTheBattleOnce) {
  prefs().SetUnlockLevel(2, 1);
  OpenMenu();
  ManagerController::SetScore(1234);
  Tap("Canvas/MainMenu/Play");
  EXPECT_FALSE(Find("Canvas/MainMenu")->ActiveSelf());
  EXPECT_EQ(UIMain::gameMode, GameMode::level);

  // Press level 2, then level 1 while the battle is still loading.
  GameObject* two = &Item(2)->Owner();
  // Pressed by hand with single frames, so that the test stops between the click and the end of
  // the background load. Level, score and jingle are already set at this point while no battle has
  // been built.
  Pointer(PointerPhase::Down, ScreenCentre(*two));
  Frames(1);
  Pointer(PointerPhase::Up, ScreenCentre(*two));
  Frames(1);
  EXPECT_EQ(prefs().GetState(), 2);
  EXPECT_EQ(ManagerController::Score(), 0);
  EXPECT_EQ(battles, 0);  // the background load takes a frame more
  SoundController* sound = SoundController::Intance.Get();
  ASSERT_NE(sound, nullptr);
  EXPECT_TRUE(sound->IsStartSoundPlaying());
  // The jingle is stopped and the score set to 55 so that the second click would give itself away:
  // if it were accepted, it would start the jingle, zero the score and store level 1.
  sound->StopStartSound();
  ManagerController::SetScore(55);
  Item(1)->LevelClick();
  EXPECT_FALSE(sound->IsStartSoundPlaying());
  Frames(2);
  EXPECT_EQ(battles, 1);
  // The battle was built for level 2, the first click, and the click on level 1 left no trace.
  EXPECT_EQ(battleLevel, 2);
  EXPECT_EQ(prefs().GetState(), 2);
  EXPECT_EQ(ManagerController::Score(), 55);
  EXPECT_EQ(engine().ActiveScene().Name(), "GameScene");

  // Back in the menu the buttons work again.
  // With sound off there is no jingle.
  prefs().SetOnSound(1);
  OpenMenu();
  ShowLevel(1);
  // Silences any jingle left from the first battle, so that one heard after the tap could only
  // come from the tap.
  SoundController::Intance->StopStartSound();
  Tap(&Item(1)->Owner());
  EXPECT_FALSE(SoundController::Intance->IsStartSoundPlaying());
  Frames(2);
  EXPECT_EQ(battles, 2);
  EXPECT_EQ(battleLevel, 1);
}

TEST_F(MenuTest, MapEditorChoiceLoadsSceneOneAndPlaySetsLevelModeBack) {
  OpenMenu();
  Tap("Canvas/MainMenu/MapEditor");
  EXPECT_EQ(UIMain::gameMode, GameMode::contruct);
  Frames(2);
  // Index 1 is the battle scene of the fixture, so the map editor shares its scene with the levels
  // and gameMode tells the two apart.
  EXPECT_EQ(engine().ActiveScene().BuildIndex(), 1);
  EXPECT_EQ(battles, 1);

  OpenMenu();
  EXPECT_TRUE(Find("Canvas/MainMenu")->ActiveSelf());
  // The mode is static and survives the reload of the menu; it takes the Play button to set it
  // back.
  EXPECT_EQ(UIMain::gameMode, GameMode::contruct);  // kept until Play
  Tap("Canvas/MainMenu/Play");
  EXPECT_EQ(UIMain::gameMode, GameMode::level);
  Tap("Canvas/MenuBar/Back");
  EXPECT_TRUE(Find("Canvas/MainMenu")->ActiveSelf());
}

TEST_F(MenuTest, HomeScreenIsShownOncePerRun) {
  engine().LoadScene(0);
  Frames(1);
  ASSERT_EQ(engine().ActiveScene().Name(), "Home");
  EXPECT_TRUE(HomeMenu::ShownThisRun());
  Tap("Canvas/Play");
  EXPECT_EQ(engine().ActiveScene().Name(), "State");

  // A battle returns to the menu by name; should anything load the home screen again, it
  // passes straight on.
  engine().LoadScene("GameScene");
  Frames(1);
  engine().LoadScene("State");
  Frames(1);
  EXPECT_EQ(engine().ActiveScene().Name(), "State");
  // The home screen was already shown in this run, so loading it ends in the State scene without a
  // tap. The frames leave time for both loads.
  engine().LoadScene("Home");
  Frames(3);
  EXPECT_EQ(engine().ActiveScene().Name(), "State");
}

TEST_F(MenuTest, SoundButtonTogglesAndSevenCountsAsOff) {
  struct Case {
    int stored;
    int written;
    std::string_view before;
    std::string_view after;
  };
  // Anything but 0 counts as off and is written back as 0, so a stored 7 needs one tap to turn
  // sound on. The same image object is read before and after, so the picture must change in place.
  for (const Case& c : {Case{0, 1, art::kButtonSoundOn, art::kButtonSoundOff},
                        Case{1, 0, art::kButtonSoundOff, art::kButtonSoundOn},
                        Case{7, 0, art::kButtonSoundOff, art::kButtonSoundOn}}) {
    prefs().SetOnSound(c.stored);
    OpenMenu();
    auto* image = FindComponent<UiImage>("Canvas/MenuBar/Sound");
    EXPECT_EQ(image->picture, c.before) << c.stored;
    Tap("Canvas/MenuBar/Sound");
    EXPECT_EQ(prefs().GetOnSound(), c.written) << c.stored;
    EXPECT_EQ(image->picture, c.after) << c.stored;
  }
}

TEST_F(MenuTest, ClearAsksFirstThenWipesAndShowsTheFreshState) {
  prefs().SetOnSound(1);
  prefs().SetHighScore(900);
  OpenMenu();
  Tap("Canvas/MainMenu/Play");
  Tap("Canvas/MenuBar/Settings");
  Tap("Canvas/Settings/Panel/UnlockAll");
  // Reads the items without opening the menu again, so the button has to refresh the ones already
  // on show.
  EXPECT_TRUE(Pressable(50));  // at once, not only at the next showing

  Tap("Canvas/Settings/Panel/ClearData");
  ASSERT_TRUE(Find("Canvas/Confirm")->ActiveSelf());
  Tap("Canvas/Confirm/Panel/No");
  EXPECT_FALSE(Find("Canvas/Confirm")->ActiveSelf());
  // Answering No must leave the store alone; the high score serves as the witness.
  EXPECT_EQ(prefs().GetHighScore(), 900);

  Tap("Canvas/Settings/Panel/ClearData");
  Tap("Canvas/Confirm/Panel/Yes");
  EXPECT_FALSE(Find("Canvas/Confirm")->ActiveSelf());
  EXPECT_EQ(prefs().GetHighScore(), 0);
  EXPECT_EQ(prefs().GetOnSound(), 0);
  // The wipe also has to reach what is on screen: the sound picture goes back to on and the levels
  // lock again, all without a reload.
  EXPECT_EQ(FindComponent<UiImage>("Canvas/MenuBar/Sound")->picture, art::kButtonSoundOn);
  // Level 1 is open after a wipe just as in a fresh store, so there is still a level to play.
  EXPECT_EQ(prefs().GetUnlockLevel(1), 1);
  EXPECT_TRUE(Pressable(1));
  EXPECT_FALSE(Pressable(2));
  EXPECT_FALSE(Pressable(50));
}

TEST_F(MenuTest, BackKeyClosesAPanelThenGoesBackThenAsksBeforeQuitting) {
  OpenMenu();
  // One call is a full press and release with a frame for each, so the next call is a new press
  // and not a held key.
  auto back = [this] {
    engine().GetInput().QueueKey(Key::Escape, true);
    Frames(1);
    engine().GetInput().QueueKey(Key::Escape, false);
    Frames(1);
  };
  GameObject* mainMenu = Find("Canvas/MainMenu");
  GameObject* backButton = Find("Canvas/MenuBar/Back");
  EXPECT_FALSE(backButton->ActiveSelf()) << "nowhere to go back to from the main menu";

  Tap("Canvas/MenuBar/Settings");
  Tap("Canvas/Settings/Panel/ClearData");
  ASSERT_TRUE(Find("Canvas/Confirm")->ActiveSelf());
  // One press closes one layer, the topmost first: the question, then the settings, then the level
  // select, and from the main menu it asks about quitting.
  back();  // the question over the settings goes first
  EXPECT_FALSE(Find("Canvas/Confirm")->ActiveSelf());
  EXPECT_TRUE(Find("Canvas/Settings")->ActiveSelf());
  back();
  EXPECT_FALSE(Find("Canvas/Settings")->ActiveSelf());
  EXPECT_TRUE(mainMenu->ActiveSelf());

  Tap("Canvas/MainMenu/Play");
  EXPECT_TRUE(backButton->ActiveSelf());
  back();
  EXPECT_TRUE(mainMenu->ActiveSelf());
  EXPECT_FALSE(backButton->ActiveSelf());

  back();
  ASSERT_TRUE(Find("Canvas/Quit")->ActiveSelf());
  // QuitStatus stays empty while the question is open; a value appears once Yes is tapped, and it
  // is the exit code 0.
  EXPECT_FALSE(RunControl::QuitStatus());
  // While the quit question is showing, the back key answers it with no instead of quitting.
  back();  // no after all
  EXPECT_FALSE(Find("Canvas/Quit")->ActiveSelf());
  EXPECT_FALSE(RunControl::QuitStatus());
  back();
  Tap("Canvas/Quit/Panel/Yes");
  ASSERT_TRUE(RunControl::QuitStatus());
  EXPECT_EQ(*RunControl::QuitStatus(), 0);
}

TEST_F(MenuTest, MenuBarLinksOpenTheStoreAndShare) {
  OpenMenu();
  EXPECT_EQ(Time::TimeScale(), 1);
  Tap("Canvas/MenuBar/MoreGames");
  Tap("Canvas/MenuBar/Rate");
  ASSERT_EQ(opener.Opened().size(), 2u);
  EXPECT_NE(opener.Opened()[0].find("/store/apps/developer?id="), std::string::npos);
  // No handler for the store app's own scheme on a desktop: the web page.
  EXPECT_NE(opener.Opened()[1].find("/store/apps/details?id="), std::string::npos);

  // No bridge off Android: Share would do nothing, so it is not there.
  EXPECT_FALSE(Find("Canvas/MenuBar/Share")->ActiveSelf());
  RecordingAndroidBridge bridge;
  Platform::SetBridge(&bridge);
  // The menu is opened again after the bridge is set, because the Share button of the menu already
  // built stays hidden.
  OpenMenu();
  ASSERT_TRUE(Find("Canvas/MenuBar/Share")->ActiveSelf());
  Tap("Canvas/MenuBar/Share");
  // One share is five recorded bridge calls, from the one that names ACTION_SEND to the one that
  // starts the activity.
  ASSERT_EQ(bridge.Calls().size(), 5u);
  EXPECT_NE(bridge.Calls()[0].find("ACTION_SEND"), std::string::npos);
  EXPECT_NE(bridge.Calls()[4].find("startActivity"), std::string::npos);
  // Sharing goes through the bridge and not through the link opener, so the count stays at the two
  // links above.
  EXPECT_EQ(opener.Opened().size(), 2u);
}

TEST_F(MenuTest, ALinkThatOpensNothingIsToldForAFewSeconds) {
  // Covers both ways of failing: the opener refuses at once, or it accepts and reports the failure
  // later.
  for (bool late : {false, true}) {
    SCOPED_TRACE(late ? "the handler gave up" : "no handler");
    OpenMenu();
    Text* notice = FindComponent<Text>("Canvas/Notice");
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->Owner().ActiveSelf());
    opener.SetFailing(true, late);
    Tap("Canvas/MenuBar/MoreGames");
    Frames(1);
    EXPECT_TRUE(notice->Owner().ActiveSelf());
    EXPECT_EQ(notice->text, StateMenu::kCannotOpenLink);
    // Counts 60 frames to a second, plus one to get past the end. A notice of 3 seconds, for
    // example, would need 181 frames.
    Frames(static_cast<int>(StateMenu::kLinkNoticeSeconds * 60) + 1);
    EXPECT_FALSE(notice->Owner().ActiveSelf());
    // The opener is shared by both rounds and has to be set back to working before a link can
    // succeed.
    opener.SetFailing(false);
    Tap("Canvas/MenuBar/Rate");
    Frames(1);
    EXPECT_FALSE(notice->Owner().ActiveSelf()) << "an open that worked";
  }
}

TEST_F(MenuTest, CatalogueHolderLoadsOnceAndSurvivesTheMenu) {
  OpenMenu();
  MapControl* first = MapControl::Ins;
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->dataMap.listStage.empty());
  EXPECT_TRUE(std::filesystem::exists(DataFile("DataMapLevel.json")));
  OpenMenu();
  OpenMenu();
  // The menu has now been opened three times and the holder is still the first object, so later
  // visits must neither replace it nor add to it.
  EXPECT_EQ(MapControl::Ins, first);
  int holders = 0;
  // The holder is looked for among the roots that survive scene loads; roots for which Marked() is
  // true are left out of the count.
  for (GameObject* root : engine().SurvivingScene().RootObjects()) {
    if (root->Name() == "MapControl" && !root->Marked()) ++holders;
  }
  EXPECT_EQ(holders, 1);
}

// The pager on a small fixture: three pages of twelve.
class PagerTest : public testing::SceneTest {
 protected:
  // Registers one scene with a canvas and nothing but the pages. The members in pages are filled
  // in when that scene is built, so Pager() must not be used before LoadScene has run.
  void SetUp() override {
    SceneTest::SetUp();
    engine().RegisterScene("Pages", [this] {
      Canvas& canvas = CreateCanvas("Canvas", 0, 0.5f);
      pages = BuildLevelPages(canvas.Owner(), {12, 12, 12});
    });
    engine().LoadScene("Pages");
    Frames(2);
  }
  HorizontalScroll& Pager() { return *pages.pager; }
  float ContentX() { return Pager().Owner().GetComponent<ScrollView>()->ContentPosition().x; }
  // A real drag over the pages that carries the content `pages` page widths to the left.
  void DragBy(float pageWidths) {
    const Vector2 start = ScreenCentre(Pager().Owner());
    // Content that moves left has a falling x, so a positive number of page widths gives a
    // negative dx.
    const float dx = -pageWidths * Pager().PageWidth();
    Pointer(PointerPhase::Down, start);
    Frames(1);
    // The first 20 units go to crossing the drag threshold, and the end point adds the same 20 on
    // top of dx. For 0.6 pages of 900 units the pointer ends 560 to the left, of which 540 move
    // the content.
    Pointer(PointerPhase::Move, start + Vector2{dx > 0 ? 20.0f : -20.0f, 0});  // past the threshold
    Frames(1);
    const Vector2 end = start + Vector2{(dx > 0 ? 20.0f : -20.0f) + dx, 0};
    Pointer(PointerPhase::Move, end);
    Frames(1);
    Pointer(PointerPhase::Up, end);
    Frames(1);
  }

  LevelPages pages;
};

TEST_F(PagerTest, NumberingRunsOnAcrossPages) {
  GameObject* content = Pager().Owner().FirstChild();
  ASSERT_EQ(content->ChildCount(), 3);
  auto* first = content->GetChild(2)->FirstChild()->GetComponent<ItemLevel>();
  // Two pages of twelve come before it, so the third page starts at 12 + 12 + 1 = 25.
  EXPECT_EQ(first->Level, 25);
  EXPECT_EQ(first->TxtLevel->text, "#25");
  EXPECT_EQ(Pager().Pages(), 3);
  EXPECT_FLOAT_EQ(Pager().PageWidth(), 900);  // the viewport's width
}

TEST_F(PagerTest, DragEndSnapsToTheNearestPageWithinRange) {
  struct Case {
    float from;  // page to start on
    float drag;  // page widths to the left
    int page;
  };
  // The start page minus or plus the drag is rounded to the nearest page and kept within 0 to 2: 1
  // - 0.6 = 0.4 gives page 0, 0 - 0.7 stays at 0, and 2 + 3.5 stays at 2.
  for (const Case& c : {Case{0, 0.4f, 0}, Case{0, 0.6f, 1}, Case{1, 0.4f, 1}, Case{1, -0.6f, 0},
                        Case{0, -0.7f, 0}, Case{2, 3.5f, 2}, Case{0, 9.0f, 2}}) {
    while (Pager().CurrentPage() > 0) Pager().PreviousClick();
    // The pager is shared by the cases, so it is first brought back to page 0 and then stepped to
    // the case's start.
    for (int i = 0; i < static_cast<int>(c.from); ++i) Pager().NextClick();
    DragBy(c.drag);
    EXPECT_EQ(Pager().CurrentPage(), c.page) << c.from << " " << c.drag;
    // The content must sit exactly on the page when the drag is over, for example at -1800 for
    // page 2.
    EXPECT_FLOAT_EQ(ContentX(), -static_cast<float>(c.page) * Pager().PageWidth());
  }
}

TEST_F(PagerTest, ArrowsHideAtTheEndsAndTheMarksFollowThePage) {
  GameObject& next = *pages.next;
  GameObject& previous = *pages.previous;
  ASSERT_EQ(Pager().PageMarks.size(), 3u);
  // The one mark lit, or -1.
  auto lit = [this] {
    int on = -1;
    for (size_t i = 0; i < Pager().PageMarks.size(); ++i) {
      // A second lit mark turns the result into -2, which matches no page, so two marks lit at
      // once fail the test as well.
      if (Pager().PageMarks[i]->color == Pager().MarkOn) on = on == -1 ? static_cast<int>(i) : -2;
    }
    return on;
  };
  EXPECT_EQ(lit(), 0);
  EXPECT_FALSE(previous.ActiveSelf());
  EXPECT_TRUE(next.ActiveSelf());
  Tap(&next);
  EXPECT_EQ(lit(), 1);
  EXPECT_TRUE(previous.ActiveSelf());
  EXPECT_TRUE(next.ActiveSelf());
  // From page 1 the drag reaches 1.6, which rounds to the last page, so arrows and marks must
  // follow a drag just as they follow a tap.
  DragBy(0.6f);
  EXPECT_EQ(Pager().CurrentPage(), 2);
  EXPECT_EQ(lit(), 2);
  EXPECT_FALSE(next.ActiveSelf());
  EXPECT_TRUE(previous.ActiveSelf());
  Tap(&previous);
  Tap(&previous);
  EXPECT_EQ(Pager().CurrentPage(), 0);
  EXPECT_FALSE(previous.ActiveSelf());
  EXPECT_TRUE(next.ActiveSelf());
  // A stray call past an end keeps the page in range.
  Pager().PreviousClick();
  EXPECT_EQ(Pager().CurrentPage(), 0);
}

TEST_F(MenuTest, ThePlayersChoiceIsStoredShownAndKeptForTheNextVisit) {
  OpenMenu();
  // A choice counts as lit when the red of its face is exactly full; a face that cannot be found
  // counts as unlit.
  auto lit = [this](const char* name) {
    UiImage* face = FindComponent<UiImage>(std::string("Canvas/MainMenu/PlayMode/") + name);
    return face && face->color.r == 1;
  };
  EXPECT_TRUE(lit("OnePlayer"));
  EXPECT_FALSE(lit("TwoPlayers"));
  const struct {
    const char* tap;
    int players, bot;
  } picks[] = {{"TwoPlayers", 2, 0}, {"WithABot", 2, 1}, {"OnePlayer", 1, 0}, {"WithABot", 2, 1}};
  // The bot is stored as a flag beside two players, and choosing OnePlayer must clear it again.
  // The list ends on WithABot because that is not the choice of a fresh store, so the reopened
  // menu can show it only by reading what was stored.
  for (const auto& pick : picks) {
    SCOPED_TRACE(pick.tap);
    Tap(std::string("Canvas/MainMenu/PlayMode/") + pick.tap);
    EXPECT_EQ(prefs().GetPlayers(), pick.players);
    EXPECT_EQ(prefs().GetPartnerBot(), pick.bot);
    EXPECT_TRUE(lit(pick.tap));
    for (const char* other : {"OnePlayer", "TwoPlayers", "WithABot"}) {
      if (std::string(other) != pick.tap) {
        EXPECT_FALSE(lit(other)) << other;
      }
    }
  }
  OpenMenu();  // a later visit shows the stored choice
  EXPECT_TRUE(lit("WithABot"));
  EXPECT_FALSE(lit("OnePlayer"));
}

TEST_F(MenuTest, SettingsStepTheVolumeInTenthsWithinItsEnds) {
  OpenMenu();
  // Switches the panel on directly instead of tapping the Settings button, so this test depends
  // only on the panel.
  Find("Canvas/Settings")->SetActive(true);
  Frames(1);
  Text* shown = FindComponent<Text>("Canvas/Settings/Panel/Volume");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->text, "10");
  Tap("Canvas/Settings/Panel/VolumeUp");
  EXPECT_EQ(prefs().GetVolume(), 10) << "no louder than full";
  for (int i = 0; i < 3; ++i) Tap("Canvas/Settings/Panel/VolumeDown");
  EXPECT_EQ(prefs().GetVolume(), 7);
  EXPECT_EQ(shown->text, "7");
  // Nine steps down from 7 would reach -2, so this shows that the volume stops at 0.
  for (int i = 0; i < 9; ++i) Tap("Canvas/Settings/Panel/VolumeDown");
  EXPECT_EQ(prefs().GetVolume(), 0);
  EXPECT_EQ(shown->text, "0");
  // Without an audio system there is no master volume to compare, and the check is left out.
  if (AudioSystem* audio = AudioSystem::Current()) {
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 0);
  }
}

TEST_F(MenuTest, SettingsTakeTheNextKeyForAPlayersActionAndSwapAKeyAlreadyTaken) {
  OpenMenu();
  Find("Canvas/Settings")->SetActive(true);
  Frames(1);
  Tap("Canvas/Settings/Panel/Keys");
  ASSERT_TRUE(Find("Canvas/KeysPanel")->ActiveSelf());
  // Players are numbered from 1 in these paths but from 0 in GetKeys; actions count from 0 in the
  // order up, down, left, right, fire.
  auto label = [this](int player, int action) {
    return FindComponent<Text>("Canvas/KeysPanel/Panel/Key" + std::to_string(player) + "-" +
                               std::to_string(action) + "/Label")
        ->text;
  };
  EXPECT_EQ(label(1, 0), "W");
  EXPECT_EQ(label(2, 4), "ENTER");
  auto press = [this](Key key) {
    engine().GetInput().QueueKey(key, true);
    Frames(1);
    engine().GetInput().QueueKey(key, false);
    Frames(1);
  };
  Tap("Canvas/KeysPanel/Panel/Key1-0");  // player one's UP
  // The question mark shows that the button is waiting, and the next key pressed becomes the
  // binding.
  EXPECT_EQ(label(1, 0), "?");
  press(Key::I);
  EXPECT_EQ(label(1, 0), "I");
  EXPECT_EQ(prefs().GetKeys(0), "I S A D Space");
  Tap("Canvas/KeysPanel/Panel/Key2-4");  // player two's FIRE takes player one's Space
  press(Key::Space);
  // The two keys change places: player two gets Space and player one gets the Enter that player
  // two gave up, so no key ends up with two actions.
  EXPECT_EQ(prefs().GetKeys(1), "Up Down Left Right Space");
  EXPECT_EQ(prefs().GetKeys(0), "I S A D Enter");
  EXPECT_EQ(label(1, 4), "ENTER");
  // Escape therefore cannot be bound to an action here.
  Tap("Canvas/KeysPanel/Panel/Key1-1");  // Escape leaves a key as it was
  press(Key::Escape);
  EXPECT_EQ(prefs().GetKeys(0), "I S A D Enter");
}

}  // namespace
}  // namespace tb
