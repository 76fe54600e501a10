/*
 * Moves a button focus with the arrow keys and presses it with Space or Enter. Update first
 * rechecks the held focus, then shows, moves or presses it, doing at most one of these per call.
 * Candidates are gathered afresh from the live canvases whenever a focus is to be shown or moved.
 * Their centres are compared in screen pixels, so buttons on canvases of different scale can be
 * weighed against each other.
 */
#include "engine/ui/key_navigation.h"

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/input/input_state.h"
#include "engine/input/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace tb {
namespace {

struct Target {
  Button* button;
  Vector2 centre;  // screen pixels
};

bool ScreenRectOf(const Button& button, UiRect* out) {
  RectTransform* rect = button.Owner().GetComponent<RectTransform>();
  Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
  if (!canvas) return false;
  *out = canvas->CanvasToScreen(rect->CanvasRect());
  return out->size.x > 0 && out->size.y > 0;
}

// The front-most hit is often a child such as a button's image, so a hit anywhere below the owner
// counts as the owner.
bool Within(const GameObject* hit, const GameObject& owner) {
  for (; hit; hit = hit->Parent()) {
    if (hit == &owner) return true;
  }
  return false;
}

bool Reachable(const UiSystem& ui, Button& button, Vector2* centre) {
  if (!button.IsActiveAndEnabled() || !button.Interactable()) return false;
  UiRect rect;
  if (!ScreenRectOf(button, &rect)) return false;
  *centre = rect.Center();
  const std::vector<GameObject*> hits = ui.RaycastAll(*centre);
  return !hits.empty() && Within(hits.front(), button.Owner());
}

void CollectButtons(GameObject& o, std::vector<Button*>& out) {
  if (!o.ActiveInHierarchy() || o.Marked()) return;
  if (Button* button = o.GetComponent<Button>()) out.push_back(button);
  for (GameObject& child : o.Children()) CollectButtons(child, out);
}

std::vector<Target> Targets(const UiSystem& ui) {
  std::vector<Button*> buttons;
  for (Canvas* canvas : Canvas::LiveCanvases()) CollectButtons(canvas->Owner(), buttons);
  std::vector<Target> targets;
  for (Button* button : buttons) {
    Vector2 centre;
    if (Reachable(ui, *button, &centre)) targets.push_back({button, centre});
  }
  return targets;
}

// The nearest target from `from` along `way` (a unit step, screen y down): in the 45° cone
// when one lies there, else anywhere ahead.
Button* Next(const std::vector<Target>& targets, const Button* current, Vector2 from, Vector2 way) {
  Button* best = nullptr;
  float bestCost = std::numeric_limits<float>::max();
  bool bestInCone = false;
  for (const Target& t : targets) {
    if (t.button == current) continue;
    const Vector2 d = t.centre - from;
    const float ahead = d.x * way.x + d.y * way.y;
    // Targets level with or behind the start are dropped; at least one pixel of progress is
    // needed.
    if (ahead < 1) continue;
    const float aside = std::fabs(d.x * way.y - d.y * way.x);
    const bool inCone = aside <= ahead;
    // Sideways distance counts double: 100 ahead and 0 aside costs 100, while 60 ahead and 40
    // aside costs 140 and loses although it is nearer.
    const float cost = ahead + 2 * aside;
    // A target in the cone replaces one outside it whatever the costs; cost decides only between
    // two of the same sort.
    if ((inCone && !bestInCone) || (inCone == bestInCone && cost < bestCost)) {
      best = t.button;
      bestCost = cost;
      bestInCone = inCone;
    }
  }
  return best;
}

}  // namespace

void KeyNavigation::SetEnabled(bool enabled) {
  _enabled = enabled;
  if (!enabled) _focus = nullptr;
}

bool KeyNavigation::FocusedScreenRect(UiRect* out) const {
  const Button* button = Focused();
  return button && ScreenRectOf(*button, out);
}

void KeyNavigation::Update(const UiSystem& ui, bool pointerWentDown) {
  if (!_enabled) return;
  if (pointerWentDown) _focus = nullptr;
  struct Way {
    Key key;
    Vector2 step;
  };
  static constexpr Way kWays[] = {
      {Key::Up, {0, -1}}, {Key::Down, {0, 1}}, {Key::Left, {-1, 0}}, {Key::Right, {1, 0}}};
  const Way* pressed = nullptr;
  for (const Way& way : kWays) {
    // When several arrows go down in one frame, the last in the table wins.
    if (Input::GetKeyDown(way.key)) pressed = &way;
  }
  const bool press = Input::GetKeyDown(Key::Space) || Input::GetKeyDown(Key::Enter);
  Button* focus = _focus.Get();
  Vector2 at;
  // This also fills `at`, the starting point for Next below.
  if (focus && !Reachable(ui, *focus, &at)) focus = nullptr;
  if (!pressed && !press) {
    _focus = focus;
    return;
  }
  if (!focus) {
    // The focus shows first, where the eye is: nothing moves or is pressed yet.
    const Vector2 middle = Screen::Size() * 0.5f;
    float nearest = std::numeric_limits<float>::max();
    for (const Target& t : Targets(ui)) {
      const Vector2 d = t.centre - middle;
      const float distance = d.x * d.x + d.y * d.y;
      if (distance < nearest) {
        nearest = distance;
        focus = t.button;
      }
    }
    _focus = focus;
    return;
  }
  if (pressed) {
    // With nothing that way, the focus stays put. An arrow also outranks a press made in the same
    // frame.
    if (Button* next = Next(Targets(ui), focus, at, pressed->step)) focus = next;
    _focus = focus;
    return;
  }
  // Stored before Press, so a press that ends in SetEnabled(false) does not have its cleared focus
  // written back.
  _focus = focus;
  focus->Press();
}

}  // namespace tb
