/*
 * Tracks which canvases are live and answers questions of scale, screen space and hits for each.
 * Refresh adds a canvas to a shared registry, or removes it, when its live state changes, and
 * gives it a serial that also serves as its live flag. LiveCanvases prunes that registry and
 * returns it sorted.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/engine_core.h"
#include "engine/core/game_object.h"
#include "engine/input/screen.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/ui_system.h"

namespace tb {
namespace {

struct Registry {
  std::vector<Handle<Canvas>> live;
  uint64_t nextSerial = 1;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

ClassWideReset reset{[] { TheRegistry() = Registry{}; }};

}  // namespace

namespace {

Vector2 AreaSize(const PixelRect& area) {
  return {static_cast<float>(area.width), static_cast<float>(area.height)};
}

}  // namespace

// A missing or disabled scaler means a factor of 1.
float Canvas::ScaleFactor() const {
  const CanvasScaler* scaler = Owner().GetComponent<CanvasScaler>();
  return scaler && scaler->IsEnabled() ? scaler->ScaleFactor(AreaSize(Screen::Area())) : 1.0f;
}

CanvasSpace Canvas::Space() const {
  const PixelRect area = Screen::Area();
  return {AreaSize(area), ScaleFactor(), {static_cast<float>(area.x), static_cast<float>(area.y)}};
}

std::vector<GameObject*> Canvas::Raycast(Vector2 screenPoint) const {
  std::vector<GameObject*> hits;
  // Serial 0 marks a canvas that is not live, and such a canvas is never hit.
  if (_liveSerial == 0) return hits;
  UiSystem::CollectHits(Owner(), ScreenToCanvas(screenPoint), hits);
  std::reverse(hits.begin(), hits.end());
  return hits;
}

void Canvas::Refresh() {
  Registry& registry = TheRegistry();
  bool live = OwnerLive() && IsEnabled();
  if (live && _liveSerial == 0) {
    // Each return to life takes a new serial, so a canvas switched off and on moves behind its
    // equals.
    _liveSerial = registry.nextSerial++;
    registry.live.emplace_back(this);
  } else if (!live && _liveSerial != 0) {
    _liveSerial = 0;
    std::erase(registry.live, Handle<Canvas>(this));
  }
}

std::vector<Canvas*> Canvas::LiveCanvases() {
  Registry& registry = TheRegistry();
  std::vector<Canvas*> canvases;
  // Destroyed canvases read as empty handles before their Refresh runs; drop them here.
  std::erase_if(registry.live, [](const Handle<Canvas>& h) { return !h; });
  for (const Handle<Canvas>& h : registry.live) canvases.push_back(h.Get());
  // Lower sortingOrder comes first, then the lower serial: of two equal canvases with serials 1
  // and 2, re-enabling the first gives it 3 and puts it last.
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->_liveSerial < b->_liveSerial;
  });
  return canvases;
}

}  // namespace tb
