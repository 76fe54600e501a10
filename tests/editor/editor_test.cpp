/*
 * Drives the map editor panel without a battle: picking a palette entry, painting cells with the
 * pointer, clearing the board and saving it. Pointer input reaches UIDrawMap over simulated frames
 * and changes the picture name on a cell's image; GenMap, or the Play button, then turns those
 * names into tile codes in MapCreate.json. The tests read the pictures directly and load the file
 * back through LoadBoardMap. SetUp builds and shows the panel first, as the tests reach cells and
 * palette entries through it.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "art/art_names.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_image.h"
#include "game/battle/manager_controller.h"
#include "game/board/map_load.h"
#include "game/editor/editor_grid.h"
#include "game/editor/title_ui_info.h"
#include "game/editor/ui_draw_map.h"
#include "scenes/battle_parts.h"
#include "tests/menus/scene_fixture.h"
#include "tests/support/temp_folder.h"

namespace tb {
namespace {

// The editor panel as the battle scene builds it, shown, with a controller that never
// comes live (so nothing of the battle runs beside it).
class EditorTest : public testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    engine().RegisterScene("Editor", [this] {
      GameObject& dormant = engine().CreateObject("Controller");
      // The object is switched off before the controller is added; in the other order the
      // controller would land on an active object and could start up.
      dormant.SetActive(false);
      controller = dormant.AddComponent<ManagerController>();
      Canvas& canvas = CreateCanvas("Canvas", 0, 0.5f);
      BuildEditorParts(*controller, canvas.Owner());
    });
    engine().LoadScene("Editor");
    Frames(1);
    panel = controller->goUIDrawMap;
    ASSERT_TRUE(panel);
    panel->SetActive(true);
    editor = panel->GetComponent<UIDrawMap>();
    Frames(1);
  }

  GameObject& Cell(int r, int k) { return *editor->boardMid->GetChild(r)->GetChild(k); }
  // Hands out a reference, so a test can also write a picture into a cell without going through
  // the pointer.
  std::string& Picture(int r, int k) { return Cell(r, k).GetComponent<UiImage>()->picture; }
  GameObject& Entry(int i) { return *editor->gridButtonDraw->GetChild(i); }

  // Keeps the raw text in savedText for checks on the format. If loading fails it records the
  // failure and returns a default map, so callers check the number of layers before they index
  // them.
  TitleMap SavedMap() {
    savedText = tb::testing::ReadText(DataFile("MapCreate.json"));
    MapLoad load = LoadBoardMap(savedText, "MapCreate.json");
    EXPECT_TRUE(load) << load.error;
    return load ? *load.map : TitleMap{};
  }
  static int NonZero(const Layer& layer) {
    int n = 0;
    for (int32_t code : layer.data) n += code != 0;
    return n;
  }

  Handle<ManagerController> controller;
  Handle<GameObject> panel;
  Handle<UIDrawMap> editor;
  std::string savedText;
};

TEST_F(EditorTest, GridPaletteAndReservedCells) {
  ASSERT_EQ(editor->boardMid->ChildCount(), kEditorCells);
  for (int r = 0; r < kEditorCells; ++r) {
    ASSERT_EQ(editor->boardMid->GetChild(r)->ChildCount(), kEditorCells);
    for (int k = 0; k < kEditorCells; ++k) {
      EXPECT_EQ(Cell(r, k).CompareTag("Brick"), !IsFixedEditorCell(r, k)) << r << "," << k;
    }
  }
  // Castle, both starts and spawn cells are reserved; the corners and the cells just
  // beside player two's start are not.
  constexpr std::pair<int, int> kFixed[] = {{26, 13}, {27, 14}, {25, 9}, {26, 11}, {25, 16},
                                            {26, 18}, {1, 1},   {2, 14}, {1, 26}};
  constexpr std::pair<int, int> kFree[] = {{0, 0},   {27, 27}, {27, 0},  {0, 27}, {3, 3},
                                           {27, 12}, {24, 9},  {24, 17}, {25, 19}};
  for (auto [r, k] : kFixed) EXPECT_TRUE(IsFixedEditorCell(r, k)) << r << "," << k;
  for (auto [r, k] : kFree) EXPECT_FALSE(IsFixedEditorCell(r, k)) << r << "," << k;
  ASSERT_EQ(editor->gridButtonDraw->ChildCount(), 5);
  for (int i = 0; i < 5; ++i) {
    auto* info = Entry(i).GetComponent<TitleUIInfo>();
    EXPECT_EQ(info->id, i);
    EXPECT_EQ(info->img->picture, art::kEditorPalette[static_cast<size_t>(i)]);
  }
  EXPECT_EQ(editor->FindIcon(), art::kEditorEmpty);
  // The palette has ids 0 to 4, so 9 finds nothing, and the icon comes back as an empty string
  // rather than as the empty-cell picture.
  editor->idSelect = 9;  // matches no entry: paints no picture
  EXPECT_EQ(editor->FindIcon(), "");
}

TEST_F(EditorTest, GenMapWritesTheCodesOfEachPaintedCell) {
  struct Case {
    const char* name;
    std::vector<std::tuple<int, int, std::string_view>> cells;
    std::vector<std::pair<int, int32_t>> terrain;  // index, code
    std::vector<std::pair<int, int32_t>> tree;
  };
  // A cell covers two by two tiles, and a tile's index is row * 56 + column. Cell (27, 27) starts
  // at tile (54, 54): 54 * 56 + 54 = 3078, then 3079 beside it, and 3134 and 3135 one row further
  // down.
  const Case cases[] = {
      {"empty", {}, {}, {}},
      {"brick at 0,0", {{0, 0, art::kEditorBrick}}, {{0, 9}, {1, 10}, {56, 23}, {57, 24}}, {}},
      {"tree at 27,27",
       {{27, 27, art::kEditorTree}},
       {},
       {{3078, 37}, {3079, 38}, {3134, 51}, {3135, 52}}},
      {"stone and water",
       {{0, 1, art::kEditorStone}, {1, 0, art::kEditorWater}},
       {{2, 11}, {3, 12}, {58, 25}, {59, 26}, {112, 13}, {113, 14}, {168, 27}, {169, 28}},
       {}},
      {"reserved castle cell and a stray picture",
       {{26, 13, art::kEditorBrick}, {5, 5, "x"}},
       {},
       {}},
  };
  for (const Case& c : cases) {
    // The cases share one editor, so the board is cleared first; a picture left from the case
    // before would add codes to this one.
    editor->OnClickEase();
    // Writing the picture directly skips the pointer's refusal of reserved cells, so the castle
    // case shows that GenMap leaves them out by itself.
    for (auto [r, k, picture] : c.cells) Picture(r, k) = std::string(picture);
    editor->GenMap();
    TitleMap map = SavedMap();
    ASSERT_EQ(map.layers.size(), 3u) << c.name;
    EXPECT_EQ(map.layers[0].name, "Terrain");
    EXPECT_EQ(map.layers[1].name, "Tree");
    EXPECT_EQ(map.layers[2].name, "RockProtect");
    for (const Layer& layer : map.layers) EXPECT_EQ(layer.data.size(), 3136u) << c.name;
    // The counts and the listed codes work together: the codes must be where the case says, and
    // the count rules out a stray one elsewhere.
    EXPECT_EQ(NonZero(map.layers[0]), static_cast<int>(c.terrain.size())) << c.name;
    EXPECT_EQ(NonZero(map.layers[1]), static_cast<int>(c.tree.size())) << c.name;
    EXPECT_EQ(NonZero(map.layers[2]), 0) << c.name;
    for (auto [index, code] : c.terrain) EXPECT_EQ(map.layers[0].data[index], code) << c.name;
    for (auto [index, code] : c.tree) EXPECT_EQ(map.layers[1].data[index], code) << c.name;
    // One compact line, fields in order.
    EXPECT_EQ(savedText, WriteTitleMap(map)) << c.name;
    EXPECT_EQ(savedText.rfind("{\"height\":56,\"width\":56,\"layers\":[{\"data\":[", 0), 0u);
  }
}

TEST_F(EditorTest, ADragPaintsEveryCellItCrosses) {
  Tap(&Entry(1));  // brick
  EXPECT_EQ(editor->idSelect, 1);
  EXPECT_TRUE(Entry(1).FindChild("Mark")->ActiveSelf());
  EXPECT_FALSE(Entry(0).FindChild("Mark")->ActiveSelf());

  Pointer(PointerPhase::Down, ScreenCentre(Cell(10, 3)));
  Frames(1);
  // A frame runs after each move so that the panel sees the pointer over columns 4, 5, 6, 7 and 8
  // in turn, with no jump between cells.
  for (int k = 4; k <= 8; ++k) {
    Pointer(PointerPhase::Move, ScreenCentre(Cell(10, k)));
    Frames(1);
  }
  Pointer(PointerPhase::Up, ScreenCentre(Cell(10, 8)));
  Frames(1);
  for (int k = 3; k <= 8; ++k) EXPECT_EQ(Picture(10, k), art::kEditorBrick) << k;
  EXPECT_EQ(Picture(10, 2), art::kEditorEmpty);
  EXPECT_EQ(Picture(10, 9), art::kEditorEmpty);
  EXPECT_EQ(Picture(11, 5), art::kEditorEmpty);

  // Moving without a press paints nothing; reserved cells never take paint.
  Pointer(PointerPhase::Move, ScreenCentre(Cell(12, 5)));
  Frames(1);
  EXPECT_EQ(Picture(12, 5), art::kEditorEmpty);
  Tap(&Cell(26, 13));
  EXPECT_EQ(Picture(26, 13), art::kEditorEmpty);
  // A palette entry under the pointer is not painted either.
  Tap(&Entry(3));
  EXPECT_EQ(Entry(3).GetComponent<UiImage>()->picture, art::kEditorTree);
}

// A swipe faster than the frames: the pointer jumps several cells between two frames, and
// every cell on the line between them takes the paint, none beside it.
TEST_F(EditorTest, AFastStrokePaintsEveryCellOnItsPath) {
  // The cells a segment of screen points crosses, found by sampling it finely.
  Canvas* canvas = Cell(0, 0).GetComponent<RectTransform>()->GetCanvas();
  std::vector<std::pair<std::pair<int, int>, UiRect>> rects;
  for (int r = 0; r < kEditorCells; ++r) {
    for (int k = 0; k < kEditorCells; ++k) {
      rects.push_back({{r, k}, Cell(r, k).GetComponent<RectTransform>()->CanvasRect()});
    }
  }
  auto crossed = [&](Vector2 from, Vector2 to) {
    std::set<std::pair<int, int>> cells;
    // This takes 2001 points per segment, ends included. The longest single jump below, the steep
    // slant, spans 17 rows, which leaves over 100 samples for each row.
    for (int i = 0; i <= 2000; ++i) {
      const Vector2 p = canvas->ScreenToCanvas(from + (to - from) * (static_cast<float>(i) / 2000));
      for (const auto& [cell, rect] : rects) {
        if (rect.Contains(p)) cells.insert(cell);
      }
    }
    return cells;
  };
  Tap(&Entry(2));  // stone
  struct Case {
    const char* name;
    std::pair<int, int> from, to;
    int moves;
  };
  const Case cases[] = {
      {"across a row", {10, 3}, {10, 18}, 3},
      {"a shallow slant", {4, 2}, {8, 24}, 2},
      {"a steep slant, upward", {23, 20}, {6, 16}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    editor->OnClickEase();
    const Vector2 from = ScreenCentre(Cell(c.from.first, c.from.second));
    const Vector2 to = ScreenCentre(Cell(c.to.first, c.to.second));
    std::set<std::pair<int, int>> path;
    Pointer(PointerPhase::Down, from);
    Frames(1);
    Vector2 at = from;
    for (int i = 1; i <= c.moves; ++i) {
      // Stops are measured from the start of the stroke, not from the last stop: three moves from
      // column 3 to 18 land on columns 8, 13 and 18.
      const Vector2 next = from + (to - from) * (static_cast<float>(i) / c.moves);
      path.merge(crossed(at, next));
      at = next;
      Pointer(PointerPhase::Move, at);
      Frames(1);
    }
    Pointer(PointerPhase::Up, at);
    Frames(1);
    // Without this, a sampler that found no cells would give an empty path, and a stroke that
    // painted nothing would pass.
    ASSERT_GT(path.size(), 10u);
    for (int r = 0; r < kEditorCells; ++r) {
      for (int k = 0; k < kEditorCells; ++k) {
        const bool painted = Picture(r, k) == art::kEditorStone;
        // Both directions are tested: a crossed cell must be painted, and a cell off the path must
        // not be. A reserved cell has to stay unpainted even when crossed.
        EXPECT_EQ(painted, path.count({r, k}) > 0 && !IsFixedEditorCell(r, k)) << r << "," << k;
      }
    }
  }
}

TEST_F(EditorTest, ClearAllThenPlaySavesAnEmptyMapAndClosesThePanel) {
  Tap(&Entry(2));
  for (int k = 0; k < 6; ++k) Tap(&Cell(0, k));
  // Confirms there is something to clear; otherwise the checks after the clear button would hold
  // on an untouched board.
  EXPECT_EQ(Picture(0, 5), art::kEditorStone);
  Tap(&editor->btnEase->Owner());
  for (int k = 0; k < 6; ++k) EXPECT_EQ(Picture(0, k), art::kEditorEmpty);
  EXPECT_TRUE(UIDrawMap::IsEditing());

  Tap(&editor->btnPlay->Owner());
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_FALSE(UIDrawMap::IsEditing());
  TitleMap map = SavedMap();
  ASSERT_EQ(map.layers.size(), 3u);
  for (const Layer& layer : map.layers) EXPECT_EQ(NonZero(layer), 0);
}

TEST_F(EditorTest, CreateMapFillsTheBoardFromTheRowTemplate) {
  GameObject& board = engine().CreateObject("Board");
  GameObject& row = engine().CreateObject("Row", &board);
  row.SetActive(false);
  editor->boardMid = board;
  editor->titleObj = row;
  editor->heigh = 28;
  // The hidden row is both the template and one of the rows: the board starts with that single
  // child, and CreateMap shows it and adds 27 more to reach 28.
  editor->CreateMap();
  EXPECT_TRUE(row.ActiveSelf());
  EXPECT_EQ(board.ChildCount(), 28);
}

}  // namespace
}  // namespace tb
