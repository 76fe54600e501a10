#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/ui/pointer_event_data.h"

namespace tb {

// What the router asks of the UI it serves.
class PointerScene {
 public:
  virtual ~PointerScene() = default;
  // Every UI object under a screen point that takes pointer hits, front first.
  virtual std::vector<UiNode> HitTest(Vector2 screenPoint) = 0;
  // The UI parent of a node, kNoUiNode at the top or once the node is gone.
  virtual UiNode Parent(UiNode node) = 0;
  // Whether something live on the node takes this kind of event.
  virtual bool Handles(UiNode node, PointerEventKind kind) = 0;
  // Delivers an event to the node's hooks. May destroy or move any node.
  virtual void Send(UiNode node, PointerEventKind kind, PointerEventData& data) = 0;
};

// Turns raw pointer downs, moves and ups into UI events. Rules:
// - Each pointer id has its own state, so fingers never disturb each other.
// - Only the front-most object under the pointer is hit; an event goes to the nearest
//   object, from it up through its parents, that takes that kind of event.
// - Enter and exit follow the front-most object and all its parents: when it changes,
//   objects left behind get Exit (deepest first), then newly covered ones get Enter
//   (deepest first). A pointer that goes down enters first; one that lifts exits last.
// - Down goes to the nearest taker of Down (else of Click): that object is pressed.
//   The nearest taker of Drag becomes the pointer's drag target at the same moment.
// - Drag begins once the pointer is `dragThreshold` pixels or more from where it went
//   down: BeginDrag, then Drag on that move and on every later move. If the drag target
//   is not the pressed object, the pressed object gets Up at once and no Click follows,
//   so a swipe that starts on a button inside a scroll view scrolls instead of clicking.
// - Up: Up to the pressed object; Click when the press is still eligible and the nearest
//   taker of Click under the lift point is the one that was under the press point;
//   EndDrag to the drag target when dragging; then Exit.
class PointerRouter {
 public:
  explicit PointerRouter(PointerScene& scene) : _scene(scene) {}

  // Each returns whether the pointer is over UI (a down that hits nothing is the game's).
  bool Down(int pointerId, Vector2 screenPoint);
  void Move(int pointerId, Vector2 screenPoint);
  void Up(int pointerId, Vector2 screenPoint);
  // Ends a pointer without a click: Up to the pressed object, EndDrag when dragging, then
  // Exit. A second Down for a pointer that is still down cancels the first.
  void Cancel(int pointerId);
  // Forgets every pointer without sending anything (the UI it pointed at is gone).
  void Clear();

  // Whether the pointer went down on UI; false for a pointer that is not down.
  bool TakenByUi(int pointerId) const;
  // The state of a pointer that is down, or nullptr.
  const PointerEventData* Pointer(int pointerId) const;

  float dragThreshold = 10;

 private:
  struct State {
    PointerEventData data;
    std::vector<UiNode> hovered;  // the entered object and its parents, deepest first
    UiNode clickTarget = kNoUiNode;
    bool takenByUi = false;
    uint64_t serial = 0;
  };

  UiNode TopHit(Vector2 screenPoint);
  UiNode FindTaker(UiNode node, PointerEventKind kind);
  std::vector<UiNode> Chain(UiNode node);
  // Sends an event to a node that takes it and reports whether the pointer's state survived the
  // handler.
  bool Send(int pointerId, uint64_t serial, UiNode node, PointerEventKind kind);
  State* Find(int pointerId, uint64_t serial);
  bool Hover(int pointerId, uint64_t serial, UiNode target);
  bool MoveTo(int pointerId, uint64_t serial, Vector2 screenPoint);

  PointerScene& _scene;
  std::map<int, State> _pointers;
  uint64_t _nextSerial = 1;
};

}  // namespace tb
