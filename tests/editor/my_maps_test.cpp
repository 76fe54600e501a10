// The player's maps across scene loads: the editor reopening its painting, NEW, the list of
// slots, codes and files coming in, and a shared map's battle.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "art/art_names.h"
#include "engine/platform/text_inbox.h"
#include "engine/random/random.h"
#include "engine/storage/app_storage.h"
#include "engine/storage/files.h"
#include "engine/storage/storage_fault.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/battle/manager_controller.h"
#include "game/board/block.h"
#include "game/board/map_load.h"
#include "game/editor/map_code.h"
#include "game/editor/map_library.h"
#include "game/editor/map_list_panel.h"
#include "game/editor/ui_draw_map.h"
#include "game/menus/confirm_panel.h"
#include "game/menus/ui_main.h"
#include "game/run/run_control.h"
#include "game/store/web_pictures.h"
#include "scenes/scene_list.h"
#include "tests/menus/scene_fixture.h"
#include "tests/support/temp_folder.h"

namespace tb {
namespace {

using testing::ReadText;
using testing::WriteText;

TitleMap LevelMap(int level) {
  const std::string source = "Maps/Map" + std::to_string(level);
  MapLoad load = LoadBoardMap(
      ReadWholeFile(std::string(TB_SOURCE_DIR) + "/assets/" + source + ".json"), source);
  return *load.map;
}

bool SameBoard(const TitleMap& a, const TitleMap& b) {
  return EncodeMapCode(a) == EncodeMapCode(b);
}

class MyMapsTest : public testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    TextInbox::Reset();
    MapLibrary::pendingShared.reset();
    Random::Game().Seed(7);
    RegisterScenes();
  }
  void TearDown() override {
    TextInbox::Reset();
    MapLibrary::pendingShared.reset();
    SceneTest::TearDown();
  }

  // The editor as the main menu opens it, its curtain open.
  void OpenEditor() {
    UIMain::gameMode = GameMode::contruct;
    engine().LoadScene("GameScene");
    Frames(200);
    controller = ManagerController::Instance;
    ASSERT_TRUE(controller);
    editor = controller->goUIDrawMap->GetComponent<UIDrawMap>();
    ASSERT_TRUE(editor);
  }
  UiImage& Cell(int r, int k) {
    return *editor->boardMid->GetChild(r)->GetChild(k)->GetComponent<UiImage>();
  }
  void Paint(int r, int k, std::string_view picture) { Cell(r, k).picture = std::string(picture); }
  bool Shown(const GameObject* object) { return object && object->ActiveInHierarchy(); }
  // A panel shown this frame is laid out by the next one.
  void TapLaidOut(const GameObject* object) {
    Frames(1);
    Tap(object);
  }
  ConfirmPanel& Question() { return *editor->question; }
  MapListPanel& List() { return *editor->mapList; }
  TitleMap PlayedFile() {
    MapLoad load = LoadBoardMap(ReadText(DataFile("MapCreate.json")), "MapCreate.json");
    EXPECT_TRUE(load) << load.error;
    return load ? *load.map : TitleMap{};
  }
  bool SlotHolds(int slot) { return std::filesystem::exists(DataFile(MapLibrary::SlotFile(slot))); }

  Handle<ManagerController> controller;
  Handle<UIDrawMap> editor;
};

// Play used to save whatever the board showed, and the board opened blank: a saved map was
// lost to the first Play. Now the painting comes back, after a battle and after a restart.
TEST_F(MyMapsTest, TheEditorReopensItsLastSavedPaintingAndPlayKeepsIt) {
  OpenEditor();
  EXPECT_EQ(editor->MapName(), "");
  Paint(3, 4, art::kEditorBrick);
  Paint(5, 6, art::kEditorWater);
  Tap(&editor->btnPlay->Owner());
  EXPECT_TRUE(SlotHolds(1));
  const TitleMap painted = PlayedFile();

  OpenEditor();  // a new scene reads only what is in the data folder
  EXPECT_EQ(Cell(3, 4).picture, art::kEditorBrick);
  EXPECT_EQ(Cell(5, 6).picture, art::kEditorWater);
  EXPECT_EQ(editor->OpenSlotNumber(), 1);
  EXPECT_EQ(editor->MapName(), "MAP 1");
  EXPECT_FALSE(editor->IsDirty());
  Tap(&editor->btnPlay->Owner());
  EXPECT_TRUE(SameBoard(PlayedFile(), painted));
  Block* brick = controller->BlockAt(6, 8);
  EXPECT_TRUE(brick && brick->Owner().ActiveSelf() && brick->Owner().CompareTag("Brick"));
}

// A map saved before there were slots joins the list, and what the editor cannot paint
// (brick quarters, trees over walls, the castle ring) survives an unchanged Play.
TEST_F(MyMapsTest, AnEarlierMapJoinsTheListAndPlaysUnchangedWithEveryQuarter) {
  const TitleMap level = LevelMap(16);
  WriteText(DataFile("MapCreate.json"), WriteTitleMap(level));
  OpenEditor();
  EXPECT_EQ(editor->OpenSlotNumber(), 1);
  EXPECT_EQ(editor->MapName(), "MY MAP");
  EXPECT_FALSE(editor->IsDirty());
  Tap(&editor->btnPlay->Owner());
  const TitleMap played = PlayedFile();
  ASSERT_EQ(played.layers.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(played.layers[i].data == level.layers[i].data) << i;

  // One square painted over changes that square only.
  OpenEditor();
  Paint(0, 0, art::kEditorStone);
  EXPECT_TRUE(editor->IsDirty());
  Tap(&editor->btnSave->Owner());
  TitleMap expected = level;
  for (int t : {0, 1, 56, 57}) expected.layers[0].data[static_cast<size_t>(t)] = 0;
  for (int t : {0, 1, 56, 57}) expected.layers[1].data[static_cast<size_t>(t)] = 0;
  expected.layers[0].data[0] = 11;
  expected.layers[0].data[1] = 12;
  expected.layers[0].data[56] = 25;
  expected.layers[0].data[57] = 26;
  EXPECT_TRUE(SameBoard(PlayedFile(), expected));
  EXPECT_TRUE(PlayedFile().layers[0].data == expected.layers[0].data);
}

TEST_F(MyMapsTest, NewAsksBeforeLeavingChangesAndNeverOverwritesTheSavedMap) {
  OpenEditor();
  Paint(8, 8, art::kEditorStone);
  Tap(&editor->btnSave->Owner());
  const std::string saved = ReadText(DataFile(MapLibrary::SlotFile(1)));
  Paint(8, 9, art::kEditorStone);

  Tap(&editor->btnNew->Owner());
  ASSERT_TRUE(Shown(&Question().Owner()));
  TapLaidOut(&Question().btnNo->Owner());
  EXPECT_EQ(Cell(8, 9).picture, art::kEditorStone) << "no keeps the painting";

  Tap(&editor->btnNew->Owner());
  TapLaidOut(&Question().btnYes->Owner());
  EXPECT_EQ(Cell(8, 8).picture, art::kEditorEmpty);
  EXPECT_EQ(editor->OpenSlotNumber(), 0);
  // Play on the empty board keeps it in a slot of its own.
  Tap(&editor->btnPlay->Owner());
  EXPECT_EQ(ReadText(DataFile(MapLibrary::SlotFile(1))), saved);
  EXPECT_TRUE(SlotHolds(2));

  // An unchanged painting is left without a question.
  OpenEditor();
  Tap(&editor->btnNew->Owner());
  EXPECT_FALSE(Shown(&Question().Owner()));
}

TEST_F(MyMapsTest, ASaveThatFailsOnTheWriterThreadIsToldAndLeavesThePaintingUnkept) {
  FileWriter& files = AppStorage::Current().Files();
  ASSERT_TRUE(files.Start());
  OpenEditor();
  Paint(2, 2, art::kEditorBrick);
  {
    ScopedStorageFault full(StorageFault::DiskFull);
    Tap(&editor->btnSave->Owner());
    files.Sync();
    Frames(1);
  }
  EXPECT_EQ(editor->Notice(), UIDrawMap::kSaveFailed);
  EXPECT_TRUE(editor->IsDirty()) << "leaving asks first: the painting is kept nowhere";
  EXPECT_FALSE(AppStorage::Current().ProgressKept());
  EXPECT_FALSE(std::filesystem::exists(DataFile(MapLibrary::SlotFile(1))));

  // SAVE again, with room on the disk: said saved, and it stays so once written.
  Tap(&editor->btnSave->Owner());
  files.Sync();
  Frames(1);
  EXPECT_EQ(editor->Notice(), "SAVED AS MAP 1");
  EXPECT_FALSE(editor->IsDirty());
  EXPECT_TRUE(SlotHolds(1));
  EXPECT_TRUE(AppStorage::Current().ProgressKept());
}

TEST_F(MyMapsTest, TheListOpensRenamesCopiesAndDeletesAfterAsking) {
  OpenEditor();
  Paint(0, 0, art::kEditorBrick);
  Tap(&editor->btnSave->Owner());
  Tap(&editor->btnMaps->Owner());
  ASSERT_TRUE(Shown(&List().Owner()));
  Frames(1);
  MapListPanel::Card& first = List().cards[0];
  EXPECT_TRUE(Shown(&first.miniature->Owner()));
  EXPECT_FALSE(Shown(&List().cards[1].open->Owner())) << "an empty slot offers nothing";
  // The miniature is a pixel a tile: brick at the top-left corner, ground beside it.
  const Picture* mini = nullptr;
  mini = WebPictures::Find(first.miniature->picture);
  ASSERT_NE(mini, nullptr);
  EXPECT_EQ(mini->width, 56);
  EXPECT_NE(mini->pixels[0], mini->pixels[5]);

  TapLaidOut(&first.copy->Owner());
  EXPECT_TRUE(SlotHolds(2));
  EXPECT_EQ(MapLibrary::Read(2)->name, "MAP 1 COPY");

  TapLaidOut(&List().cards[1].rename->Owner());
  EXPECT_EQ(List().Renaming(), 2);
  List().Type(
      "\x15"
      "fort\bT");  // what a backend posts: a clear, letters, a backspace
  EXPECT_EQ(List().cards[1].name->text, "FORT_");
  List().Type("\n");
  EXPECT_EQ(MapLibrary::Read(2)->name, "FORT");
  TapLaidOut(&List().cards[1].rename->Owner());
  List().Type("\x1b");  // left: the old name stays
  EXPECT_EQ(MapLibrary::Read(2)->name, "FORT");

  TapLaidOut(&List().cards[1].open->Owner());
  EXPECT_EQ(editor->OpenSlotNumber(), 2);
  EXPECT_EQ(editor->MapName(), "FORT");
  EXPECT_EQ(editor->txtMapName->text, "FORT");

  Tap(&editor->btnMaps->Owner());
  TapLaidOut(&List().cards[0].remove->Owner());
  ASSERT_TRUE(Shown(&Question().Owner()));
  TapLaidOut(&Question().btnNo->Owner());
  EXPECT_TRUE(SlotHolds(1));
  TapLaidOut(&List().cards[0].remove->Owner());
  TapLaidOut(&Question().btnYes->Owner());
  EXPECT_FALSE(SlotHolds(1));
  EXPECT_EQ(List().cards[0].name->text, "EMPTY");

  // Deleting the open map leaves the painting on the board, kept nowhere until saved.
  TapLaidOut(&List().cards[1].remove->Owner());
  TapLaidOut(&Question().btnYes->Owner());
  EXPECT_EQ(Cell(0, 0).picture, art::kEditorBrick);
  EXPECT_TRUE(editor->IsDirty());
  TapLaidOut(&List().btnClose->Owner());
  Tap(&editor->btnSave->Owner());
  EXPECT_TRUE(SlotHolds(1));
}

TEST_F(MyMapsTest, PastedCodesAndDroppedFilesGoIntoANewSlotOrChangeNothing) {
  OpenEditor();
  Paint(9, 9, art::kEditorTree);
  Tap(&editor->btnSave->Owner());
  Paint(9, 10, art::kEditorTree);  // a change not saved: the first map in asks before opening
  const std::string code = EncodeMapCode(LevelMap(9), "NINE");
  std::string damaged = code;
  damaged[20] = damaged[20] == 'A' ? 'B' : 'A';
  TitleMap wrongSize = LevelMap(9);
  wrongSize.width = 40;
  struct Case {
    const char* what;
    bool dropped;
    std::string name, text;
    std::string kept;  // the new slot's name; empty when refused
    std::string says;
  };
  const Case cases[] = {
      {"a code", false, "", code, "NINE", ""},
      {"a link", false, "", "http://127.0.0.1:9/index.html?map=" + code, "NINE", ""},
      {"a damaged code", false, "", damaged, "", "damaged"},
      {"a code of a newer version", false, "", "C" + code.substr(1), "", "newer version"},
      {"chat text", false, "", "see you at eight", "", "not a map"},
      {"a map file", true, "Castle Walls.json", WriteTitleMap(LevelMap(3)), "Castle Walls", ""},
      {"a file of another size", true, "odd.json", WriteTitleMap(wrongSize), "", "odd.json"},
      {"a file that is not JSON", true, "notes.json", "{nope", "", "notes.json"},
      {"pasted map text", false, "", WriteTitleMap(LevelMap(4)), "", ""},
  };
  int slot = 1;
  for (const Case& c : cases) {
    const bool before = SlotHolds(slot + 1);
    if (c.dropped) {
      TextInbox::PostDropped({c.name, c.text});
    } else {
      TextInbox::PostPasted(c.text);
    }
    Frames(1);
    if (Shown(&Question().Owner())) {
      EXPECT_EQ(slot, 1) << c.what << " asked with nothing to lose";
      TapLaidOut(&Question().btnYes->Owner());
    }
    const bool refused = c.kept.empty() && !c.says.empty();
    if (refused) {
      EXPECT_EQ(SlotHolds(slot + 1), before) << c.what;
      EXPECT_NE(editor->Notice().find(c.says), std::string::npos)
          << c.what << ": " << editor->Notice();
      continue;
    }
    ++slot;
    ASSERT_TRUE(SlotHolds(slot)) << c.what << ": " << editor->Notice();
    EXPECT_EQ(editor->OpenSlotNumber(), slot) << c.what;
    if (!c.kept.empty()) {
      EXPECT_EQ(editor->MapName(), c.kept) << c.what;
    }
  }
  EXPECT_TRUE(SameBoard(MapLibrary::Read(2)->map, LevelMap(9)));
  EXPECT_EQ(slot, 5);

  // With every slot taken a code is refused and nothing is written.
  for (int s = 1; s <= MapLibrary::kSlots; ++s)
    if (!SlotHolds(s)) MapLibrary::Write(s, NamedMap{LevelMap(1), "FULL"});
  const std::string played = ReadText(DataFile("MapCreate.json"));
  TextInbox::PostPasted(code);
  Frames(1);
  EXPECT_NE(editor->Notice().find("TAKEN"), std::string::npos) << editor->Notice();
  EXPECT_EQ(ReadText(DataFile("MapCreate.json")), played);

  // A new map played then is played, and the player told it is in no slot.
  Tap(&editor->btnNew->Owner());
  Paint(20, 20, art::kEditorWater);
  Tap(&editor->btnPlay->Owner());
  EXPECT_TRUE(controller->BoardBuilt());
  EXPECT_NE(editor->txtSaveNotice->text.find("not listed"), std::string::npos);
  EXPECT_TRUE(editor->txtSaveNotice->Owner().ActiveInHierarchy());
  for (int s = 1; s <= MapLibrary::kSlots; ++s)
    EXPECT_FALSE(SameBoard(MapLibrary::Read(s)->map, PlayedFile())) << s;
}

// Away from the editor a dropped map is kept at once and the menu says so; pasted text,
// which only the editor reads, is let go.
TEST_F(MyMapsTest, AMapDroppedOutsideTheEditorIsKeptAndTold) {
  TextInbox::PostDropped({"/somewhere/Long Walk.json", WriteTitleMap(LevelMap(12))});
  TextInbox::PostDropped({"broken.json", "[]"});
  TextInbox::PostPasted("pasted while in the menu");
  MapLibrary::KeepDroppedMaps();
  ASSERT_TRUE(SlotHolds(1));
  EXPECT_EQ(MapLibrary::Read(1)->name, "Long Walk");
  EXPECT_FALSE(SlotHolds(2));
  EXPECT_NE(RunControl::MenuNotice().find("broken.json"), std::string::npos)
      << RunControl::MenuNotice();
  EXPECT_FALSE(TextInbox::TakePasted());

  // In the menu the line shows at once.
  engine().LoadScene("State");
  Frames(2);
  TextInbox::PostDropped({"Second.json", WriteTitleMap(LevelMap(13))});
  MapLibrary::KeepDroppedMaps();
  Frames(1);
  const Text* notice = FindComponent<Text>("Canvas/Notice");
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->Owner().ActiveInHierarchy());
  EXPECT_NE(notice->text.find("Second.json is kept in MY MAPS"), std::string::npos) << notice->text;
}

TEST_F(MyMapsTest, ShareCopiesTheCodeOrALinkToThePage) {
  std::string copied;
  TextInbox::SetCopier([&copied](std::string_view text) {
    copied = std::string(text);
    return true;
  });
  OpenEditor();
  Paint(7, 7, art::kEditorWater);
  Tap(&editor->btnShare->Owner());
  ASSERT_TRUE(Shown(editor->sharePanel.Get()));
  const MapCodeResult read = DecodeMapCode(copied);
  ASSERT_TRUE(read) << read.error;
  EXPECT_TRUE(SameBoard(*read.map, editor->PaintedMap()));
  EXPECT_EQ(editor->shareLines[0]->text, copied.substr(0, editor->shareLines[0]->text.size()));

  TextInbox::SetPageAddress("https://example.org/tank/");
  engine().GetInput().QueueKey(Key::Escape, true);  // back closes the panel
  Frames(1);
  engine().GetInput().QueueKey(Key::Escape, false);
  Frames(1);
  EXPECT_FALSE(Shown(editor->sharePanel.Get()));
  Tap(&editor->btnShare->Owner());
  // The link on one line, the code on the next; either reads as the map, and so does both.
  EXPECT_EQ(copied.rfind("https://example.org/tank/?map=", 0), 0u) << copied;
  const size_t newline = copied.find('\n');
  ASSERT_NE(newline, std::string::npos);
  for (const std::string& text : {copied, copied.substr(0, newline), copied.substr(newline + 1)}) {
    const MapCodeResult again = DecodeMapCode(text);
    ASSERT_TRUE(again) << text << ": " << again.error;
    EXPECT_TRUE(SameBoard(*again.map, editor->PaintedMap()));
  }
}

// A link's map: its battle at once, its name on the title card, the player's own map left
// alone until they keep the shared one.
TEST_F(MyMapsTest, ASharedMapOpensItsBattleAndOffersToKeepIt) {
  WriteText(DataFile("MapCreate.json"), WriteTitleMap(LevelMap(2)));
  const std::string own = ReadText(DataFile("MapCreate.json"));
  StartOptions start;
  start.mapCode = EncodeMapCode(LevelMap(16), "SIXTEEN");
  ASSERT_TRUE(StartRun(start));
  Frames(3);
  ASSERT_EQ(engine().ActiveScene().Name(), "GameScene");
  controller = ManagerController::Instance;
  editor = controller->goUIDrawMap->GetComponent<UIDrawMap>();
  EXPECT_FALSE(Shown(controller->goUIDrawMap.Get()));
  EXPECT_TRUE(controller->BoardBuilt()) << controller->BoardError();
  EXPECT_TRUE(controller->canSpawnEnemy);
  const Text* name = FindComponent<Text>("Canvas/TitleCard/SharedName/Name");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->text, "SIXTEEN");
  Block* stone = controller->BlockAt(14, 12);  // a stone square of level 16
  ASSERT_TRUE(stone && stone->Owner().ActiveSelf());
  EXPECT_TRUE(stone->Owner().CompareTag("Stone"));
  Frames(200);
  EXPECT_EQ(ReadText(DataFile("MapCreate.json")), own);
  ASSERT_TRUE(Shown(&editor->btnKeep->Owner()));
  Tap(&editor->btnKeep->Owner());
  EXPECT_FALSE(Shown(&editor->btnKeep->Owner()));
  const std::optional<NamedMap> kept = MapLibrary::Read(1);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->name, "SIXTEEN");
  EXPECT_TRUE(SameBoard(kept->map, LevelMap(16)));
  EXPECT_EQ(ReadText(DataFile("MapCreate.json")), own);
}

}  // namespace
}  // namespace tb
