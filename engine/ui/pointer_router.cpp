/*
 * Each pointer that goes down gets a State in _pointers, tagged with a fresh serial, and later
 * calls drive it by asking the scene for hits, parents and takers. MoveTo handles movement and
 * drags, and Hover handles enter and exit. Event handlers may call back into the router, so a
 * State pointer can dangle after a Send. The code therefore stops once Send or Hover returns
 * false, and otherwise finds the state again by id and serial before using it.
 */
#include "engine/ui/pointer_router.h"

#include <algorithm>
#include <utility>

namespace tb {
namespace {

bool Contains(const std::vector<UiNode>& nodes, UiNode node) {
  return std::find(nodes.begin(), nodes.end(), node) != nodes.end();
}

}  // namespace

UiNode PointerRouter::TopHit(Vector2 screenPoint) {
  std::vector<UiNode> hits = _scene.HitTest(screenPoint);
  return hits.empty() ? kNoUiNode : hits.front();
}

UiNode PointerRouter::FindTaker(UiNode node, PointerEventKind kind) {
  // The depth guard only stops a broken parent chain that loops.
  for (int depth = 0; node != kNoUiNode && depth < 4096; ++depth) {
    if (_scene.Handles(node, kind)) return node;
    node = _scene.Parent(node);
  }
  return kNoUiNode;
}

// Ends at a repeated node, so a parent loop A, B, A yields just A and B, and Hover sends a node at
// most one Exit or Enter per change.
std::vector<UiNode> PointerRouter::Chain(UiNode node) {
  std::vector<UiNode> chain;
  while (node != kNoUiNode && chain.size() < 4096 && !Contains(chain, node)) {
    chain.push_back(node);
    node = _scene.Parent(node);
  }
  return chain;
}

// Returns null when the pointer has ended, or when a handler ended it and a new Down reused its
// id, since that Down stored a different serial.
PointerRouter::State* PointerRouter::Find(int pointerId, uint64_t serial) {
  auto it = _pointers.find(pointerId);
  if (it == _pointers.end() || it->second.serial != serial) return nullptr;
  return &it->second;
}

bool PointerRouter::Send(int pointerId, uint64_t serial, UiNode node, PointerEventKind kind) {
  State* state = Find(pointerId, serial);
  if (!state) return false;
  // Skipping a node that does not take the event counts as success: false is kept for a state that
  // is gone, which makes callers stop.
  if (node == kNoUiNode || !_scene.Handles(node, kind)) return true;
  // The handler gets a copy: it may clear the router, and it must not rewrite our state.
  PointerEventData data = state->data;
  _scene.Send(node, kind, data);
  return Find(pointerId, serial) != nullptr;
}

bool PointerRouter::Hover(int pointerId, uint64_t serial, UiNode target) {
  State* state = Find(pointerId, serial);
  if (!state) return false;
  if (target == state->data.pointerEnter) return true;
  std::vector<UiNode> oldChain = std::move(state->hovered);
  std::vector<UiNode> newChain = Chain(target);
  // The new chain and target are stored before events go out, so a handler that reenters the
  // router sees the change as done. Going from icon, button, panel to label, panel sends Exit to
  // icon and button, then Enter to label; panel gets neither.
  state->hovered = newChain;
  state->data.pointerEnter = target;
  for (UiNode node : oldChain) {
    if (!Contains(newChain, node) && !Send(pointerId, serial, node, PointerEventKind::Exit))
      return false;
  }
  for (UiNode node : newChain) {
    if (!Contains(oldChain, node) && !Send(pointerId, serial, node, PointerEventKind::Enter))
      return false;
  }
  return true;
}

bool PointerRouter::Down(int pointerId, Vector2 screenPoint) {
  // A second down for a pointer we still track means its up was lost.
  Cancel(pointerId);
  // Cancel can return early after a handler replaced the state, so whatever is still filed under
  // this id is dropped before the new one is made.
  _pointers.erase(pointerId);
  uint64_t serial = _nextSerial++;
  State& state = _pointers[pointerId];
  state.serial = serial;
  state.data.pointerId = pointerId;
  state.data.position = screenPoint;
  state.data.pressPosition = screenPoint;
  state.data.eligibleForClick = true;

  std::vector<UiNode> hits = _scene.HitTest(screenPoint);
  UiNode target = hits.empty() ? kNoUiNode : hits.front();
  state.takenByUi = target != kNoUiNode;
  // Kept in a local because the handlers Hover runs may erase the state that `state` refers to.
  bool taken = state.takenByUi;
  if (!Hover(pointerId, serial, target)) return taken;

  State* s = Find(pointerId, serial);
  UiNode press = FindTaker(target, PointerEventKind::Down);
  s->clickTarget = FindTaker(target, PointerEventKind::Click);
  s->data.pointerPress = press != kNoUiNode ? press : s->clickTarget;
  s->data.pointerDrag = FindTaker(target, PointerEventKind::Drag);
  if (press != kNoUiNode) Send(pointerId, serial, press, PointerEventKind::Down);
  return taken;
}

bool PointerRouter::MoveTo(int pointerId, uint64_t serial, Vector2 screenPoint) {
  State* state = Find(pointerId, serial);
  if (!state) return false;
  if (screenPoint == state->data.position) return true;
  state->data.delta = screenPoint - state->data.position;
  state->data.position = screenPoint;
  if (!Hover(pointerId, serial, TopHit(screenPoint))) return false;

  state = Find(pointerId, serial);
  UiNode drag = state->data.pointerDrag;
  if (drag == kNoUiNode) return true;
  if (!state->data.dragging) {
    Vector2 moved = screenPoint - state->data.pressPosition;
    // With a threshold of 10, a press at (100, 100) moved to (106, 108) is exactly 10 away and
    // starts the drag.
    if (moved.Length() < dragThreshold) return true;
    state->data.dragging = true;
    if (!Send(pointerId, serial, drag, PointerEventKind::BeginDrag)) return false;
    state = Find(pointerId, serial);
  }
  UiNode press = state->data.pointerPress;
  if (press != kNoUiNode && press != drag) {
    // Cleared before the Up is sent, so neither a later move nor the lift sends this object a
    // second one.
    state->data.pointerPress = kNoUiNode;
    state->data.eligibleForClick = false;
    if (!Send(pointerId, serial, press, PointerEventKind::Up)) return false;
  }
  return Send(pointerId, serial, drag, PointerEventKind::Drag);
}

void PointerRouter::Move(int pointerId, Vector2 screenPoint) {
  auto it = _pointers.find(pointerId);
  if (it == _pointers.end()) return;  // a move of a pointer that is not down
  MoveTo(pointerId, it->second.serial, screenPoint);
}

void PointerRouter::Up(int pointerId, Vector2 screenPoint) {
  auto it = _pointers.find(pointerId);
  if (it == _pointers.end()) return;
  uint64_t serial = it->second.serial;
  // The lift position is processed as a move first, so a quick swipe whose only movement comes
  // with the lift still begins a drag.
  if (!MoveTo(pointerId, serial, screenPoint)) return;

  State* state = Find(pointerId, serial);
  UiNode press = state->data.pointerPress;
  if (press != kNoUiNode && !Send(pointerId, serial, press, PointerEventKind::Up)) return;

  state = Find(pointerId, serial);
  state->data.pointerPress = kNoUiNode;
  if (state->data.eligibleForClick && state->clickTarget != kNoUiNode) {
    UiNode clickTarget = state->clickTarget;
    UiNode underLift = FindTaker(TopHit(screenPoint), PointerEventKind::Click);
    if (!Find(pointerId, serial)) return;
    if (underLift == clickTarget && !Send(pointerId, serial, clickTarget, PointerEventKind::Click))
      return;
  }

  state = Find(pointerId, serial);
  state->data.eligibleForClick = false;
  if (state->data.dragging) {
    UiNode drag = state->data.pointerDrag;
    if (!Send(pointerId, serial, drag, PointerEventKind::EndDrag)) return;
    state = Find(pointerId, serial);
    state->data.dragging = false;
  }
  // With no target, the whole hovered chain is left behind. If an Exit handler starts this pointer
  // anew, Hover returns false and the new state is not erased.
  if (!Hover(pointerId, serial, kNoUiNode)) return;
  _pointers.erase(pointerId);
}

void PointerRouter::Cancel(int pointerId) {
  auto it = _pointers.find(pointerId);
  if (it == _pointers.end()) return;
  uint64_t serial = it->second.serial;
  State* state = &it->second;
  state->data.eligibleForClick = false;
  UiNode press = std::exchange(state->data.pointerPress, kNoUiNode);
  if (press != kNoUiNode && !Send(pointerId, serial, press, PointerEventKind::Up)) return;
  state = Find(pointerId, serial);
  if (state->data.dragging) {
    if (!Send(pointerId, serial, state->data.pointerDrag, PointerEventKind::EndDrag)) return;
    Find(pointerId, serial)->data.dragging = false;
  }
  if (!Hover(pointerId, serial, kNoUiNode)) return;
  _pointers.erase(pointerId);
}

// Handlers may call this: a Down, Move or Up in progress fails its next Find and stops.
void PointerRouter::Clear() {
  _pointers.clear();
}

bool PointerRouter::TakenByUi(int pointerId) const {
  auto it = _pointers.find(pointerId);
  return it != _pointers.end() && it->second.takenByUi;
}

const PointerEventData* PointerRouter::Pointer(int pointerId) const {
  auto it = _pointers.find(pointerId);
  return it == _pointers.end() ? nullptr : &it->second.data;
}

}  // namespace tb
