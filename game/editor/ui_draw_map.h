#pragma once

#include <string>
#include <string_view>

#include "engine/core/handle.h"
#include "engine/frame/engine.h"
#include "engine/time/scene/timed_behaviour.h"
#include "engine/ui/pointer_event_data.h"
#include "game/board/title_map.h"

namespace tb {

class Button;
class Canvas;
class GameObject;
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

  // Whether an editor panel is up. Meanwhile the battle's steering and fire controls stay
  // hidden and the player's tank takes no keys; Play brings them.
  static bool IsEditing();

  void VisitRefs(RefVisitor& v) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  std::string PaletteImage(int position) const;
  bool PopupOpen() const;
  void ShowSaveNotice();
  // Steering, fire and the tank itself wait while the panel is up.
  void HoldBattleControls();
  void ReleaseBattleControls();

  bool _holdingPlayer = false;

  static int _openPanels;
  static ClassWideReset _reset;
};

}  // namespace tb
