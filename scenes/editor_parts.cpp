/*
 * Lays out the map editor on the battle canvas and hands its pieces to the components that run it.
 * BuildEditorParts makes one full-screen panel carrying UIDrawMap, then adds the board, palette,
 * tool buttons, map list, share sheet and question, keeping references to them in UIDrawMap's
 * fields. The smaller builders return what they made, or fill those fields directly as
 * BuildSharePanel does. Build order is also drawing order, so the sheets come after the parts they
 * cover. The panel ends up hidden, and the controller holds a reference to it.
 */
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
#include "game/editor/map_library.h"
#include "game/editor/map_list_panel.h"
#include "game/editor/title_ui_info.h"
#include "game/editor/ui_draw_map.h"
#include "game/menus/confirm_panel.h"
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
    // Rows hang from the board's top edge: row 0 is centred at -12 and row 27 at -660, which fills
    // the 672 units exactly.
    RectTransform& row = CreateUiObject(
        "Row" + std::to_string(r), board.Owner(),
        At({0.5f, 1}, {0, -kCell / 2 - kCell * static_cast<float>(r)}, {kBoardSide, kCell}));
    for (int k = 0; k < kEditorCells; ++k) {
      const bool fixed = IsFixedEditorCell(r, k);
      UiImage& cell =
          AddImage(row.Owner(), "Cell" + std::to_string(k),
                   At({0, 0.5f}, {kCell / 2 + kCell * static_cast<float>(k), 0}, {kCell, kCell}),
                   art::kEditorEmpty, fixed ? kFixedTint : Color{1, 1, 1, 1});
      // The tag is what separates paintable cells from reserved ones. A reserved cell is still
      // created, so child k of a row stays column k.
      if (!fixed) cell.Owner().SetTag(UIDrawMap::kCellTag);
    }
  }
  return board.Owner();
}

// The five entries in palette order, each answering to its own position.
GameObject& BuildPalette(GameObject& panel) {
  RectTransform& palette = CreateUiObject("Palette", panel, At({0, 0.5f}, {110, -20}, {120, 440}));
  // Collected over the whole first loop because each listener below copies the full list; wiring a
  // button while building it would leave out the marks of later entries.
  std::vector<Handle<GameObject>> marks;
  std::vector<Button*> buttons;
  for (size_t i = 0; i < art::kEditorPalette.size(); ++i) {
    Button& button = AddButton(palette.Owner(), "Entry" + std::to_string(i),
                               At({0.5f, 1}, {0, -44 - 88 * static_cast<float>(i)}, {72, 72}),
                               art::kEditorPalette[i]);
    TitleUIInfo& info = button.Owner().AddComponent<TitleUIInfo>();
    // The id is the entry's index in art::kEditorPalette, so reordering that list changes which
    // picture an id stands for.
    info.id = static_cast<int>(i);
    info.img = button.Owner().GetComponent<UiImage>();
    info.btn = button;
    UiImage& mark =
        AddImage(button.Owner(), "Mark", At(kCentre, {0, 0}, {88, 88}), art::kModeSelect);
    // The mark is 88 units wide over a 72-unit button and sticks out 8 on each side; it must not
    // catch taps meant for the button.
    mark.raycastTarget = false;
    mark.Owner().SetActive(i == 0);
    marks.emplace_back(mark.Owner());
    buttons.push_back(&button);
  }
  for (size_t i = 0; i < buttons.size(); ++i) {
    // Tapping entry i shows mark i and hides the others. The marks are held as handles and
    // checked, since a plain pointer would dangle if a mark were destroyed before its button.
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

Button& AddWide(GameObject& parent, std::string name, Vector2 anchor, Vector2 at, Vector2 size,
                std::string label, int fontSize = 22) {
  return AddButton(parent, std::move(name), At(anchor, at, size), art::kButtonWide,
                   art::kButtonWidePressed, std::move(label), fontSize);
}

constexpr Color kDim{0, 0, 0, 0.7f};
constexpr Color kSheet{0.12f, 0.13f, 0.17f, 1};

// A panel over the whole editor: a dimmed backdrop that takes every tap, and a sheet.
GameObject& AddSheet(GameObject& parent, std::string name, Vector2 size, std::string_view title,
                     GameObject*& sheet) {
  // The backdrop is the root that callers hang components on and switch on and off, while `sheet`
  // receives the inner panel for their contents. Hiding the backdrop hides both.
  UiImage& dim = AddImage(parent, std::move(name), Fill(), "", kDim);
  sheet = &AddImage(dim.Owner(), "Sheet", At(kCentre, {0, 0}, size), "", kSheet).Owner();
  AddText(*sheet, "Title", At({0.5f, 1}, {0, -34}, {size.x - 40, 44}), title, 32);
  dim.Owner().SetActive(false);
  return dim.Owner();
}

// Eight cards, four to a row: a miniature, the name, and four buttons under it.
MapListPanel& BuildMapList(GameObject& panel) {
  GameObject* sheet = nullptr;
  constexpr Vector2 kSheetSize{1160, 690};
  GameObject& root = AddSheet(panel, "MapList", kSheetSize, "MY MAPS", sheet);
  MapListPanel& list = root.AddComponent<MapListPanel>();
  constexpr Vector2 kCard{270, 262};
  for (int i = 0; i < MapLibrary::kSlots; ++i) {
    // Columns stand 282 apart around the sheet's centre: i % 4 gives -423, -141, 141 and 423. The
    // rows are 274 apart, 12 more than a card's height. The i < 4 test knows only two rows, so a
    // ninth card would land on the fifth.
    const float x = (static_cast<float>(i % 4) - 1.5f) * (kCard.x + 12);
    const float y = i < 4 ? 156 : -118;
    UiImage& face = AddImage(*sheet, "Card" + std::to_string(i + 1), At(kCentre, {x, y}, kCard), "",
                             Color{0.2f, 0.22f, 0.27f, 1});
    GameObject& card = face.Owner();
    MapListPanel::Card entry;
    entry.root = card;
    UiImage& mini = AddImage(card, "Miniature", At({0.5f, 1}, {0, -64}, {116, 116}), "");
    mini.raycastTarget = false;
    entry.miniature = mini;
    entry.name = AddText(card, "Name", At({0.5f, 1}, {0, -140}, {kCard.x - 10, 30}), "EMPTY", 22);
    entry.open = AddWide(card, "Open", {0.5f, 0}, {-66, 70}, {124, 42}, "OPEN", 20);
    entry.rename = AddWide(card, "Rename", {0.5f, 0}, {66, 70}, {124, 42}, "RENAME", 20);
    entry.copy = AddWide(card, "Copy", {0.5f, 0}, {-66, 24}, {124, 42}, "COPY", 20);
    entry.remove = AddWide(card, "Delete", {0.5f, 0}, {66, 24}, {124, 42}, "DELETE", 20);
    // Pushed in slot order, so cards[i] is the card of slot i, although the object names count
    // from 1.
    list.cards.push_back(entry);
  }
  list.btnLoadCode = AddWide(*sheet, "LoadCode", {0.5f, 0}, {-150, 34}, {240, 52}, "LOAD CODE", 24);
  list.btnClose = AddWide(*sheet, "Close", {0.5f, 0}, {150, 34}, {240, 52}, "CLOSE", 24);
  return list;
}

void BuildSharePanel(GameObject& panel, UIDrawMap& editor) {
  GameObject* sheet = nullptr;
  GameObject& root = AddSheet(panel, "SharePanel", {900, 520}, "SHARE MAP", sheet);
  editor.txtShareStatus = AddText(*sheet, "Status", At({0.5f, 1}, {0, -84}, {860, 32}), "", 24);
  // Line i is centred 134 + 34 * i below the top, so the last one, i = 7, ends at 388 and clears
  // the hint, whose top is at 401.
  for (int i = 0; i < 8; ++i) {
    Text& line = AddText(*sheet, "Line" + std::to_string(i),
                         At({0.5f, 1}, {0, -134 - 34 * static_cast<float>(i)}, {860, 32}), "", 22);
    line.font = FontStyle::Bold;
    editor.shareLines.emplace_back(line);
  }
  AddText(*sheet, "Hint", At({0.5f, 0}, {0, 104}, {860, 30}),
          "A FRIEND PASTES IT INTO THE MAP EDITOR: CTRL+V, OR LOAD CODE IN MAPS", 20);
  Button& close = AddWide(*sheet, "Close", {0.5f, 0}, {0, 46}, {240, 52}, "CLOSE", 24);
  // The listener only hides the root, so the status and the lines keep their text until they are
  // next written.
  ui::ListenWhileAlive(close.onClick, root, [](GameObject& o) { o.SetActive(false); });
  editor.sharePanel = root;
}

ConfirmPanel& BuildQuestion(GameObject& panel) {
  GameObject* sheet = nullptr;
  GameObject& root = AddSheet(panel, "Question", {720, 360}, "ARE YOU SURE?", sheet);
  ConfirmPanel& ask = root.AddComponent<ConfirmPanel>();
  ask.TxtMessage = AddText(*sheet, "Message", At(kCentre, {0, 20}, {680, 60}), "", 24);
  ask.btnYes = AddWide(*sheet, "Yes", kCentre, {-150, -100}, {224, 72}, "YES", 28);
  ask.btnNo = AddWide(*sheet, "No", kCentre, {150, -100}, {224, 72}, "NO", 28);
  return ask;
}

}  // namespace

// The panel is drawn over whatever the canvas already holds, so the battle's own parts have to be
// built first. BuildGameScene adds the curtain afterwards, which therefore covers the editor too.
void BuildEditorParts(ManagerController& controller, GameObject& canvas) {
  // Promotion tiles outlive the menu scene; over the battle they would take the taps
  // meant for the stick and the fire button.
  MoreGame::HideMoreGame();

  // The backdrop doubles as the editor's panel, so switching this one object on or off takes the
  // board, tools and sheets with it.
  UiImage& backdrop = AddImage(canvas, "UIDrawMap", Fill(), art::kBackdrop);
  GameObject& panel = backdrop.Owner();
  UIDrawMap& editor = panel.AddComponent<UIDrawMap>();
  AddText(panel, "Heading", At({0, 1}, {150, -50}, {280, 40}), "MAP EDITOR", 30);
  UiImage& frame =
      AddImage(panel, "BoardFrame", At(kCentre, {0, 0}, {kBoardSide + 8, kBoardSide + 8}), "",
               Color{0.32f, 0.34f, 0.4f, 1});
  // The frame is 8 units larger than the board, which leaves a border 4 wide; it is added first so
  // the board covers its middle.
  frame.raycastTarget = false;
  editor.boardMid = BuildBoard(panel);
  // Over the castle's 2 x 2 cells (tiles 52..55, 26..29), beside the board so the board's
  // children stay its rows.
  UiImage& castle =
      AddImage(panel, "Castle",
               At(kCentre, {0, kBoardSide / 2 - 27 * kCell}, {2 * kCell, 2 * kCell}), art::kCastle);
  // The centre is 336 - 27 * 24 = -312, so the 48-unit picture covers the bottom two rows of
  // cells.
  castle.raycastTarget = false;
  editor.gridButtonDraw = BuildPalette(panel);
  editor.btnPlay = AddTool(panel, "Play", 150, art::kButtonPlay, "PLAY");
  editor.btnEase = AddTool(panel, "Clear", 0, art::kButtonClear, "CLEAR");
  Button& home = AddTool(panel, "Home", -150, art::kButtonHome, "MENU");
  editor.btnHome = home;
  // ButtonMenuClick wants the tapped button by reference, so the home button is kept as a handle
  // and the click is dropped if it no longer exists.
  ui::ListenWhileAlive(home.onClick, controller,
                       [homeObject = Handle<GameObject>(home.Owner())](ManagerController& battle) {
                         if (homeObject) battle.ButtonMenuClick(*homeObject);
                       });
  // The player's maps: under the palette, the name over it.
  editor.txtMapName = AddText(panel, "MapName", At({0, 1}, {150, -92}, {280, 32}), "NEW MAP", 22);
  editor.btnMaps = AddWide(panel, "Maps", {0, 0}, {80, 96}, {128, 50}, "MAPS");
  editor.btnNew = AddWide(panel, "New", {0, 0}, {218, 96}, {128, 50}, "NEW");
  editor.btnSave = AddWide(panel, "Save", {0, 0}, {80, 38}, {128, 50}, "SAVE");
  editor.btnShare = AddWide(panel, "Share", {0, 0}, {218, 38}, {128, 50}, "SHARE");
  Text& notice = AddText(panel, "Notice", At({0.5f, 1}, {0, -40}, {660, 36}), "", 22,
                         Color{1, 0.85f, 0.4f, 1});
  notice.Owner().SetActive(false);
  editor.txtNotice = notice;
  // Later siblings are drawn over earlier ones: the question goes over the list.
  editor.mapList = BuildMapList(panel);
  BuildSharePanel(panel, editor);
  // Built after the share sheet as well, so the question is drawn above both other sheets.
  editor.question = BuildQuestion(panel);
  controller.goUIDrawMap = panel;
  // On the battle's canvas, not the panel: it tells of a failed save once the panel is gone.
  Text& saveNotice = AddText(canvas, "SaveNotice", At({0.5f, 1}, {0, -70}, {540, 32}), "", 22);
  saveNotice.Owner().SetActive(false);
  editor.txtSaveNotice = saveNotice;
  // A shared map's battle offers to keep the map.
  Button& keep = AddButton(canvas, "KeepMap", At({0, 1}, {520, -60}, {240, 56}), art::kButtonWide,
                           art::kButtonWidePressed, "KEEP MAP", 24);
  keep.Owner().SetActive(false);
  // Like the save notice, this button hangs on the canvas, so it can be shown while the editor
  // panel is inactive.
  editor.btnKeep = keep;
  // The battle shows the panel at its start when the map editor was chosen.
  panel.SetActive(false);
}

}  // namespace tb
