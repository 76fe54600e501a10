#include "game/controls/joytick_mode_control.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "game/controls/joytick_control.h"
#include "game/progress/prefs.h"

namespace tb {

void JoytickModeControl::ModeClick(RectTransform& button) {
  for (size_t i = 0; i < ListModes.size(); ++i) {
    if (ListModes[i].Get() != &button) continue;
    if (JoytickControl* joytick = Joytick.Get()) {
      joytick->JoytickMode = static_cast<tb::JoytickMode>(i);
    }
    // Remembered, so the next battle, a restart and the next run start in it.
    Prefs::Current().SetStickMode(static_cast<int>(i));
    break;
  }
  MoveMarkerTo(button);
  if (RectTransform* marker = SelectObject.Get()) {
    GameObject& object = marker->Owner();
    KillTweens(object);
    object.SetLocalScale({0.5f, 0.5f, 1});
    // Unscaled, so the marker settles while the game is paused under the selector.
    DoScale(object, {1, 1, 1}, 0.2f).SetEase(Ease::OutBack).SetUnscaled();
  }
}

void JoytickModeControl::MoveMarkerTo(const RectTransform& button) {
  RectTransform* marker = SelectObject.Get();
  if (!marker) return;
  GameObject& object = marker->Owner();
  GameObject* parent = object.Parent();
  // In the parent's frame: world positions collapse while the panel pops in from scale 0.
  Vector3 target = button.Owner().Parent() == parent ? button.Owner().LocalPosition()
                   : parent ? parent->InverseTransformPoint(button.Owner().Position())
                            : button.Owner().Position();
  Vector3 at = object.LocalPosition();
  object.SetLocalPosition({at.x, target.y, at.z});
}

void JoytickModeControl::OnEnable() {
  JoytickControl* joytick = Joytick.Get();
  if (!joytick) return;
  auto mode = static_cast<size_t>(joytick->JoytickMode);
  if (mode < ListModes.size() && ListModes[mode]) MoveMarkerTo(*ListModes[mode]);
}

}  // namespace tb
