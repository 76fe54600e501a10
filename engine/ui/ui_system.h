#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/ui/key_navigation.h"
#include "engine/ui/pointer_router.h"

namespace tb {

class EngineCore;
class GameObject;

// The UI side of a run: pointer dispatch, hit-testing and layout upkeep for the live
// canvases. The engine owns one and dispatches right after it has applied the frame's
// input, so the UI takes every pointer event before any game code of that frame runs.
//
// Rules:
// - Each frame, first every live rectangle is brought into step with its anchors (so a
//   resized screen moves world positions before anyone reads them), then the frame's
//   pointer events are routed in order (see PointerRouter for the event rules).
// - A hit is an object with an enabled Graphic whose raycastTarget is set, whose
//   rectangle holds the point and whose RectMask ancestors' rectangles hold it too.
//   Canvases are searched front to back, and within a canvas the front-most first.
// - A pointer that went down on no UI object is the game's: PointerTaken is false for
//   it until the same id goes down again.
// - Keys are never taken by the UI: the game sees every key, also those the key focus
//   used (a game switches the focus off while its keys drive something else).
class UiSystem {
 public:
  // The current engine's.
  static UiSystem& Current();

  explicit UiSystem(EngineCore& engine);
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;
  ~UiSystem();

  // Lays out, then routes the frame's pointer events (once a frame, by the engine).
  void Dispatch();

  // Every UI object under a screen point, front first, over all live canvases.
  std::vector<GameObject*> RaycastAll(Vector2 screenPoint) const;
  // Whether the UI took the pointer's latest press.
  bool PointerTaken(int pointerId) const;
  // The pointers that are down and belong to the game, in the order they went down.
  std::vector<int> GamePointers() const;

  // Distance in screen pixels a pointer must move before a drag begins.
  float DragThreshold() const { return _router.dragThreshold; }
  void SetDragThreshold(float pixels) { _router.dragThreshold = pixels; }
  const PointerEventData* Pointer(int pointerId) const { return _router.Pointer(pointerId); }

  // Brings every live rectangle into step (done by every Dispatch; call it after layout
  // changes whose world positions are needed at once).
  void Layout();
  // How many times Layout found something to do (for tests and benchmarks).
  int64_t LayoutPasses() const { return _layoutPasses; }

  KeyNavigation& Navigation() { return _navigation; }
  const KeyNavigation& Navigation() const { return _navigation; }

  // The scene object behind a pointer event's node, or nullptr once it is gone.
  static GameObject* ObjectOf(UiNode node);

  // Hit-test of one canvas tree, back to front (Canvas::Raycast reverses it).
  static void CollectHits(GameObject& canvasRoot, Vector2 canvasPoint,
                          std::vector<GameObject*>& hits);

 private:
  class Scene;

  EngineCore& _engine;
  std::unique_ptr<Scene> _scene;
  PointerRouter _router;
  KeyNavigation _navigation;
  std::map<int, bool> _taken;
  // The layout serial and the live canvases with their sizes when last laid out.
  struct CanvasState {
    uint64_t id;
    float width, height;
    bool operator==(const CanvasState&) const = default;
  };
  uint64_t _laidOutSerial = 0;
  int64_t _layoutPasses = 0;
  std::vector<CanvasState> _laidOutCanvases;
  std::vector<CanvasState> _canvasKey;  // scratch, kept for its capacity
};

}  // namespace tb
