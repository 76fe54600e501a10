/*
 * Draws the list of the player's slots, a card each, and turns card clicks and typed keys into
 * MapLibrary calls on the slot files. The files are the truth: after a change ShowSlots reads the
 * slots again and rebuilds the miniatures, whose registered pictures are dropped first. Opening,
 * and taking in dropped or pasted maps, is handed to the editor given to Show, so Show has to come
 * before those can work. While a name is being typed the panel keeps typed text for itself, and
 * while the editor's question is up it does nothing.
 */
#include "game/editor/map_list_panel.h"

#include "engine/core/game_object.h"
#include "engine/input/input_state.h"
#include "engine/platform/text_inbox.h"
#include "engine/ui/button.h"
#include "engine/ui/listen_while_alive.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/board/tile_code.h"
#include "game/editor/editor_grid.h"
#include "game/editor/map_code.h"
#include "game/editor/map_library.h"
#include "game/editor/ui_draw_map.h"
#include "game/menus/confirm_panel.h"
#include "game/store/web_pictures.h"

namespace tb {
namespace {

constexpr uint32_t kGroundColour = 0xFF14171Du;
constexpr uint32_t kKeptClearColour = 0xFF2A2E38u;
constexpr uint32_t kBrickColour = 0xFFB4532Au;
constexpr uint32_t kStoneColour = 0xFFA3ABB5u;
constexpr uint32_t kWaterColour = 0xFF2F6FD6u;
constexpr uint32_t kTreeColour = 0xFF2F8F3Cu;
constexpr uint32_t kRingColour = 0xFF6E747Eu;
constexpr uint32_t kCastleColour = 0xFFE0B040u;

}  // namespace

// Works on the canonical copy, so layers 0, 1 and 2 can be indexed as terrain, tree and ring
// whatever layers the given map has. A pixel may be written several times and the last write wins:
// ground, kept-clear cell, ring, terrain, tree, castle.
Picture MapListPanel::Miniature(const TitleMap& map) {
  const TitleMap board = CanonicalMap(map);
  const Layer& terrain = board.layers[0];
  const Layer& tree = board.layers[1];
  const Layer& ring = board.layers[2];
  Picture picture;
  picture.width = kMapSize;
  picture.height = kMapSize;
  picture.pixels.assign(static_cast<size_t>(kMapTiles), kGroundColour);
  for (int r = 0; r < kMapSize; ++r) {
    for (int c = 0; c < kMapSize; ++c) {
      uint32_t& pixel = picture.pixels[static_cast<size_t>(r * kMapSize + c)];
      // Pixels are tiles and the fixed cells are counted in editor cells of two by two tiles,
      // hence the halving.
      if (IsFixedEditorCell(r / 2, c / 2)) pixel = kKeptClearColour;
      // Clearing the lowest bit gives the top-left tile of the cell: tile (5, 7) reads (4, 6), so
      // four pixels share one answer.
      if (ring.At(r & ~1, c & ~1, kMapSize) > 0) pixel = kRingColour;
      // Stone and water are drawn from their anchors, as the board builds them.
      switch (TerrainKind(terrain.At(r & ~1, c & ~1, kMapSize))) {
        case TileKind::Stone:
          pixel = kStoneColour;
          break;
        case TileKind::Water:
          pixel = kWaterColour;
          break;
        default:
          // Brick is read from the tile itself, not the anchor, so a half brick shows as half a
          // cell.
          if (TerrainKind(terrain.At(r, c, kMapSize)) == TileKind::Brick) pixel = kBrickColour;
          break;
      }
      if (tree.At(r & ~1, c & ~1, kMapSize) > 0) pixel = kTreeColour;
      // Written last, so nothing painted on these tiles can hide the castle.
      if (r >= 52 && c >= 26 && c <= 29) pixel = kCastleColour;
    }
  }
  return picture;
}

void MapListPanel::VisitRefs(RefVisitor& v) {
  for (Card& card : cards) {
    v(card.root);
    v(card.miniature);
    v(card.name);
    v(card.open);
    v(card.rename);
    v(card.copy);
    v(card.remove);
  }
  v(btnLoadCode);
  v(btnClose);
  v(_editor);
}

void MapListPanel::Awake() {
  // The slot number is captured by value, since the click comes long after this loop has ended.
  // Card 0 answers for slot 1.
  for (size_t i = 0; i < cards.size(); ++i) {
    const int slot = static_cast<int>(i) + 1;
    const Card& card = cards[i];
    if (Button* b = card.open.Get())
      ui::ListenWhileAlive(b->onClick, *this, [slot](MapListPanel& p) { p.OnClickOpen(slot); });
    if (Button* b = card.rename.Get())
      ui::ListenWhileAlive(b->onClick, *this, [slot](MapListPanel& p) { p.OnClickRename(slot); });
    if (Button* b = card.copy.Get())
      ui::ListenWhileAlive(b->onClick, *this, [slot](MapListPanel& p) { p.OnClickCopy(slot); });
    if (Button* b = card.remove.Get())
      ui::ListenWhileAlive(b->onClick, *this, [slot](MapListPanel& p) { p.OnClickDelete(slot); });
  }
  if (Button* b = btnClose.Get()) ui::ListenWhileAlive(b->onClick, *this, &MapListPanel::Close);
  if (Button* b = btnLoadCode.Get()) {
    ui::ListenWhileAlive(b->onClick, *this, [](MapListPanel& p) {
      if (UIDrawMap* editor = p._editor.Get()) editor->OnClickLoadCode();
    });
  }
}

void MapListPanel::OnDestroy() {
  DropPictures();
  // Typing mode belongs to the inbox and not to this panel, so a panel destroyed in the middle of
  // a rename has to switch it off.
  if (_renaming != 0) TextInbox::SetTyping(false);
}

// Takes the miniatures' pictures out of WebPictures. ShowSlots adds a fresh set each time, so
// without this the old ones would pile up.
void MapListPanel::DropPictures() {
  for (const std::string& name : _pictures) WebPictures::Remove(name);
  _pictures.clear();
}

void MapListPanel::Show(UIDrawMap& editor) {
  // Set before ShowSlots, which asks the editor for its open slot to mark that card with "> ".
  _editor = editor;
  Owner().SetActive(true);
  ShowSlots();
}

void MapListPanel::Close() {
  // Ends the rename while the panel is still active, which redraws the cards and adds pictures
  // again. The drop therefore has to follow it.
  EndRename(false);
  DropPictures();
  Owner().SetActive(false);
}

void MapListPanel::ShowSlots() {
  DropPictures();
  const UIDrawMap* editor = _editor.Get();
  for (size_t i = 0; i < cards.size(); ++i) {
    const int slot = static_cast<int>(i) + 1;
    Card& card = cards[i];
    const std::optional<NamedMap> map = MapLibrary::Read(slot);
    const bool open = editor && editor->OpenSlotNumber() == slot;
    if (Text* name = card.name.Get())
      name->text = map ? (open ? "> " + map->name : map->name) : "EMPTY";
    // An empty slot offers none of the four actions, so its card is only the word EMPTY.
    for (Handle<Button>* b : {&card.open, &card.rename, &card.copy, &card.remove}) {
      if (Button* button = b->Get()) button->Owner().SetActive(map.has_value());
    }
    if (UiImage* miniature = card.miniature.Get()) {
      miniature->Owner().SetActive(map.has_value());
      if (map) {
        const std::string picture = WebPictures::Add(Miniature(map->map));
        _pictures.push_back(picture);
        miniature->picture = picture;
      }
    }
  }
  // The loop has just put the stored name back on the card being renamed, so the typed text goes
  // over it again.
  if (_renaming != 0) ShowRenameText();
}

void MapListPanel::OnClickOpen(int slot) {
  UIDrawMap* editor = _editor.Get();
  if (!editor) return;
  // The list goes away first, because AskToOpen may put up its question.
  Close();
  editor->AskToOpen(slot);
}

void MapListPanel::OnClickRename(int slot) {
  // Another card's unfinished rename is given up and its old name shown before this one starts.
  EndRename(false);
  const std::optional<NamedMap> map = MapLibrary::Read(slot);
  if (!map) return;
  _renaming = slot;
  _typed = map->name;
  TextInbox::SetTyping(true);
  ShowRenameText();
}

void MapListPanel::ShowRenameText() {
  if (_renaming < 1 || static_cast<size_t>(_renaming) > cards.size()) return;
  // The underscore is a cursor for the eye only; it is not part of _typed and is not saved.
  if (Text* name = cards[static_cast<size_t>(_renaming - 1)].name.Get()) name->text = _typed + "_";
}

void MapListPanel::Type(std::string_view typed) {
  if (_renaming == 0) return;
  for (char c : typed) {
    if (c == '\b') {
      if (!_typed.empty()) _typed.pop_back();
    } else if (c == '\x15') {
      // Control-U empties the whole name at once.
      _typed.clear();
    } else if (c == '\n') {
      // The rename is over, so whatever follows the Enter in the same text is dropped.
      EndRename(true);
      return;
    } else if (c == '\x1b') {
      EndRename(false);
      // Only printable ASCII gets past the next test, and text beyond the longest name is ignored.
      // Typing "ab", a backspace and "1" gives "A1".
      return;
    } else if (c >= 0x20 && c < 0x7F && _typed.size() < kMapNameMaxLength) {
      // Names show in the game's capitals.
      _typed.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
  }
  ShowRenameText();
}

void MapListPanel::EndRename(bool keep) {
  if (_renaming == 0) return;
  const int slot = _renaming;
  // Cleared before ShowSlots below, which would otherwise write the typed text back over the
  // stored name.
  _renaming = 0;
  TextInbox::SetTyping(false);
  if (keep) {
    MapLibrary::Rename(slot, _typed);
    if (UIDrawMap* editor = _editor.Get(); editor && editor->OpenSlotNumber() == slot) {
      // The editor takes the name read back from the slot, not the typed text, so both show the
      // same.
      if (const std::optional<NamedMap> map = MapLibrary::Read(slot)) editor->Rename(map->name);
    }
  }
  _typed.clear();
  if (Owner().ActiveSelf()) ShowSlots();
}

void MapListPanel::OnClickCopy(int slot) {
  UIDrawMap* editor = _editor.Get();
  if (!MapLibrary::Copy(slot)) {
    if (editor) editor->SetNotice("ALL 8 MAPS ARE TAKEN: DELETE ONE FIRST");
  }
  ShowSlots();
}

void MapListPanel::OnClickDelete(int slot) {
  UIDrawMap* editor = _editor.Get();
  const std::optional<NamedMap> map = MapLibrary::Read(slot);
  if (!editor || !map) return;
  EndRename(false);
  ConfirmPanel* ask = editor->question.Get();
  // The answer may come after the panel is gone. The handle then gives null: the slot is still
  // removed, but no card is redrawn.
  Handle<MapListPanel> self(*this);
  auto remove = [self, slot] {
    MapLibrary::Remove(slot);
    MapListPanel* panel = self.Get();
    if (!panel) return;
    // The editor may have this very map open; it must stop saving into the slot.
    if (UIDrawMap* e = panel->_editor.Get()) e->ForgetSlot(slot);
    panel->ShowSlots();
  };
  // With no question panel the map is deleted at once.
  if (!ask) {
    remove();
    return;
  }
  ask->Show("DELETE " + map->name + "?", remove);
}

void MapListPanel::Update() {
  UIDrawMap* editor = _editor.Get();
  const ConfirmPanel* ask = editor ? editor->question.Get() : nullptr;
  // The question is in front: Back is left for the editor, which answers it with NO.
  if (ask && ask->Owner().ActiveSelf()) return;
  if (_renaming != 0) {
    if (Input::State().BackPressed()) {
      EndRename(false);
      // Returns so that one press of Back ends the rename without closing the list as well.
      return;
    }
    Type(TextInbox::TakeTyped());
    return;
  }
  if (Input::State().BackPressed()) {
    Close();
    return;
  }
  if (!editor) return;
  // A code pasted or a file dropped while the list is up goes in as it would in the editor.
  bool taken = false;
  // The call stands before "|| taken" on purpose: the other way round, the first success would
  // keep later files from being accepted.
  while (std::optional<TextInbox::DroppedFile> file = TextInbox::TakeDropped())
    taken = editor->AcceptFile(file->name, file->text) || taken;
  while (std::optional<std::string> pasted = TextInbox::TakePasted())
    taken = editor->AcceptPasted(*pasted) || taken;
  // One map taken in is enough to close the list and show the board.
  if (taken) Close();
}

}  // namespace tb
