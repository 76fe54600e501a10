/*
 * Writes a won score on the object's text mesh, places it at a board point, and hides the label by
 * a timer.
 */
#include "game/combat/score_view.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/render/scene/text_mesh.h"

namespace tb {

void ScoreView::Start() {
  if (auto* text = Owner().GetComponent<TextMesh>()) text->SetSortingOrder(kSortingOrder);
}

void ScoreView::OnEnable() {
  // The timer starts on enabling, so SetInfor does not prolong the label's time.
  Invoke("Hide", kShowSeconds, [this] { Hide(); });
}

void ScoreView::SetInfor(Vector2 pos, int score) {
  if (auto* text = Owner().GetComponent<TextMesh>()) text->SetText(std::to_string(score));
  Owner().SetPosition({pos.x, pos.y, 0});
}

void ScoreView::Hide() {
  Owner().SetActive(false);
}

}  // namespace tb
