/*
 * Lets the player paint a board by dragging palette pictures over cells, and turns that painting
 * into a map to save, share or play. _base holds the map last shown and _shown the picture each
 * cell had then; a cell counts as painted when its picture differs from _shown, and PaintedMap
 * writes only those cells over _base. ShowMap sets both, so it has to run whenever another map is
 * opened or the painting is saved. Update holds the battle's controls, follows the running save,
 * takes in dropped and pasted maps and paints the stroke. Play saves, switches the panel off and
 * hands the map to the battle controller.
 */
#include "game/editor/ui_draw_map.h"

#include <array>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/input/input_state.h"
#include "engine/log/log.h"
#include "engine/platform/text_inbox.h"
#include "engine/storage/app_storage.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/listen_while_alive.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_basics.h"
#include "engine/ui/ui_image.h"
#include "game/battle/manager_controller.h"
#include "game/board/object_pool.h"
#include "game/board/tile_code.h"
#include "game/combat/player.h"
#include "game/editor/map_code.h"
#include "game/editor/map_list_panel.h"
#include "game/editor/title_ui_info.h"
#include "game/menus/confirm_panel.h"
#include "game/progress/utils.h"
#include "game/store/web_pictures.h"

namespace tb {

// A count and not a flag, so that switching one panel off while another is on still reads as
// editing.
int UIDrawMap::_openPanels = 0;
ClassWideReset UIDrawMap::_reset{[] { _openPanels = 0; }};

namespace {

// A painted cell writes its group's codes (tile_code.h) into its four tiles: top-left,
// top-right, bottom-left, bottom-right.
using Quad = int32_t[4];
constexpr Quad kNoCodes = {0, 0, 0, 0};

// Palette positions the conversion reads.
constexpr int kEmptyEntry = 0;
// These are child positions under gridButtonDraw, so they have to change together with the order
// of the palette's entries.
constexpr int kBrickEntry = 1;
constexpr int kStoneEntry = 2;
constexpr int kTreeEntry = 3;
constexpr int kWaterEntry = 4;

// Row and column count editor cells, each two by two tiles: cell (1, 2) starts at 2 * kMapSize +
// 4, which is tile row 2, column 4.
void WriteQuad(std::vector<int32_t>& data, int row, int column, const Quad& codes) {
  const size_t at = static_cast<size_t>(2 * kMapSize * row + 2 * column);
  // Tests the last of the four tiles, so a cell that does not fit is left alone as a whole and not
  // half written.
  if (at + kMapSize + 1 >= data.size()) return;
  data[at] = codes[0];
  data[at + 1] = codes[1];
  data[at + kMapSize] = codes[2];
  data[at + kMapSize + 1] = codes[3];
}

void ClearQuad(std::vector<int32_t>& data, int row, int column) {
  WriteQuad(data, row, column, kNoCodes);
}

// Split so a code shows on the share panel's lines.
constexpr size_t kShareLineLength = 56;

// Each cell of the board (rows of cells under it) with its row and column, up to the
// editor's size, until `visit` returns false; false when it did.
template <class Board, class Visit>
bool ForEachCell(Board* board, Visit visit) {
  // No board means nothing stopped the visit, so IsDirty finds no changed cell.
  if (!board) return true;
  int r = 0;
  for (auto& row : board->Children()) {
    // The two limits keep CellIndex below kEditorCells * kEditorCells even when the scene has more
    // rows or cells.
    if (r >= kEditorCells) break;
    int k = 0;
    for (auto& cell : row.Children()) {
      if (k >= kEditorCells) break;
      if (!visit(r, k, cell)) return false;
      ++k;
    }
    ++r;
  }
  return true;
}

size_t CellIndex(int row, int column) {
  return static_cast<size_t>(row * kEditorCells + column);
}

}  // namespace

void UIDrawMap::VisitRefs(RefVisitor& v) {
  v(btnHome);
  v(btnPlay);
  v(btnEase);
  v(gridButtonDraw);
  v(boardMid);
  v(titleObj);
  v(m_Raycaster);
  v(txtSaveNotice);
  v(btnNew);
  v(btnSave);
  v(btnMaps);
  v(btnShare);
  v(txtMapName);
  v(txtNotice);
  v(question);
  v(mapList);
  v(sharePanel);
  for (Handle<Text>& line : shareLines) v(line);
  v(txtShareStatus);
  v(btnKeep);
}

bool UIDrawMap::IsEditing() {
  return _openPanels > 0;
}

void UIDrawMap::Awake() {
  if (GameObject* palette = gridButtonDraw.Get()) {
    int position = 0;
    for (GameObject& entry : palette->Children()) {
      // Counted before the test below, so an entry without a button still takes up a position and
      // the later ones keep their own child position.
      const int i = position++;
      TitleUIInfo* info = entry.GetComponent<TitleUIInfo>();
      if (!info || !info->btn) continue;
      ui::ListenWhileAlive(info->btn->onClick, *this, [i](UIDrawMap& m) { m.OnClickBtnDraw(i); });
    }
  }
  if (Button* ease = btnEase.Get())
    ui::ListenWhileAlive(ease->onClick, *this, &UIDrawMap::OnClickEase);
  if (Button* play = btnPlay.Get())
    ui::ListenWhileAlive(play->onClick, *this, &UIDrawMap::OnClickPlay);
  if (Button* b = btnNew.Get()) ui::ListenWhileAlive(b->onClick, *this, &UIDrawMap::OnClickNew);
  if (Button* b = btnSave.Get())
    ui::ListenWhileAlive(b->onClick, *this, [](UIDrawMap& m) { m.OnClickSave(); });
  if (Button* b = btnMaps.Get()) ui::ListenWhileAlive(b->onClick, *this, &UIDrawMap::OnClickMaps);
  if (Button* b = btnShare.Get()) ui::ListenWhileAlive(b->onClick, *this, &UIDrawMap::OnClickShare);
  if (Button* b = btnKeep.Get()) ui::ListenWhileAlive(b->onClick, *this, &UIDrawMap::OnClickKeep);
  // The painting starts empty: what a cell showed when the panel was built is the base.
  _base = CanonicalMap(TitleMap(kMapSize, kMapSize, {}));
  // Recorded before anything is painted, or untouched cells would read as changes.
  ForEachCell(boardMid.Get(), [this](int r, int k, GameObject& cell) {
    if (UiImage* image = cell.GetComponent<UiImage>()) _shown[CellIndex(r, k)] = image->picture;
    return true;
  });
}

void UIDrawMap::OnEnable() {
  ++_openPanels;
  HoldBattleControls();
  // Loads once only: when the panel is switched on again after a battle, the painting is still on
  // the board and must not be replaced. With a shared map waiting, the player's last painting is
  // not loaded, as PlayShared puts the shared one on the board.
  if (!_opened) {
    _opened = true;
    if (!MapLibrary::pendingShared) OpenPlayed();
  }
}

// ---- the player's maps ----

void UIDrawMap::OpenPlayed() {
  std::optional<MapLibrary::Played> played = MapLibrary::ReadPlayed();
  if (!played) {
    // Nothing was saved yet, so the label reads NEW MAP over the empty board.
    SetName({});
    return;
  }
  int slot = played->slot;
  // A map saved before maps were kept in slots joins the list as its first map.
  if (slot == 0 && played->unlisted) {
    // With all slots taken the map is still shown, in slot 0, and no file is written.
    if (const std::optional<int> adopted = MapLibrary::Add(played->map)) {
      slot = *adopted;
      // Records the slot next to the played map, so the next start finds it there and does not add
      // the map a second time.
      MapLibrary::SavePlayed(slot, played->map);
    }
  }
  ShowMap(played->map.map);
  _slot = slot;
  SetName(played->map.name);
}

// Chooses the one picture that stands for a cell's four tiles. A tree hides the terrain under it,
// stone and water are read from the top-left tile, and brick shows when it is on at least one
// tile. What the picture leaves out stays in _base.
std::string UIDrawMap::PictureOf(const TitleMap& map, int row, int column) const {
  const Layer* terrain = map.Find(kLayerTerrain);
  const Layer* tree = map.Find(kLayerTree);
  if (tree && tree->At(2 * row, 2 * column, kMapSize) > 0) return PaletteImage(kTreeEntry);
  if (!terrain) return PaletteImage(kEmptyEntry);
  switch (TerrainKind(terrain->At(2 * row, 2 * column, kMapSize))) {
    case TileKind::Stone:
      return PaletteImage(kStoneEntry);
    case TileKind::Water:
      return PaletteImage(kWaterEntry);
    default:
      break;
  }
  // q counts the tiles as 0 = (0, 0), 1 = (0, 1), 2 = (1, 0), 3 = (1, 1), so a half brick on the
  // lower tiles is found at q = 2.
  for (int q = 0; q < 4; ++q) {
    if (TerrainKind(terrain->At(2 * row + q / 2, 2 * column + q % 2, kMapSize)) == TileKind::Brick)
      return PaletteImage(kBrickEntry);
  }
  return PaletteImage(kEmptyEntry);
}

// Makes `map` the state that changes are measured against, so the painting is clean afterwards.
// Slot and name are left to the caller.
void UIDrawMap::ShowMap(const TitleMap& map) {
  _base = CanonicalMap(map);
  _unkept = false;
  // The outcome of an earlier save is no longer followed. OnClickSave therefore sets _saving after
  // its call to this method.
  _saving.reset();
  ForEachCell(boardMid.Get(), [this](int r, int k, GameObject& cell) {
    UiImage* image = cell.GetComponent<UiImage>();
    // Cells without the tag keep their own picture, but it is recorded below like the others.
    if (image && cell.CompareTag(kCellTag)) image->picture = PictureOf(_base, r, k);
    if (image) _shown[CellIndex(r, k)] = image->picture;
    return true;
  });
}

// Asks once a frame how the writes of the last save went. _saving holds the file writer's last
// ticket before the save and the one after it.
void UIDrawMap::WatchSave() {
  if (!_saving) return;
  const FileWriter::Outcome outcome =
      AppStorage::Current().Files().Result(_saving->first, _saving->second);
  if (outcome == FileWriter::Outcome::Pending) return;
  // Dropped before the outcome is looked at, so a failure is told once and not each frame.
  _saving.reset();
  if (outcome == FileWriter::Outcome::Saved) return;
  // The painting is no longer kept anywhere: leaving asks first, and SAVE tries again.
  _unkept = true;
  SetNotice(kSaveFailed);
}

// Tells whether leaving would lose something. The visit stops at the first changed cell, and that
// early stop is what makes the answer true. Pictures are compared, so a cell painted over and then
// painted back counts as unchanged.
bool UIDrawMap::IsDirty() const {
  if (_unkept) return true;
  // A cell showing other than it did when the painting was shown or saved.
  return !ForEachCell(boardMid.Get(), [this](int r, int k, const GameObject& cell) {
    const UiImage* image = cell.GetComponent<UiImage>();
    return !(image && cell.CompareTag(kCellTag) && image->picture != _shown[CellIndex(r, k)]);
  });
}

// Only the label says NEW MAP; _name stays empty, which is how SAVE knows to give the slot's
// default name.
void UIDrawMap::SetName(std::string name) {
  _name = std::move(name);
  if (Text* text = txtMapName.Get()) text->text = _name.empty() ? "NEW MAP" : _name;
}

// A hidden notice reads as empty, even if its text is still set.
std::string UIDrawMap::Notice() const {
  const Text* text = txtNotice.Get();
  return text && text->Owner().ActiveSelf() ? text->text : std::string();
}

// An empty message hides the notice. Others are logged too, even when the panel has no label to
// show them.
void UIDrawMap::SetNotice(std::string_view message) {
  if (!message.empty()) Log::Info("map editor: " + std::string(message));
  Text* text = txtNotice.Get();
  if (!text) return;
  text->text = std::string(message);
  text->Owner().SetActive(!message.empty());
}

bool UIDrawMap::ModalOpen() const {
  // Asks for the hierarchy and not the panel's own switch, so a panel left on under a switched-off
  // parent does not count as open.
  auto open = [](const GameObject* o) { return o && o->ActiveInHierarchy(); };
  const ConfirmPanel* ask = question.Get();
  const MapListPanel* list = mapList.Get();
  return (ask && open(&ask->Owner())) || (list && open(&list->Owner())) || open(sharePanel.Get());
}

// Runs `then` at once when there is nothing to lose or no panel to ask with; otherwise it goes to
// the question panel. It may thus run much later, which is why the callers capture a handle to the
// editor and test it.
void UIDrawMap::AskUnlessClean(std::string message, std::function<void()> then) {
  ConfirmPanel* ask = question.Get();
  if (!IsDirty() || !ask) {
    then();
    return;
  }
  ask->Show(std::move(message), std::move(then));
}

void UIDrawMap::OnClickNew() {
  Handle<UIDrawMap> self(*this);
  AskUnlessClean("LEAVE YOUR CHANGES UNSAVED AND START A NEW MAP?", [self] {
    UIDrawMap* m = self.Get();
    if (!m) return;
    // Only the board changes here. The slot left behind keeps its file as last saved.
    m->ShowMap(TitleMap(kMapSize, kMapSize, {}));
    m->_slot = 0;
    m->SetName({});
    m->SetNotice("A NEW MAP: SAVE OR PLAY KEEPS IT");
  });
}

// Saves into the open slot, or into the first empty one for a new map. True means the writes were
// taken on, not that they are on disk; WatchSave learns that later. When it returns false, slot,
// name and the recorded pictures are as before, so unsaved changes still count as unsaved.
bool UIDrawMap::OnClickSave() {
  int slot = _slot;
  if (slot == 0) {
    const std::optional<int> free = MapLibrary::FirstFree();
    if (!free) {
      SetNotice("ALL 8 MAPS ARE TAKEN: DELETE ONE IN MAPS FIRST");
      return false;
    }
    slot = *free;
  }
  const std::string name = _name.empty() ? MapLibrary::DefaultName(slot) : _name;
  const TitleMap map = PaintedMap();
  FileWriter& files = AppStorage::Current().Files();
  // Taken before SavePlayed, so that this ticket and the last one after it enclose the writes of
  // this save.
  const FileWriter::Ticket before = files.LastTicket();
  if (!MapLibrary::SavePlayed(slot, NamedMap{map, name})) {
    SetNotice(kSaveFailed);
    return false;
  }
  _slot = slot;
  SetName(name);
  // The saved painting becomes the new base, which makes it clean.
  ShowMap(map);
  // Said at once: the disk's answer comes in a frame or two, and only a failure changes it.
  SetNotice("SAVED AS " + name);
  _saving = std::pair{before, files.LastTicket()};
  if (MapListPanel* list = mapList.Get()) list->ShowSlots();
  return true;
}

void UIDrawMap::OnClickMaps() {
  if (MapListPanel* list = mapList.Get()) list->Show(*this);
}

void UIDrawMap::AskToOpen(int slot) {
  // The open slot with nothing changed has nothing to load. With changes the same slot is asked
  // about, and YES goes back to its saved map.
  if (slot == _slot && !IsDirty()) return;
  Handle<UIDrawMap> self(*this);
  AskUnlessClean("LEAVE YOUR CHANGES UNSAVED AND OPEN ANOTHER MAP?", [self, slot] {
    if (UIDrawMap* m = self.Get()) m->Open(slot);
  });
}

void UIDrawMap::Open(int slot) {
  // Read only now, after the question was answered, so it is the slot's present content that
  // opens.
  const std::optional<NamedMap> map = MapLibrary::Read(slot);
  if (!map) {
    SetNotice("THAT MAP COULD NOT BE READ");
    return;
  }
  OpenMap(slot, *map);
}

void UIDrawMap::OpenMap(int slot, const NamedMap& map) {
  // The opened map is the one Play builds and the one the editor reopens on.
  MapLibrary::SavePlayed(slot, map);
  ShowMap(map.map);
  _slot = slot;
  SetName(map.name);
  SetNotice("OPENED " + map.name);
  if (MapListPanel* list = mapList.Get()) list->ShowSlots();
}

// Called when a slot is deleted in the list. Other slots than the open one do not concern the
// painting.
void UIDrawMap::ForgetSlot(int slot) {
  if (slot != _slot) return;
  // Still on the board, but now in no slot: SAVE puts it in a new one.
  _slot = 0;
  // Makes IsDirty true although no cell changed, since the board is now the map's only copy here.
  _unkept = true;
}

// Takes either a map file's text or a map code. True means the map got a slot; whether it also
// opens may still depend on the player's answer.
bool UIDrawMap::AcceptPasted(std::string_view text) {
  size_t first = text.find_first_not_of(" \t\r\n");
  // A brace as the first character after blanks marks JSON, so "  {..." is read as a file and
  // other text as a code.
  if (first != std::string_view::npos && text[first] == '{')
    return AcceptFile("the pasted map", text);
  const MapCodeResult read = DecodeMapCode(text);
  if (!read) {
    SetNotice(read.error);
    return false;
  }
  const std::optional<int> slot = MapLibrary::Add(NamedMap{*read.map, read.name});
  if (!slot) {
    SetNotice("ALL 8 MAPS ARE TAKEN: DELETE ONE IN MAPS FIRST");
    return false;
  }
  OpenAdded(*slot);
  return true;
}

// Checks the text, gives the map a name if it has none, and adds it to the first empty slot. A
// name inside the file wins over the file's own name.
bool UIDrawMap::AcceptFile(std::string_view name, std::string_view text) {
  const MapLibrary::Imported imported = MapLibrary::FromFileText(text, name);
  if (!imported.map) {
    SetNotice(imported.error);
    return false;
  }
  NamedMap map = *imported.map;
  if (map.name.empty()) {
    std::string stem(name);
    // Both kinds of slash are cut at, then the last ending: "maps/Fort.v2.json" becomes
    // "Fort.v2.json" and then "Fort.v2".
    if (const size_t slash = stem.find_last_of("/\\"); slash != std::string::npos)
      stem.erase(0, slash + 1);
    if (const size_t dot = stem.rfind('.'); dot != std::string::npos) stem.resize(dot);
    map.name = CleanMapName(stem);
  }
  const std::optional<int> slot = MapLibrary::Add(map);
  if (!slot) {
    SetNotice("ALL 8 MAPS ARE TAKEN: DELETE ONE IN MAPS FIRST");
    return false;
  }
  OpenAdded(*slot);
  return true;
}

void UIDrawMap::OpenAdded(int slot) {
  // The map is kept already; only the painting's changes may be lost, and not unasked.
  SetNotice("KEPT IN YOUR MAPS");
  Handle<UIDrawMap> self(*this);
  AskUnlessClean("A MAP CAME IN. LEAVE YOUR CHANGES UNSAVED AND OPEN IT?", [self, slot] {
    UIDrawMap* m = self.Get();
    if (!m) return;
    // Read again when the answer comes, as the slot may have been emptied or changed by then.
    if (std::optional<NamedMap> kept = MapLibrary::Read(slot)) {
      m->OpenMap(slot, *kept);
      // Replaces the shorter notice that OpenMap has just set.
      m->SetNotice("OPENED " + kept->name + ", KEPT IN YOUR MAPS");
    }
  });
}

void UIDrawMap::OnClickLoadCode() {
  // Nothing is read here: the text comes in through the inbox, where TakePasted picks it up.
  if (!TextInbox::RequestPaste()) SetNotice("NOTHING TO PASTE: COPY A MAP CODE FIRST");
}

void UIDrawMap::OnClickShare() {
  const std::string name = _name.empty() ? "MY MAP" : _name;
  const std::string code = EncodeMapCode(PaintedMap(), name);
  if (code.empty()) {
    SetNotice("THIS MAP IS TOO BUSY TO SHARE AS A CODE");
    return;
  }
  Log::Info("map code of " + name + ": " + code);
  const std::string link = TextInbox::PageLink(code);
  std::string status;
  // The share sheet is tried first, then the clipboard. If both refuse, the lines on the panel are
  // all the player has to copy from.
  if (TextInbox::Share(name, code, link)) {
    status = "HANDED TO THE SHARE SHEET";
  } else if (TextInbox::Copy(link.empty() ? code : link + "\n" + code)) {
    status = link.empty() ? "THE CODE IS ON THE CLIPBOARD"
                          : "THE LINK AND THE CODE ARE ON THE CLIPBOARD";
  } else {
    status = "NO CLIPBOARD HERE: COPY THE CODE BELOW";
  }
  // Line i starts at character i * 56, so the third starts at 112. Lines past the end are emptied,
  // or they would keep the rest of a longer code shown before.
  for (size_t i = 0; i < shareLines.size(); ++i) {
    if (Text* line = shareLines[i].Get()) {
      const size_t at = i * kShareLineLength;
      line->text = at < code.size() ? code.substr(at, kShareLineLength) : std::string();
    }
  }
  // A code longer than the panel's lines (a board of noise) is whole on the clipboard.
  if (code.size() > shareLines.size() * kShareLineLength && !shareLines.empty()) {
    // The code is longer than all lines together, so the last one is full and has three characters
    // to give up. With four lines, a code of 225 characters shows 224, the last three as dots.
    if (Text* last = shareLines.back().Get()) last->text.replace(last->text.size() - 3, 3, "...");
  }
  if (Text* text = txtShareStatus.Get()) text->text = status;
  if (GameObject* panel = sharePanel.Get()) panel->SetActive(true);
}

// Puts the shared map being played into a slot of the player's own. When all are taken _shared
// stays, so the button can be pressed again once a slot is free.
void UIDrawMap::OnClickKeep() {
  if (!_shared) return;
  const std::optional<int> slot = MapLibrary::Add(*_shared);
  std::string message =
      slot ? "KEPT IN YOUR MAPS AS " + MapLibrary::Read(*slot).value_or(*_shared).name
           : "ALL 8 MAPS ARE TAKEN: NOT KEPT";
  if (slot) {
    // The message above has already used _shared as its fallback name, so it can go now; a second
    // press then does nothing.
    _shared.reset();
    if (Button* keep = btnKeep.Get()) keep->Owner().SetActive(false);
  }
  ShowSaveNotice(message);
  Log::Info("shared map: " + message);
}

// A link's map: straight into its battle, the map's name on the title card.
void UIDrawMap::PlayShared() {
  // Moving from an optional leaves it holding a value, so the reset that follows is needed:
  // without it Update would come back here each time.
  _shared = std::move(MapLibrary::pendingShared);
  MapLibrary::pendingShared.reset();
  ManagerController* controller = ManagerController::Instance.Get();
  ShowMap(_shared->map);
  SetName(_shared->name);
  // Without a battle the map simply stays on the board.
  if (!controller) return;
  // The card says the map's name where a level's says "LEVEL" and its number.
  if (Text* level = controller->TxtLevel.Get()) {
    if (GameObject* card = level->Owner().Parent()) {
      const RectTransform* rect = card->GetComponent<RectTransform>();
      // The size of the card decides the plate's; 480 by 128 stands in when the card has no rect,
      // which gives a plate of about 413 by 110.
      const Vector2 size = rect ? rect->SizeDelta() : Vector2{480, 128};
      UiImage& plate = ui::AddImage(*card, "SharedName", ui::At({0.5f, 0.5f}, {0, 0}, size * 0.86f),
                                    "", Color{0.09f, 0.1f, 0.15f, 1});
      ui::AddText(plate.Owner(), "Name", ui::Fill(),
                  _shared->name.empty() ? "SHARED MAP" : _shared->name, 40, level->color);
      // The plate carries the name now, so the level text is hidden instead of being rewritten.
      level->Owner().SetActive(false);
      // And the board in small above it, while the curtain is still closed.
      _preview = WebPictures::Add(MapListPanel::Miniature(_shared->map));
      UiImage& preview =
          ui::AddImage(*card, "Preview", ui::At({0.5f, 1}, {0, 112}, {168, 168}), _preview);
      // The picture is only to look at and must not catch touches.
      preview.raycastTarget = false;
    }
  }
  // The panel goes off before the controls are released, because its Update takes them away again
  // each frame.
  if (GameObject* panel = controller->goUIDrawMap.Get()) {
    panel->SetActive(false);
  } else {
    Owner().SetActive(false);
  }
  controller->LoadMapPlayer(_shared->map);
  controller->canSpawnEnemy = true;
  ReleaseBattleControls();
  if (Button* keep = btnKeep.Get()) keep->Owner().SetActive(true);
}

void UIDrawMap::TakeInbox() {
  // Empties the inbox, files before pasted text, so nothing waits for a later frame.
  while (std::optional<TextInbox::DroppedFile> file = TextInbox::TakeDropped())
    AcceptFile(file->name, file->text);
  while (std::optional<std::string> pasted = TextInbox::TakePasted()) AcceptPasted(*pasted);
}

void UIDrawMap::OnDestroy() {
  // The preview has to stay registered while the card may show it, so it is removed only here.
  if (!_preview.empty()) WebPictures::Remove(_preview);
}

void UIDrawMap::OnDisable() {
  // Stays at zero or above even if the class-wide reset cleared the count while a panel was on.
  if (_openPanels > 0) --_openPanels;
}

// Runs on enable and again each frame, since the battle can bring its controls back while the
// editor is still up. Things already off are left alone.
void UIDrawMap::HoldBattleControls() {
  ManagerController* controller = ManagerController::Instance.Get();
  if (!controller) return;
  // The battle shows its controls once the curtain is open, whatever the editor does.
  if (GameObject* stick = controller->ButtonJoytickObj.Get(); stick && stick->ActiveSelf()) {
    stick->SetActive(false);
  }
  if (GameObject* fire = controller->ButtonFireObj.Get(); fire && fire->ActiveSelf()) {
    fire->SetActive(false);
  }
  for (Player* player : {controller->Player1.Get(), controller->Player2.Get()}) {
    if (player && player->IsEnabled()) {
      player->SetEnabled(false);
      // Remembers that the editor did this, so that a player switched off by something else is not
      // switched on by ReleaseBattleControls.
      _holdingPlayer = true;
    }
  }
}

void UIDrawMap::ReleaseBattleControls() {
  ManagerController* controller = ManagerController::Instance.Get();
  if (!controller) return;
  for (Player* player : {controller->Player1.Get(), controller->Player2.Get()}) {
    if (player && _holdingPlayer) player->SetEnabled(true);
  }
  _holdingPlayer = false;
  // Before the curtain is open the battle shows them itself.
  if (controller->GameState == ManagerController::kRunning) {
    if (GameObject* stick = controller->ButtonJoytickObj.Get()) stick->SetActive(true);
    if (GameObject* fire = controller->ButtonFireObj.Get()) fire->SetActive(true);
  }
}

bool UIDrawMap::PopupOpen() const {
  return ManagerController::BattlePopupShowing();
}

void UIDrawMap::Update() {
  if (MapLibrary::pendingShared) {
    // The shared map goes straight to its battle, so neither painting nor the inbox is looked at
    // in this frame.
    PlayShared();
    return;
  }
  HoldBattleControls();
  WatchSave();
  // Back closes the question (as NO) and the share panel; the list closes itself.
  if (Input::State().BackPressed()) {
    // The question comes before the share panel, and one press closes just one of them.
    if (ConfirmPanel* ask = question.Get(); ask && ask->Owner().ActiveSelf()) {
      ask->OnClickNo();
    } else if (GameObject* share = sharePanel.Get(); share && share->ActiveSelf()) {
      share->SetActive(false);
    }
  }
  // Modal panels take what is typed for themselves.
  if (!ModalOpen()) TakeInbox();
  // Held, not pressed this frame: a finger dragged across the board paints every cell
  // it passes over.
  const auto& pointers = Input::State().Pointers();
  Canvas* canvas = m_Raycaster.Get();
  if (!canvas) canvas = Owner().GetComponentInParent<Canvas>();
  if (pointers.empty() || PopupOpen() || ModalOpen() || !canvas) {
    // Ends the stroke. Otherwise the next touch would be joined to the last point by a painted
    // line.
    _stroke.reset();
    return;
  }
  m_PointerEventData = PointerEventData{};
  // Only the first pointer paints; further fingers are ignored.
  m_PointerEventData.pointerId = pointers.front().id;
  m_PointerEventData.position = pointers.front().position;
  const std::string icon = FindIcon();
  // Joins this frame's point to the last one, so a fast drag leaves no gaps. Another finger's id
  // starts a new stroke instead.
  if (_stroke && _stroke->first == m_PointerEventData.pointerId) {
    PaintStroke(*canvas, _stroke->second, m_PointerEventData.position, icon);
  }
  // Also paints the point itself, which covers the first touch, when there is no stroke yet.
  PaintAt(*canvas, m_PointerEventData.position, icon);
  _stroke = std::pair{m_PointerEventData.pointerId, m_PointerEventData.position};
}

void UIDrawMap::PaintAt(const Canvas& canvas, Vector2 screenPoint, const std::string& icon) {
  for (GameObject* hit : canvas.Raycast(screenPoint)) {
    if (!hit) continue;
    // Something in front of the panel (the closed curtain, a popup) covers the board here.
    if (!hit->IsChildOf(Owner())) break;
    // The panel's own objects without the tag are looked through, so they do not keep paint off a
    // cell behind them.
    if (!hit->CompareTag(kCellTag)) continue;
    if (UiImage* image = hit->GetComponent<UiImage>()) image->picture = icon;
  }
}

void UIDrawMap::PaintStroke(const Canvas& canvas, Vector2 from, Vector2 to,
                            const std::string& icon) {
  // The grid's geometry from its corner cells: columns run right, rows down.
  GameObject* rows = boardMid.Get();
  // Rows are the board's children and cells the children of a row. The first cell of the first row
  // and the last cell of the last one are enough to give the whole grid.
  GameObject* firstRow = rows ? rows->FirstChild() : nullptr;
  GameObject* lastRow = rows ? rows->GetChild(rows->ChildCount() - 1) : nullptr;
  GameObject* first = firstRow ? firstRow->FirstChild() : nullptr;
  GameObject* last = lastRow ? lastRow->GetChild(lastRow->ChildCount() - 1) : nullptr;
  const RectTransform* a = first ? first->GetComponent<RectTransform>() : nullptr;
  const RectTransform* b = last ? last->GetComponent<RectTransform>() : nullptr;
  const int columns = firstRow ? firstRow->ChildCount() : 0;
  const int rowCount = rows ? rows->ChildCount() : 0;
  // Without both corner cells there is no grid to measure, and the divisions below need counts
  // above zero.
  if (!a || !b || columns < 1 || rowCount < 1) return;
  const UiRect topLeft = a->CanvasRect(), bottomRight = b->CanvasRect();
  // Canvas y grows upwards, so the top edge is the larger y and rows are measured down from it.
  const Vector2 corner{topLeft.min.x, topLeft.Max().y};
  const Vector2 span{bottomRight.Max().x - corner.x, corner.y - bottomRight.min.y};
  if (span.x <= 0 || span.y <= 0) return;
  // An even share of the span, gaps included. Ten columns across 500 units give 50 each, so a
  // point 120 to the right of the corner is at 2.4, in column 2.
  const Vector2 cell{span.x / static_cast<float>(columns), span.y / static_cast<float>(rowCount)};
  // Both ends in cell units, x along the columns and y down the rows.
  auto toGrid = [&](Vector2 screen) {
    const Vector2 p = canvas.ScreenToCanvas(screen);
    return Vector2{(p.x - corner.x) / cell.x, (corner.y - p.y) / cell.y};
  };
  const Vector2 p0 = toGrid(from), p1 = toGrid(to);
  // Walk the cells the segment passes through, one boundary at a time; each is painted
  // through its centre, so whatever covers it there still keeps the paint off.
  int x = static_cast<int>(std::floor(p0.x)), y = static_cast<int>(std::floor(p0.y));
  // Rounded down and not cut off: a point just left of the board at -0.3 belongs to column -1,
  // while a plain cast would put it in column 0.
  const int endX = static_cast<int>(std::floor(p1.x)), endY = static_cast<int>(std::floor(p1.y));
  const Vector2 d = p1 - p0;
  const int stepX = d.x > 0 ? 1 : -1, stepY = d.y > 0 ? 1 : -1;
  const float inf = std::numeric_limits<float>::infinity();
  // The part of the segment, from 0 to 1, that it takes to cross one cell. An axis without
  // movement gets infinity, so its boundary is not chosen while the other axis moves, and nothing
  // is divided by zero.
  const float deltaX = d.x != 0 ? std::abs(1 / d.x) : inf;
  const float deltaY = d.y != 0 ? std::abs(1 / d.y) : inf;
  // The part of the segment at which the first boundary is met. From (0.5, 0.5) to (2.5, 1.5) the
  // deltas are 0.5 and 1, and the first boundaries lie at 0.25 and 0.5, so the walk is (0,0),
  // (1,0), (1,1), (2,1).
  float nextX = d.x != 0 ? ((stepX > 0 ? x + 1 - p0.x : p0.x - x) * deltaX) : inf;
  float nextY = d.y != 0 ? ((stepY > 0 ? y + 1 - p0.y : p0.y - y) * deltaY) : inf;
  // The number of boundaries between the two cells, 3 in that example. It ends the walk even if
  // rounding makes it miss the last cell.
  const int limit = std::abs(endX - x) + std::abs(endY - y);
  for (int visited = 0; visited <= limit; ++visited) {
    // Cells outside the grid are stepped through but not painted, so a stroke can leave the board
    // and come back in one segment.
    if (x >= 0 && x < columns && y >= 0 && y < rowCount) {
      const Vector2 centre{corner.x + (static_cast<float>(x) + 0.5f) * cell.x,
                           corner.y - (static_cast<float>(y) + 0.5f) * cell.y};
      PaintAt(canvas, canvas.CanvasToScreen(centre), icon);
    }
    if (x == endX && y == endY) break;
    // On a tie, where the segment runs through a corner, the row changes first.
    if (nextX < nextY) {
      x += stepX;
      nextX += deltaX;
    } else {
      y += stepY;
      nextY += deltaY;
    }
  }
}

// Finds the picture to paint with. The selection is matched against each entry's own id, unlike
// PaletteImage, which goes by position.
std::string UIDrawMap::FindIcon() const {
  GameObject* palette = gridButtonDraw.Get();
  if (!palette) return {};
  for (GameObject& entry : palette->Children()) {
    TitleUIInfo* info = entry.GetComponent<TitleUIInfo>();
    if (info && info->id == idSelect) return info->img ? info->img->picture : std::string();
  }
  return {};
}

// Empty when the palette, the entry or its picture is not there; callers that compare pictures
// have to allow for that.
std::string UIDrawMap::PaletteImage(int position) const {
  GameObject* palette = gridButtonDraw.Get();
  GameObject* entry = palette ? palette->GetChild(position) : nullptr;
  TitleUIInfo* info = entry ? entry->GetComponent<TitleUIInfo>() : nullptr;
  return info && info->img ? info->img->picture : std::string();
}

// Changes pictures only. _shown stays, so a cell that showed something else now counts as painted,
// and the next save clears its codes. Nothing is written until then.
void UIDrawMap::OnClickEase() {
  GameObject* board = boardMid.Get();
  if (!board) return;
  const std::string empty = PaletteImage(kEmptyEntry);
  for (GameObject& row : board->Children()) {
    for (GameObject& cell : row.Children()) {
      if (!cell.CompareTag(kCellTag)) continue;
      if (UiImage* image = cell.GetComponent<UiImage>()) image->picture = empty;
    }
  }
}

// Saves the painting through SaveMap alone, so no slot is touched, and returns the map whether or
// not the write worked.
TitleMap UIDrawMap::GenMap() {
  TitleMap map = PaintedMap();
  SaveMap(map);
  return map;
}

// Builds the map to save from a copy of _base, so calling it changes nothing in the editor. Cells
// that were not painted keep the exact codes they were opened with, such as a half brick that the
// palette's single brick picture cannot express.
TitleMap UIDrawMap::PaintedMap() const {
  // The opened map, in the editor's three layers; painted squares are written over it.
  std::vector<Layer> layers = _base.layers;
  // The lines below index the layers directly, so anything but the three editor layers is replaced
  // by an empty board.
  if (layers.size() != 3) layers = CanonicalMap(TitleMap(kMapSize, kMapSize, {})).layers;
  std::vector<int32_t>& terrain = layers[0].data;
  std::vector<int32_t>& tree = layers[1].data;
  const std::string brick = PaletteImage(kBrickEntry);
  const std::string treePicture = PaletteImage(kTreeEntry);
  const std::string stone = PaletteImage(kStoneEntry);
  const std::string water = PaletteImage(kWaterEntry);
  auto shows = [](const std::string& picture, const std::string& entry) {
    // A missing palette entry gives an empty picture, which would otherwise match a cell that
    // shows no picture.
    return !entry.empty() && picture == entry;
  };
  ForEachCell(boardMid.Get(), [&](int r, int k, const GameObject& cell) {
    const UiImage* image = cell.GetComponent<UiImage>();
    const bool painted = image && image->picture != _shown[CellIndex(r, k)];
    if (painted && cell.CompareTag(kCellTag)) {
      const std::string& picture = image->picture;
      // Terrain and tree are both cleared first, so a tree painted over stone leaves only the
      // tree. The third layer is not touched and stays as in the opened map.
      ClearQuad(terrain, r, k);
      ClearQuad(tree, r, k);
      // Independent tests, in this order; a later match overwrites "Terrain".
      if (shows(picture, brick)) WriteQuad(terrain, r, k, kBrickCodes);
      if (shows(picture, treePicture)) WriteQuad(tree, r, k, kTreeCodes);
      if (shows(picture, stone)) WriteQuad(terrain, r, k, kStoneCodes);
      if (shows(picture, water)) WriteQuad(terrain, r, k, kWaterCodes);
    }
    return true;
  });
  return TitleMap(kMapSize, kMapSize, std::move(layers));
}

// Goes through ordered_json because nlohmann's plain json sorts its keys by name. Writes just the
// played map's file, with no slot.
bool UIDrawMap::SaveMap(const TitleMap& map) {
  // The map writer's own field order, kept through an ordered document.
  return extension::Utils::SaveData(FILE_MAP, nlohmann::ordered_json::parse(WriteTitleMap(map)),
                                    false, AES::Settings().plainPassword);
}

void UIDrawMap::ShowSaveNotice(std::string_view text) {
  Text* notice = txtSaveNotice.Get();
  if (!notice) return;
  notice->text = std::string(text);
  notice->Owner().SetActive(true);
  // A handle, since the text may be gone by the time the timer fires.
  Handle<Text> shown(*notice);
  // Timers run on while the panel is switched off, as it is from here on.
  CancelInvoke("HideSaveNotice");
  // The timer of an earlier notice is cancelled first, or it would hide this one too soon.
  Invoke("HideSaveNotice", kSaveNoticeSeconds, [shown] {
    if (Text* t = shown.Get()) t->Owner().SetActive(false);
  });
}

void UIDrawMap::OnClickPlay() {
  // Taken before saving and handed to the battle below, so the painting is played even when it
  // could not be saved.
  const TitleMap map = PaintedMap();
  // Play keeps the painting as SAVE does: in its slot, or the first empty one.
  bool saved = true;
  // A new map with no empty slot: OnClickSave would refuse it, so only the played map's file is
  // written.
  const bool listFull = _slot == 0 && !MapLibrary::FirstFree();
  if (listFull) {
    saved = SaveMap(map);
  } else {
    saved = OnClickSave();
  }
  ManagerController* controller = ManagerController::Instance.Get();
  if (!controller) {
    Owner().SetActive(false);
    return;
  }
  // Switched off before the controls are released, as in PlayShared, so that Update does not hold
  // them again.
  if (GameObject* panel = controller->goUIDrawMap.Get()) {
    panel->SetActive(false);
  } else {
    Owner().SetActive(false);
  }
  controller->LoadMapPlayer(map);
  controller->canSpawnEnemy = true;
  ReleaseBattleControls();
  // A failed write is told before a full list, as then the map was not kept at all.
  if (!saved) {
    ShowSaveNotice(kSaveNotice);
  } else if (listFull) {
    ShowSaveNotice("All 8 of your maps are taken: this one is played but not listed");
  }
}

void UIDrawMap::CreateMap() {
  GameObject* row = titleObj.Get();
  GameObject* board = boardMid.Get();
  if (!row || !board) return;
  row->SetActive(true);
  // titleObj counts as the first row, so a heigh of 5 spawns four more, and 1 or less spawns none.
  for (int i = 0; i < heigh - 1; ++i) ObjectPool::Spawn(row, board);
}

}  // namespace tb
