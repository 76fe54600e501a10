#include <string>

#include "art/art_names.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/listen_while_alive.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_basics.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_image.h"
#include "game/battle/manager_controller.h"
#include "game/editor/editor_grid.h"
#include "game/editor/title_ui_info.h"
#include "game/editor/ui_draw_map.h"
#include "game/store/more_game.h"
#include "scenes/battle_parts.h"

namespace tb {
namespace {

using namespace ui;

constexpr float kCell = 24;
constexpr float kBoardSide = kCell * kEditorCells;
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Color kFixedTint{0.45f, 0.45f, 0.5f, 1};

// The 28 x 28 cells, top row first. Reserved cells look dimmed and are not tagged as
// paintable.
GameObject& BuildBoard(GameObject& panel) {
  RectTransform& board =
      CreateUiObject("Board", panel, At(kCentre, {0, 0}, {kBoardSide, kBoardSide}));
  for (int r = 0; r < kEditorCells; ++r) {
    RectTransform& row = CreateUiObject(
        "Row" + std::to_string(r), board.Owner(),
        At({0.5f, 1}, {0, -kCell / 2 - kCell * static_cast<float>(r)}, {kBoardSide, kCell}));
    for (int k = 0; k < kEditorCells; ++k) {
      const bool fixed = IsFixedEditorCell(r, k);
      UiImage& cell =
          AddImage(row.Owner(), "Cell" + std::to_string(k),
                   At({0, 0.5f}, {kCell / 2 + kCell * static_cast<float>(k), 0}, {kCell, kCell}),
                   art::kEditorEmpty, fixed ? kFixedTint : Color{1, 1, 1, 1});
      if (!fixed) cell.Owner().SetTag(UIDrawMap::kCellTag);
    }
  }
  return board.Owner();
}

// The five entries in palette order, each answering to its own position.
GameObject& BuildPalette(GameObject& panel) {
  RectTransform& palette = CreateUiObject("Palette", panel, At({0, 0.5f}, {110, -20}, {120, 440}));
  std::vector<Handle<GameObject>> marks;
  std::vector<Button*> buttons;
  for (size_t i = 0; i < art::kEditorPalette.size(); ++i) {
    Button& button = AddButton(palette.Owner(), "Entry" + std::to_string(i),
                               At({0.5f, 1}, {0, -44 - 88 * static_cast<float>(i)}, {72, 72}),
                               art::kEditorPalette[i]);
    TitleUIInfo& info = button.Owner().AddComponent<TitleUIInfo>();
    info.id = static_cast<int>(i);
    info.img = button.Owner().GetComponent<UiImage>();
    info.btn = button;
    UiImage& mark =
        AddImage(button.Owner(), "Mark", At(kCentre, {0, 0}, {88, 88}), art::kModeSelect);
    mark.raycastTarget = false;
    mark.Owner().SetActive(i == 0);
    marks.emplace_back(mark.Owner());
    buttons.push_back(&button);
  }
  for (size_t i = 0; i < buttons.size(); ++i) {
    buttons[i]->onClick.AddListener([marks, i] {
      for (size_t m = 0; m < marks.size(); ++m) {
        if (GameObject* mark = marks[m].Get()) mark->SetActive(m == i);
      }
    });
  }
  return palette.Owner();
}

Button& AddTool(GameObject& panel, const char* name, float y, std::string_view picture,
                const char* label) {
  Button& button = AddButton(panel, name, At({1, 0.5f}, {-110, y}, {80, 80}), picture);
  AddText(button.Owner(), "Caption", At({0.5f, 0}, {0, -24}, {160, 32}), label, 24);
  return button;
}

}  // namespace

void BuildEditorParts(ManagerController& controller, GameObject& canvas) {
  // Promotion tiles outlive the menu scene; over the battle they would take the taps
  // meant for the stick and the fire button.
  MoreGame::HideMoreGame();

  UiImage& backdrop = AddImage(canvas, "UIDrawMap", Fill(), art::kBackdrop);
  GameObject& panel = backdrop.Owner();
  UIDrawMap& editor = panel.AddComponent<UIDrawMap>();
  AddText(panel, "Heading", At({0, 1}, {150, -50}, {280, 40}), "MAP EDITOR", 30);
  UiImage& frame =
      AddImage(panel, "BoardFrame", At(kCentre, {0, 0}, {kBoardSide + 8, kBoardSide + 8}), "",
               Color{0.32f, 0.34f, 0.4f, 1});
  frame.raycastTarget = false;
  editor.boardMid = BuildBoard(panel);
  // Over the castle's 2 x 2 cells (tiles 52..55, 26..29), beside the board so the board's
  // children stay its rows.
  UiImage& castle =
      AddImage(panel, "Castle",
               At(kCentre, {0, kBoardSide / 2 - 27 * kCell}, {2 * kCell, 2 * kCell}), art::kCastle);
  castle.raycastTarget = false;
  editor.gridButtonDraw = BuildPalette(panel);
  editor.btnPlay = AddTool(panel, "Play", 150, art::kButtonPlay, "PLAY");
  editor.btnEase = AddTool(panel, "Clear", 0, art::kButtonClear, "CLEAR");
  Button& home = AddTool(panel, "Home", -150, art::kButtonHome, "MENU");
  editor.btnHome = home;
  ui::ListenWhileAlive(home.onClick, controller,
                       [homeObject = Handle<GameObject>(home.Owner())](ManagerController& battle) {
                         if (homeObject) battle.ButtonMenuClick(*homeObject);
                       });
  controller.goUIDrawMap = panel;
  // On the battle's canvas, not the panel: it tells of a failed save once the panel is gone.
  Text& notice = AddText(canvas, "SaveNotice", At({0.5f, 1}, {0, -70}, {540, 32}), "", 22);
  notice.Owner().SetActive(false);
  editor.txtSaveNotice = notice;
  // The battle shows the panel at its start when the map editor was chosen.
  panel.SetActive(false);
}

}  // namespace tb
