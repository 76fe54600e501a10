#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/handle.h"
#include "engine/frame/engine.h"
#include "engine/time/scene/timed_behaviour.h"
#include "engine/ui/pointer_event_data.h"
#include "game/board/title_map.h"
#include "game/editor/editor_grid.h"
#include "game/editor/map_library.h"

namespace tb {

class Button;
class Canvas;
class ConfirmPanel;
class GameObject;
class MapListPanel;
class Text;

// The map editor panel of the battle scene. While it is up the player paints the board's
// cells with the selected palette entry; Play saves the painting as the player's map and
// starts the battle on it.
//
// Cells are images tagged "Brick" (the tag marks what may be painted); cells the battle
// reserves carry another tag, so they are never painted, cleared or saved as anything
// but bare ground.
class UIDrawMap : public TimedBehaviour {
 public:
  static constexpr std::string_view FILE_MAP = "MapCreate.json";
  static constexpr std::string_view kCellTag = "Brick";

  int idSelect = 0;
  Handle<Button> btnHome;
  Handle<Button> btnPlay;
  Handle<Button> btnEase;
  // Children are the palette entries, each with a TitleUIInfo.
  Handle<GameObject> gridButtonDraw;
  int with = 56;
  int heigh = 56;
  // Children are the rows, top first; each row's children are its cells, left first.
  Handle<GameObject> boardMid;
  Handle<GameObject> titleObj;
  // The canvas the editor hit-tests; the panel's own when empty.
  Handle<Canvas> m_Raycaster;
  // The pointer as of the latest hit test.
  PointerEventData m_PointerEventData;
  // A line over the battle, shown for a few seconds when the map could not be saved.
  Handle<Text> txtSaveNotice;
  static constexpr std::string_view kSaveNotice = "Your map could not be saved; playing it anyway";
  static constexpr float kSaveNoticeSeconds = 4;

  Handle<Button> btnNew;
  Handle<Button> btnSave;
  Handle<Button> btnMaps;
  Handle<Button> btnShare;
  // The open map's name, over the palette.
  Handle<Text> txtMapName;
  // A line over the board telling what the last action did.
  Handle<Text> txtNotice;
  // The yes/no question asked before a painting's changes are let go or a map deleted.
  Handle<ConfirmPanel> question;
  Handle<MapListPanel> mapList;
  // The share panel: the code in lines, and a line saying where it went.
  Handle<GameObject> sharePanel;
  std::vector<Handle<Text>> shareLines;
  Handle<Text> txtShareStatus;
  // On the battle's canvas: keeps a shared map's battle map in the player's list.
  Handle<Button> btnKeep;

  void OnClickBtnDraw(int i) { idSelect = i; }
  // The picture of the first palette entry whose id is idSelect; empty when none is.
  std::string FindIcon() const;
  // Every paintable cell back to palette entry 0's picture.
  void OnClickEase();
  // Saves the painting, hides the panel, builds the board from the painting and lets the
  // waves come. The battle is the painting's even when the save fails (a full or
  // read-only data folder): the player is told, and plays what they painted.
  void OnClickPlay();
  // The painting as a map record, saved as FILE_MAP in plain JSON. Returns the record.
  TitleMap GenMap();
  // The painting as a map record.
  TitleMap PaintedMap() const;
  // Writes `map` as FILE_MAP; false (and logged) when it could not be saved.
  static bool SaveMap(const TitleMap& map);
  // A layout aid the editor never calls: shows titleObj and adds heigh - 1 copies of it
  // to boardMid through the object pool.
  void CreateMap();

  // Starts a new painting, asking first when the open one has changes.
  void OnClickNew();
  // Saves the painting into its slot (the first empty one for a painting in none) and as
  // the map Play builds.
  bool OnClickSave();
  void OnClickMaps();
  // The painting's code, to the share sheet or the clipboard, shown in the share panel.
  void OnClickShare();
  // Asks the platform for the clipboard's text, which arrives as a paste.
  void OnClickLoadCode();
  // Keeps the shared map of this battle in the player's list.
  void OnClickKeep();
  // A pasted code or map text, or a dropped map file: into a new slot and opened.
  // False (the painting and the slots untouched, the reason shown) when refused.
  bool AcceptPasted(std::string_view text);
  bool AcceptFile(std::string_view name, std::string_view text);
  // Opens the map in `slot`, asking first when the painting has changes.
  void AskToOpen(int slot);
  void Open(int slot);
  // After the open map's slot was deleted the painting stays, kept in no slot.
  void ForgetSlot(int slot);

  // The painting shows `map`, which becomes what the unpainted squares keep.
  void ShowMap(const TitleMap& map);
  // Whether any cell differs from what was last opened or saved.
  bool IsDirty() const;
  int OpenSlotNumber() const { return _slot; }
  // The open map was renamed in the list.
  void Rename(std::string name) { SetName(std::move(name)); }
  const std::string& MapName() const { return _name; }
  // What the notice line says now.
  std::string Notice() const;
  void SetNotice(std::string_view text);
  static constexpr std::string_view kSaveFailed = "YOUR MAP COULD NOT BE SAVED";

  // Whether an editor panel is up. Meanwhile the battle's steering and fire controls stay
  // hidden and the player's tank takes no keys; Play brings them.
  static bool IsEditing();

  void VisitRefs(RefVisitor& v) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  // Tells a failure of the last SAVE's writes once the writer has done them.
  void WatchSave();

 private:
  std::string PaletteImage(int position) const;
  bool PopupOpen() const;
  // Paints the cell under a screen point unless something in front of the panel covers it.
  void PaintAt(const Canvas& canvas, Vector2 screenPoint, const std::string& icon);
  // Paints every cell the segment between two screen points crosses: a fast stroke moves
  // the pointer several cells between two frames.
  void PaintStroke(const Canvas& canvas, Vector2 from, Vector2 to, const std::string& icon);
  // A line over the battle for a few seconds.
  void ShowSaveNotice(std::string_view text);
  // Steering, fire and the tank itself wait while the panel is up.
  void HoldBattleControls();
  void ReleaseBattleControls();

  void OpenPlayed();
  void PlayShared();
  void TakeInbox();
  void SetName(std::string name);
  bool ModalOpen() const;
  void AskUnlessClean(std::string message, std::function<void()> then);
  // The slot's map opened, the painting marked as saved.
  void OpenMap(int slot, const NamedMap& map);
  // A map just added to the list, opened (asking first when the painting has changes).
  void OpenAdded(int slot);
  // The picture a cell shows for the square of `map` under it.
  std::string PictureOf(const TitleMap& map, int row, int column) const;

  bool _holdingPlayer = false;
  // The pointer of the stroke under way and where it was last frame.
  std::optional<std::pair<int, Vector2>> _stroke;
  bool _opened = false;
  bool _unkept = false;  // the painting's slot was deleted under it, or its save failed
  // The last SAVE's writes, watched until they are done: a late failure is told.
  std::optional<std::pair<uint64_t, uint64_t>> _saving;
  int _slot = 0;
  std::string _name;
  TitleMap _base;
  std::array<std::string, kEditorCells * kEditorCells> _shown;
  std::optional<NamedMap> _shared;
  std::string _preview;  // the shared map's miniature on the title card

  static int _openPanels;
  static ClassWideReset _reset;
};

}  // namespace tb
