#include "game/editor/ui_draw_map.h"

#include <array>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/input/input_state.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/listen_while_alive.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/battle/game_popup.h"
#include "game/battle/manager_controller.h"
#include "game/board/object_pool.h"
#include "game/combat/player.h"
#include "game/editor/title_ui_info.h"
#include "game/progress/utils.h"

namespace tb {

int UIDrawMap::_openPanels = 0;
ClassWideReset UIDrawMap::_reset{[] { _openPanels = 0; }};

namespace {

// Codes a painted cell writes into its four tiles: top-left, top-right, bottom-left,
// bottom-right.
using Quad = std::array<int32_t, 4>;
constexpr Quad kBrickCodes{9, 10, 23, 24};
constexpr Quad kStoneCodes{11, 12, 25, 26};
constexpr Quad kTreeCodes{37, 38, 51, 52};
constexpr Quad kWaterCodes{13, 14, 27, 28};

// Palette positions the conversion reads.
constexpr int kEmptyEntry = 0;
constexpr int kBrickEntry = 1;
constexpr int kStoneEntry = 2;
constexpr int kTreeEntry = 3;
constexpr int kWaterEntry = 4;

void WriteQuad(std::vector<int32_t>& data, int row, int column, const Quad& codes) {
  const size_t at = static_cast<size_t>(2 * kMapSize * row + 2 * column);
  if (at + kMapSize + 1 >= data.size()) return;
  data[at] = codes[0];
  data[at + 1] = codes[1];
  data[at + kMapSize] = codes[2];
  data[at + kMapSize + 1] = codes[3];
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
}

bool UIDrawMap::IsEditing() {
  return _openPanels > 0;
}

void UIDrawMap::Awake() {
  if (GameObject* palette = gridButtonDraw.Get()) {
    int position = 0;
    for (GameObject& entry : palette->Children()) {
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
}

void UIDrawMap::OnEnable() {
  ++_openPanels;
  HoldBattleControls();
}

void UIDrawMap::OnDisable() {
  if (_openPanels > 0) --_openPanels;
}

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
  if (controller->GameState == 0) {
    if (GameObject* stick = controller->ButtonJoytickObj.Get()) stick->SetActive(true);
    if (GameObject* fire = controller->ButtonFireObj.Get()) fire->SetActive(true);
  }
}

bool UIDrawMap::PopupOpen() const {
  ManagerController* controller = ManagerController::Instance.Get();
  if (!controller) return false;
  GamePopup* popup = controller->GamePopup.Get();
  return popup && popup->IsShowing();
}

void UIDrawMap::Update() {
  HoldBattleControls();
  // Held, not pressed this frame: a finger dragged across the board paints every cell
  // it passes over.
  const auto& pointers = Input::State().Pointers();
  if (pointers.empty()) return;
  if (PopupOpen()) return;
  Canvas* canvas = m_Raycaster.Get();
  if (!canvas) canvas = Owner().GetComponentInParent<Canvas>();
  if (!canvas) return;
  m_PointerEventData = PointerEventData{};
  m_PointerEventData.pointerId = pointers.front().id;
  m_PointerEventData.position = pointers.front().position;
  const std::string icon = FindIcon();
  for (GameObject* hit : canvas->Raycast(m_PointerEventData.position)) {
    if (!hit) continue;
    // Something in front of the panel (the closed curtain, a popup) covers the board here.
    if (!hit->IsChildOf(Owner())) break;
    if (!hit->CompareTag(kCellTag)) continue;
    if (UiImage* image = hit->GetComponent<UiImage>()) image->picture = icon;
  }
}

std::string UIDrawMap::FindIcon() const {
  GameObject* palette = gridButtonDraw.Get();
  if (!palette) return {};
  for (GameObject& entry : palette->Children()) {
    TitleUIInfo* info = entry.GetComponent<TitleUIInfo>();
    if (info && info->id == idSelect) return info->img ? info->img->picture : std::string();
  }
  return {};
}

std::string UIDrawMap::PaletteImage(int position) const {
  GameObject* palette = gridButtonDraw.Get();
  GameObject* entry = palette ? palette->GetChild(position) : nullptr;
  TitleUIInfo* info = entry ? entry->GetComponent<TitleUIInfo>() : nullptr;
  return info && info->img ? info->img->picture : std::string();
}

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

TitleMap UIDrawMap::GenMap() {
  TitleMap map = PaintedMap();
  SaveMap(map);
  return map;
}

TitleMap UIDrawMap::PaintedMap() const {
  std::vector<Layer> layers;
  for (const char* name : {kLayerTerrain, kLayerTree, kLayerRockProtect}) {
    layers.emplace_back(name, std::vector<int32_t>(kMapTiles, 0));
  }
  std::vector<int32_t>& terrain = layers[0].data;
  std::vector<int32_t>& tree = layers[1].data;
  const std::string brick = PaletteImage(kBrickEntry);
  const std::string treePicture = PaletteImage(kTreeEntry);
  const std::string stone = PaletteImage(kStoneEntry);
  const std::string water = PaletteImage(kWaterEntry);
  auto shows = [](const std::string& picture, const std::string& entry) {
    return !entry.empty() && picture == entry;
  };
  if (GameObject* board = boardMid.Get()) {
    int r = 0;
    for (GameObject& row : board->Children()) {
      if (r >= kMapSize / 2) break;
      int k = 0;
      for (GameObject& cell : row.Children()) {
        if (k >= kMapSize / 2) break;
        const UiImage* image = cell.GetComponent<UiImage>();
        if (image && cell.CompareTag(kCellTag)) {
          const std::string& picture = image->picture;
          // Independent tests, in this order; a later match overwrites "Terrain".
          if (shows(picture, brick)) WriteQuad(terrain, r, k, kBrickCodes);
          if (shows(picture, treePicture)) WriteQuad(tree, r, k, kTreeCodes);
          if (shows(picture, stone)) WriteQuad(terrain, r, k, kStoneCodes);
          if (shows(picture, water)) WriteQuad(terrain, r, k, kWaterCodes);
        }
        ++k;
      }
      ++r;
    }
  }
  return TitleMap(kMapSize, kMapSize, std::move(layers));
}

bool UIDrawMap::SaveMap(const TitleMap& map) {
  // The map writer's own field order, kept through an ordered document.
  return extension::Utils::SaveData(FILE_MAP, nlohmann::ordered_json::parse(WriteTitleMap(map)),
                                    false, AES::Settings().plainPassword);
}

void UIDrawMap::ShowSaveNotice() {
  Text* notice = txtSaveNotice.Get();
  if (!notice) return;
  notice->text = std::string(kSaveNotice);
  notice->Owner().SetActive(true);
  Handle<Text> shown(*notice);
  // Timers run on while the panel is switched off, as it is from here on.
  CancelInvoke("HideSaveNotice");
  Invoke("HideSaveNotice", kSaveNoticeSeconds, [shown] {
    if (Text* t = shown.Get()) t->Owner().SetActive(false);
  });
}

void UIDrawMap::OnClickPlay() {
  const TitleMap map = PaintedMap();
  const bool saved = SaveMap(map);
  ManagerController* controller = ManagerController::Instance.Get();
  if (!controller) {
    Owner().SetActive(false);
    return;
  }
  if (GameObject* panel = controller->goUIDrawMap.Get()) {
    panel->SetActive(false);
  } else {
    Owner().SetActive(false);
  }
  controller->LoadMapPlayer(map);
  controller->canSpawnEnemy = true;
  ReleaseBattleControls();
  if (!saved) ShowSaveNotice();
}

void UIDrawMap::CreateMap() {
  GameObject* row = titleObj.Get();
  GameObject* board = boardMid.Get();
  if (!row || !board) return;
  row->SetActive(true);
  for (int i = 0; i < heigh - 1; ++i) ObjectPool::Spawn(row, board);
}

}  // namespace tb
