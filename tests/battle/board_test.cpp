/*
 * Builds small maps in code, loads them through ManagerController and checks the blocks, ring
 * stones, gifts and pooled copies that result. The controller is switched off, so each test calls
 * one board operation directly and reads the outcome from the grid, the object tree or the pool
 * counts. Blocks are copies of one template: building a map spawns them and RecyleAll returns
 * those the grid still holds. Later tests use the same fixture for collider lists, the spawn flash
 * and the castle, where game time or the battle state matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "art/art_names.h"
#include "engine/log/log.h"
#include "engine/physics/scene/box_collider.h"
#include "engine/render/scene/sprite_renderer.h"
#include "engine/time/time.h"
#include "game/board/block.h"
#include "game/board/init_tank.h"
#include "game/board/object_pool.h"
#include "game/combat/castle.h"
#include "game/combat/gift.h"
#include "tests/battle/battle_fixture.h"

namespace tb {
namespace {

using testing::BattleTest;

// Positions are sums of float steps of 0.12, so exact comparison would fail on rounding; this
// tolerance is still far smaller than a tile.
constexpr float kEps = 1e-4f;

// A controller with its board parts but no battle around it (it never starts).
class BoardTest : public BattleTest {
 protected:
  // The template needs its components and its pool before a map is built, since every block is a
  // copy of it. The pool starts with no copies, so a later CountPooled shows just what was handed
  // back. The gift starts switched off because CreateGift is what switches it on.
  void SetUp() override {
    BattleTest::SetUp();
    blockTemplate = &engine.CreateTemplate("Block");
    blockTemplate->AddComponent<Block>();
    blockTemplate->AddComponent<BoxCollider>();
    blockTemplate->AddComponent<SpriteRenderer>();
    ObjectPool::CreatePool(blockTemplate, 0);
    gameMap = &engine.CreateObject("GameMap");
    gift = &engine.CreateObject("Gift");
    gift->AddComponent<Gift>();
    gift->AddComponent<SpriteRenderer>();
    gift->SetActive(false);
    c = MakeController();
  }

  ManagerController* MakeController() {
    GameObject& o = engine.CreateObject("ManagerController");
    ManagerController& controller = o.AddComponent<ManagerController>();
    controller.SetEnabled(false);  // board operations only
    controller.BlockTemplate = blockTemplate;
    controller.GameMap = gameMap;
    controller.GiftObject = gift;
    // The lists are filled in picture order because a map code is one more than its index here:
    // code 9 shows picture 8. Shortening ImgsBlock therefore removes the highest codes.
    for (int i = 0; i < art::kBlockPictureCount; ++i)
      controller.ImgsBlock.push_back(art::BlockPictureName(i));
    for (int i = 0; i < art::kGiftPictureCount; ++i)
      controller.ImgsGift.push_back(art::GiftPictureName(i));
    return &controller;
  }

  // Every test map is written as map 1, replacing the one before it, and then loaded from there,
  // so the map reader is exercised along with the building.
  void Build(const TitleMap& map) {
    WriteMap(1, map);
    c->CreateMap(1);
  }

  // The count goes by template, not by grid entry, so a block that has dropped out of the grid is
  // still counted.
  int Built() { return ObjectPool::CountSpawned(blockTemplate); }
  int Copies() { return Built() + ObjectPool::CountPooled(blockTemplate); }
  // Measured on the collider in world space, so the collider's offset is included; the object's
  // own position would not show a shifted box.
  static Vector2 BoxCentre(const Block& b) {
    return b.Owner().GetComponent<BoxCollider>()->WorldBox().Center();
  }
  static Vector2 BoxSize(const Block& b) {
    return b.Owner().GetComponent<BoxCollider>()->WorldBox().Size();
  }

  GameObject* blockTemplate = nullptr;
  GameObject* gameMap = nullptr;
  GameObject* gift = nullptr;
  ManagerController* c = nullptr;
};

// No map is built and the controller never starts, so these values must already be set when the
// component is added. Centres of 56 tiles spaced 0.12 apart span 55 * 0.12 = 6.60, hence 3.30 to
// either side of the middle. Rows count downwards while y grows upwards, which is why Margin.y is
// negative.
TEST_F(BoardTest, GridAndMarginAreSizedAtCreation) {
  EXPECT_NEAR(c->Margin.x, 3.30f, kEps);
  EXPECT_NEAR(c->Margin.y, -3.30f, kEps);
  EXPECT_EQ(c->BlocksRows, 56);
  EXPECT_EQ(c->BlocksCols, 56);
  EXPECT_NEAR(c->TilePosition(0, 0).x, -3.30f, kEps);
  EXPECT_NEAR(c->TilePosition(0, 0).y, 3.30f, kEps);
  EXPECT_NEAR(c->TilePosition(55, 55).x, 3.30f, kEps);
  EXPECT_NEAR(c->TilePosition(55, 55).y, -3.30f, kEps);
}

// A brick code fills one tile, so a full terrain gives 56 * 56 = 3136 blocks.
TEST_F(BoardTest, AFullBrickTerrainBuildsEveryQuarterWithAnUnshiftedBox) {
  Build(MakeMap({{"Terrain", [](int, int) { return 9; }}}));
  EXPECT_EQ(Built(), 3136);
  // The strides of 11 and 7 sample 48 tiles, odd and even ones alike, and take in both the first
  // and the last row.
  for (int r = 0; r < 56; r += 11) {
    for (int col = 0; col < 56; col += 7) {
      Block* b = c->BlockAt(r, col);
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->Owner().Name(), "Brick[" + std::to_string(r) + "," + std::to_string(col) + "]");
      EXPECT_EQ(b->Owner().Tag(), "Brick");
      EXPECT_EQ(b->Owner().Parent(), gameMap);
      EXPECT_EQ(b->Sprite()->PictureName(), art::BlockPictureName(8));
      EXPECT_NEAR(BoxSize(*b).x, 0.12f, kEps);
      EXPECT_NEAR(BoxSize(*b).y, 0.12f, kEps);
      EXPECT_NEAR(BoxCentre(*b).x, 0.12f * col - 3.30f, kEps);
      EXPECT_NEAR(BoxCentre(*b).y, 3.30f - 0.12f * r, kEps);
    }
  }
}

// Stone, water and trees cover two tiles by two and are anchored at the upper left one, so the
// map's codes count only where row and column are both even. Bricks are single tiles and may stand
// anywhere.
TEST_F(BoardTest, SquaresBuildOnlyAtEvenAnchorsWithTheirBoxOverTheSquare) {
  struct Case {
    const char* layer;
    int code, row, col;
    const char* tag;  // nullptr: builds nothing
  };
  // The rows that build nothing cover an odd row or column, negative codes, a tree code in the
  // Terrain layer and a layer name in the wrong case.
  const Case cases[] = {
      {"Terrain", 9, 0, 0, "Brick"},  {"Terrain", 9, 3, 7, "Brick"},
      {"Terrain", 11, 1, 1, nullptr}, {"Terrain", 11, 0, 1, nullptr},
      {"Terrain", 11, 2, 2, "Stone"}, {"Terrain", 26, 2, 4, "Stone"},
      {"Terrain", 13, 6, 8, "Water"}, {"Terrain", 41, 10, 10, "Water"},
      {"Terrain", -9, 0, 0, nullptr}, {"Terrain", 37, 4, 4, nullptr},
      {"Tree", 37, 4, 6, "Tree"},     {"Tree", 37, 4, 7, nullptr},
      {"Tree", -1, 4, 6, nullptr},    {"terrain", 9, 0, 0, nullptr},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.layer) + " " + std::to_string(k.code) + " at " +
                 std::to_string(k.row) + "," + std::to_string(k.col));
    // Blocks of the previous case go back first, so that Built() counts this case alone.
    c->RecyleAll();
    Build(MakeMap({{k.layer, Only(k.row, k.col, k.code)}}));
    if (!k.tag) {
      EXPECT_EQ(Built(), 0);
      continue;
    }
    ASSERT_EQ(Built(), 1);
    Block* b = c->BlockAt(k.row, k.col);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Owner().Tag(), k.tag);
    EXPECT_EQ(b->Id, k.code);
    const Vector2 tile = c->TilePosition(k.row, k.col);
    BoxCollider* box = b->Owner().GetComponent<BoxCollider>();
    if (std::string(k.tag) == "Tree") {
      EXPECT_FALSE(box->IsEnabled());
      EXPECT_EQ(b->Sprite()->SortingOrder(), 2);
    } else if (std::string(k.tag) == "Brick") {
      EXPECT_TRUE(box->IsEnabled());
      EXPECT_NEAR(BoxCentre(*b).x, tile.x, kEps);
    } else {
      EXPECT_TRUE(box->IsEnabled());
      EXPECT_NEAR(BoxSize(*b).x, 0.24f, kEps);
      // The anchor is the upper left of the four tiles, so the box centre lies half a tile right
      // and down. For the stone at 2,2 the tile is at (-3.06, 3.06) and the box centre at (-3.00,
      // 3.00).
      EXPECT_NEAR(BoxCentre(*b).x, tile.x + 0.06f, kEps);
      EXPECT_NEAR(BoxCentre(*b).y, tile.y - 0.06f, kEps);
    }
  }
}

// A grid tile holds one block, and the tree replaces the stone there. RecyleAll reaches blocks
// through the grid, so the stone stays on the map, active and still counted as spawned.
TEST_F(BoardTest, ATreeOverAStoneTakesItsGridEntryAndTheStoneIsNeverRecycled) {
  Build(MakeMap({{"Terrain", Only(8, 8, 11)}, {"Tree", Only(8, 8, 37)}}));
  ASSERT_EQ(Built(), 2);
  EXPECT_EQ(c->BlockAt(8, 8)->Owner().Tag(), "Tree");
  GameObject* stone = gameMap->FindChild("Stone[8,8]");
  ASSERT_NE(stone, nullptr);
  c->RecyleAll();
  EXPECT_EQ(Built(), 1) << "the stone is no longer in the grid";
  EXPECT_TRUE(stone->ActiveSelf());
  EXPECT_EQ(stone->Parent(), gameMap);
}

TEST_F(BoardTest, CodesWithoutAPictureBuildNothingAndAreLogged) {
  // Codes past the last picture are refused with the map; a scene with fewer pictures
  // than codes still builds nothing where a picture is missing.
  Build(MakeMap({{"Tree", Only(4, 6, 57)}}));
  EXPECT_EQ(Built(), 0);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "map Maps/Map1 layer \"Tree\" holds 57"));
  // Forty pictures serve codes 1 to 40, so 41 and 50 now have none although the map itself is
  // accepted.
  c->ImgsBlock.resize(40);
  Build(MakeMap({{"Tree", Only(4, 6, 41)}, {"RockProtect", Only(50, 24, 50)}}));
  EXPECT_EQ(Built(), 0);
  EXPECT_TRUE(c->RocksProtect.empty());
  EXPECT_TRUE(
      Log::Contains(LogLevel::Error, "Tree layer: 1 square(s) with a code that has no picture"));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "RockProtect layer"));
  Build(MakeMap({{"Tree", Only(4, 6, 40)}}));
  EXPECT_EQ(Built(), 1) << "40 is then the last code with a picture";
}

// The first map leaves one copy in the pool whose collider was switched off for a tree. Reused
// copies keep their old state, so building has to set the collider's enabled flag, size and offset
// again.
TEST_F(BoardTest, RingStonesStartHiddenOutsideTheGridWithAStoneBoxEvenOnAReusedTree) {
  Build(MakeMap({{"Tree", Only(50, 24, 37)}}));
  c->RecyleAll();
  ASSERT_EQ(ObjectPool::CountPooled(blockTemplate), 1);
  Build(MakeMap({{"Terrain", Only(50, 24, 9)}, {"RockProtect", Only(50, 24, 11)}}));
  ASSERT_EQ(c->RocksProtect.size(), 1u);
  Block* ring = c->RocksProtect[0].Get();
  EXPECT_FALSE(ring->Owner().ActiveSelf());
  EXPECT_EQ(ring->Owner().Tag(), "Stone");
  EXPECT_EQ(ring->Sprite()->SortingOrder(), 2);
  // The ring stone lies over a brick that keeps the grid entry; the stone is reachable only
  // through RocksProtect.
  EXPECT_NE(c->BlockAt(50, 24), ring);
  BoxCollider* box = ring->Owner().GetComponent<BoxCollider>();
  EXPECT_TRUE(box->IsEnabled()) << "the reused copy was a tree with its box off";
  EXPECT_NEAR(box->Size().x, 0.24f, kEps);
  EXPECT_NEAR(box->Offset().x, 0.06f, kEps);
  EXPECT_NEAR(box->Offset().y, -0.06f, kEps);
}

// The ring stone at 50,24 covers columns 24 and 25 of rows 50 and 51. Only row 50 has bricks, so
// Reset must switch two quarters on and step over two empty entries.
TEST_F(BoardTest, ResetBringsBackTheQuartersUnderARingStoneAndSkipsEmptyTiles) {
  Build(MakeMap({{"Terrain", [](int r, int col) { return r == 50 && col < 26 ? 9 : 0; }},
                 {"RockProtect", Only(50, 24, 11)}}));
  Block* left = c->BlockAt(50, 24);
  Block* right = c->BlockAt(50, 25);
  left->Owner().SetActive(false);
  right->Owner().SetActive(false);
  c->RocksProtect[0]->Reset();
  EXPECT_TRUE(left->Owner().ActiveSelf());
  EXPECT_TRUE(right->Owner().ActiveSelf());
  EXPECT_EQ(c->BlockAt(51, 24), nullptr);
}

// Of columns 24 to 30 only the even ones anchor a square, which gives four ring stones. With
// RockPos empty all stay hidden; with two entries the first two show and the third does not.
TEST_F(BoardTest, RepairStoneShowsAsManyRingStonesAsRockPosHolds) {
  Build(MakeMap({{"RockProtect",
                  [](int r, int col) { return r == 50 && col >= 24 && col <= 30 ? 11 : 0; }}}));
  ASSERT_EQ(c->RocksProtect.size(), 4u);
  c->RepairStone();
  for (auto& s : c->RocksProtect) EXPECT_FALSE(s->Owner().ActiveSelf());
  c->RockPos.resize(2);
  c->RepairStone();
  EXPECT_TRUE(c->RocksProtect[1]->Owner().ActiveSelf());
  EXPECT_FALSE(c->RocksProtect[2]->Owner().ActiveSelf());
}

TEST_F(BoardTest, ThePlayerStartIsFixedWhateverTheMapHolds) {
  Build(MakeMap({{"Terrain", [](int, int) { return 11; }}}));
  EXPECT_NEAR(c->PlayerPos.x, -0.72f, kEps);
  EXPECT_NEAR(c->PlayerPos.y, -2.88f, kEps);
}

// Gifts lie on corners shared by four tiles, half a tile right and down of a tile centre. Tile 4,4
// is at x = -2.82, giving -2.76, and tile 49,49 is at 2.58, giving 2.64.
TEST_F(BoardTest, GiftPositionsSpanTheInnerBoardAndTypesFollowTheTable) {
  const Vector2 half{0.06f, -0.06f};
  EXPECT_NEAR((c->TilePosition(4, 4) + half).x, -2.76f, kEps);
  EXPECT_NEAR((c->TilePosition(4, 4) + half).y, 2.76f, kEps);
  EXPECT_NEAR((c->TilePosition(49, 49) + half).x, 2.64f, kEps);
  EXPECT_NEAR((c->TilePosition(49, 49) + half).y, -2.64f, kEps);
  for (int i = 0; i < 500; ++i) {
    const Vector2 p = c->GetGiftPos();
    ASSERT_GE(p.x, -2.76f - kEps);
    ASSERT_LE(p.x, 2.64f + kEps);
    ASSERT_GE(p.y, -2.64f - kEps);
    ASSERT_LE(p.y, 2.76f + kEps);
    // On the meeting point of four tiles.
    ASSERT_NEAR(std::remainder(p.x + 3.36f, 0.12f), 0, 1e-3f);
    ASSERT_NEAR(std::remainder(p.y + 3.36f, 0.12f), 0, 1e-3f);
  }
  // Each pair of rows is the first and last draw of one type, so a boundary moved by one fails.
  // The spans are 70, 105, 119, 49, 119, 119 and 119 draws, 700 in all.
  const std::pair<int, int> table[] = {{0, 0},   {69, 0},  {70, 1},  {174, 1}, {175, 2},
                                       {293, 2}, {294, 3}, {342, 3}, {343, 4}, {461, 4},
                                       {462, 5}, {580, 5}, {581, 6}, {699, 6}};
  for (auto [d, type] : table) EXPECT_EQ(ManagerController::GiftTypeFor(d), type) << d;
}

// The 20 seconds run from the moment the gift is switched on. Drops at 10 s move it but leave the
// clock alone, so it is still there at 19.9 s and gone at 20.1 s.
TEST_F(BoardTest, OneGiftMovesAndChangesKindAndLiesTwentySecondsFromBeingSwitchedOn) {
  c->CreateGift();
  Gift* g = gift->GetComponent<Gift>();
  ASSERT_TRUE(gift->ActiveSelf());
  EXPECT_EQ(gift->GetComponent<SpriteRenderer>()->PictureName(), art::GiftPictureName(g->IdGift));
  const Vector3 first = gift->Position();
  Seconds(10);
  int moved = 0;
  // A random place may repeat, so five drops are made and a single move is enough.
  for (int i = 0; i < 5; ++i) {
    c->CreateGift();
    if (!(gift->Position() == first)) ++moved;
  }
  EXPECT_GT(moved, 0);
  Seconds(9.9f);
  EXPECT_TRUE(gift->ActiveSelf()) << "a drop on a lying gift restarts nothing";
  Seconds(0.2f);
  EXPECT_FALSE(gift->ActiveSelf());
  c->CreateGift();
  Seconds(19.9f);
  EXPECT_TRUE(gift->ActiveSelf()) << "switched on again: a fresh 20 s";
  Seconds(0.2f);
  EXPECT_FALSE(gift->ActiveSelf());
}

TEST_F(BoardTest, RecyleAllReturnsShotAwayBricksAndASecondCallLosesNothing) {
  Build(MakeMap({{"Terrain", [](int r, int) { return r < 10 ? 24 : 0; }}}));
  ASSERT_EQ(Built(), 560);
  // Bricks that were shot away are inactive but still in the grid, and RecyleAll must return them
  // as well. Ten rows of 56 make the 560.
  for (GameObject& b : gameMap->Children()) b.SetActive(false);
  c->RecyleAll();
  EXPECT_EQ(Built(), 0);
  EXPECT_EQ(ObjectPool::CountPooled(blockTemplate), 560);
  c->RecyleAll();
  Frames(1);
  EXPECT_EQ(ObjectPool::CountPooled(blockTemplate), 560);
}

TEST_F(BoardTest, GetBlockPlacesOneRandomBrickQuarter) {
  c->GetBlock(3, 10);
  Block* b = c->BlockAt(3, 10);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Owner().Name(), "Brick[3,10]");
  EXPECT_TRUE(b->Id == 9 || b->Id == 10 || b->Id == 23 || b->Id == 24);
  EXPECT_TRUE(b->Owner().GetComponent<BoxCollider>()->IsEnabled());
}

// CheckExit returns false when the collider is in the list and true when it is not. Its search
// removes dead handles on the way and stops at a match: finding box 2 drops box 1 but leaves box
// 3, so four remain. A collider not listed makes it walk to the end, which drops box 3 too.
TEST_F(BoardTest, CheckExitStopsAtTheColliderAndDropsDestroyedOnesItPassed) {
  std::vector<BoxCollider*> boxes;
  for (int i = 0; i < 5; ++i)
    boxes.push_back(&engine.CreateObject("b").AddComponent<BoxCollider>());
  std::vector<Handle<BoxCollider>> list = {boxes[0], boxes[1], boxes[2], boxes[3], boxes[4]};
  Destroy(boxes[1]->Owner());
  Destroy(boxes[3]->Owner());
  EXPECT_FALSE(ManagerController::CheckExit(list, boxes[2]));
  EXPECT_EQ(list.size(), 4u) << "only the destroyed entry before the match goes";
  BoxCollider& other = engine.CreateObject("o").AddComponent<BoxCollider>();
  EXPECT_TRUE(ManagerController::CheckExit(list, &other));
  EXPECT_EQ(list.size(), 3u);
}

TEST_F(BoardTest, TheSpawnFlashGoesBackToItsPoolAfterOneSecondOfGameTime) {
  GameObject& flash = engine.CreateTemplate("InitTank");
  flash.AddComponent<InitTank>();
  ObjectPool::CreatePool(&flash, 0);
  GameObject* copy = ObjectPool::Spawn(&flash, Vector3(1, 2, 0));
  Frames(2);
  EXPECT_EQ(copy->Parent(), gameMap);
  // With time stopped the flash must outlast three seconds of frames, since its second is counted
  // in game time.
  Time::SetTimeScale(0);
  Seconds(3);
  EXPECT_TRUE(copy->ActiveSelf()) << "paused";
  Time::SetTimeScale(1);
  Seconds(1);
  EXPECT_FALSE(copy->ActiveSelf());
  EXPECT_EQ(ObjectPool::CountPooled(&flash), 1);

  GameObject& loose = engine.CreateTemplate("Unpooled");
  loose.AddComponent<InitTank>();
  // Held by a handle because the object is destroyed, not pooled; a plain pointer would dangle,
  // while the handle turns false.
  Handle<GameObject> fresh = ObjectPool::Spawn(&loose);
  Seconds(1.1f);
  EXPECT_FALSE(fresh) << "a copy of a template without a pool is destroyed";
}

TEST_F(BoardTest, TheCastleShowsItsRuinAndEndsTheBattle) {
  GameObject& o = engine.CreateObject("Castle");
  Castle& castle = o.AddComponent<Castle>();
  SpriteRenderer& look = o.AddComponent<SpriteRenderer>();
  castle.ImgDie = "ruin";
  // The controller never starts here, so the running state a battle would have is set by hand
  // before the castle falls.
  c->GameState = ManagerController::kRunning;
  castle.Gameover(false);
  EXPECT_EQ(look.PictureName(), "ruin");
  EXPECT_EQ(c->GameState, ManagerController::kLost);
}

}  // namespace
}  // namespace tb
