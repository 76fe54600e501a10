/*
 * Creates objects through the current EngineCore and fits them with the components that interface
 * code needs. CreateUiObject makes laid-out children, CreateCanvas the canvas they hang under.
 */
#include "engine/ui/ui_factory.h"

#include "engine/core/engine_core.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas_scaler.h"

namespace tb {

RectTransform& CreateUiObject(std::string name, GameObject& parent, const RectLayout& layout) {
  GameObject& object = EngineCore::Current().CreateObject(std::move(name), &parent);
  // The layout's scale has only x and y, so z is kept at 1.
  object.SetLocalScale({layout.scale.x, layout.scale.y, 1});
  RectTransform& rect = object.AddComponent<RectTransform>();
  rect.SetLayout(layout);
  return rect;
}

Canvas& CreateCanvas(std::string name, int sortingOrder, float match, GameObject* parent) {
  GameObject& object = EngineCore::Current().CreateObject(std::move(name), parent);
  object.AddComponent<RectTransform>();
  CanvasScaler& scaler = object.AddComponent<CanvasScaler>();
  // Replaces the scaler's own default with the caller's match.
  scaler.matchWidthOrHeight = match;
  Canvas& canvas = object.AddComponent<Canvas>();
  canvas.sortingOrder = sortingOrder;
  return canvas;
}

}  // namespace tb
