#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/behaviour.h"
#include "engine/core/engine_core.h"
#include "engine/core/game_object.h"
#include "engine/core/guarded_call.h"
#include "engine/input/input_state.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"

namespace tb {
namespace {

bool Takes(const Component& c) {
  // Destroyed components stay on their object until the end of the frame; their ids no
  // longer resolve from the moment they are destroyed.
  if (ResolveObject(c.Id()) != &c) return false;
  if (auto* b = dynamic_cast<const Behaviour*>(&c)) return b->IsActiveAndEnabled();
  return c.IsEnabled();
}

// Calls `fn` on the component as the handler of `kind`; false when it is not one.
bool Deliver(Component& c, PointerEventKind kind, const PointerEventData* data) {
  auto run = [&](auto* handler, auto method) {
    if (!handler) return false;
    if (data) GuardedCall("pointer event", [&] { (handler->*method)(*data); });
    return true;
  };
  switch (kind) {
    case PointerEventKind::Enter:
      return run(dynamic_cast<PointerEnterHandler*>(&c), &PointerEnterHandler::OnPointerEnter);
    case PointerEventKind::Exit:
      return run(dynamic_cast<PointerExitHandler*>(&c), &PointerExitHandler::OnPointerExit);
    case PointerEventKind::Down:
      return run(dynamic_cast<PointerDownHandler*>(&c), &PointerDownHandler::OnPointerDown);
    case PointerEventKind::Up:
      return run(dynamic_cast<PointerUpHandler*>(&c), &PointerUpHandler::OnPointerUp);
    case PointerEventKind::Click:
      return run(dynamic_cast<PointerClickHandler*>(&c), &PointerClickHandler::OnPointerClick);
    case PointerEventKind::BeginDrag:
      return run(dynamic_cast<BeginDragHandler*>(&c), &BeginDragHandler::OnBeginDrag);
    case PointerEventKind::Drag:
      return run(dynamic_cast<DragHandler*>(&c), &DragHandler::OnDrag);
    case PointerEventKind::EndDrag:
      return run(dynamic_cast<EndDragHandler*>(&c), &EndDragHandler::OnEndDrag);
  }
  return false;
}

bool Live(const GameObject* o) {
  return o && o->ActiveInHierarchy() && !o->Marked();
}

// What the walks need of one object, in one pass over its components.
struct Parts {
  RectTransform* rect = nullptr;
  const Canvas* canvas = nullptr;
  bool mask = false;
  bool raycast = false;
};

Parts PartsOf(const GameObject& o) {
  Parts parts;
  for (Component* c : o.Components()) {
    if (!c->IsEnabled()) continue;
    switch (c->Kind()) {
      case ComponentKind::RectTransform:
        parts.rect = static_cast<RectTransform*>(c);
        break;
      case ComponentKind::Graphic:
        parts.raycast |= static_cast<Graphic*>(c)->raycastTarget && ResolveObject(c->Id()) == c;
        break;
      case ComponentKind::Canvas:
        parts.canvas = static_cast<Canvas*>(c);
        break;
      case ComponentKind::RectMask:
        parts.mask = true;
        break;
      default:
        break;
    }
  }
  return parts;
}

// Walks keep the parent's frame at hand, so each object costs O(1) whatever its depth.
// An object without a RectTransform gives its children an empty frame, as ParentRect does.
// `root` is the canvas being walked; another canvas below it is walked on its own.
UiFrame FrameOf(const GameObject& o, const GameObject& root, const Parts& parts,
                const UiFrame& parentFrame) {
  if (!parts.rect) return {};
  return &o == &root ? parts.rect->Frame() : parts.rect->FrameUnder(parentFrame);
}

void SyncTree(GameObject& o, const GameObject& root, const UiFrame& parentFrame) {
  if (!Live(&o)) return;
  Parts parts = PartsOf(o);
  if (&o != &root && parts.canvas) return;
  UiFrame frame = FrameOf(o, root, parts, parentFrame);
  for (GameObject& child : o.Children()) SyncTree(child, root, frame);
}

// Below a RectMask that does not hold the point nothing can be hit, so the walk stops
// there: every object it reaches is inside all its masks.
void Collect(GameObject& o, const GameObject& root, const UiFrame& parentFrame, Vector2 p,
             std::vector<GameObject*>& hits) {
  if (!Live(&o)) return;
  Parts parts = PartsOf(o);
  if (&o != &root && parts.canvas) return;
  UiFrame frame = FrameOf(o, root, parts, parentFrame);
  if (parts.rect) {
    bool inside = frame.CanvasRect().Contains(p);
    if (inside && parts.raycast) hits.push_back(&o);
    if (parts.mask && !inside) return;
  }
  for (GameObject& child : o.Children()) Collect(child, root, frame, p, hits);
}

}  // namespace

class UiSystem::Scene : public PointerScene {
 public:
  explicit Scene(UiSystem& ui) : _ui(ui) {}

  std::vector<UiNode> HitTest(Vector2 screenPoint) override {
    std::vector<UiNode> nodes;
    for (GameObject* o : _ui.RaycastAll(screenPoint)) nodes.push_back(o->Id());
    return nodes;
  }
  UiNode Parent(UiNode node) override {
    GameObject* o = ObjectOf(node);
    return o && o->Parent() ? o->Parent()->Id() : kNoUiNode;
  }
  bool Handles(UiNode node, PointerEventKind kind) override {
    GameObject* o = ObjectOf(node);
    if (!Live(o)) return false;
    for (Component* c : o->Components()) {
      if (Takes(*c) && Deliver(*c, kind, nullptr)) return true;
    }
    return false;
  }
  void Send(UiNode node, PointerEventKind kind, PointerEventData& data) override {
    // Handlers may switch off or destroy anything, this object included: look again
    // before every call.
    for (size_t i = 0;; ++i) {
      GameObject* o = ObjectOf(node);
      if (!Live(o) || i >= o->Components().size()) return;
      Component* c = o->Components()[i];
      if (Takes(*c)) Deliver(*c, kind, &data);
    }
  }

 private:
  UiSystem& _ui;
};

UiSystem& UiSystem::Current() {
  return *EngineCore::Current().Find<UiSystem>();
}

UiSystem::UiSystem(EngineCore& engine)
    : _engine(engine), _scene(std::make_unique<Scene>(*this)), _router(*_scene) {}

UiSystem::~UiSystem() = default;

GameObject* UiSystem::ObjectOf(UiNode node) {
  return dynamic_cast<GameObject*>(ResolveObject(node));
}

void UiSystem::CollectHits(GameObject& canvasRoot, Vector2 canvasPoint,
                           std::vector<GameObject*>& hits) {
  Collect(canvasRoot, canvasRoot, UiFrame{}, canvasPoint, hits);
}

std::vector<GameObject*> UiSystem::RaycastAll(Vector2 screenPoint) const {
  std::vector<GameObject*> hits;
  std::vector<Canvas*> canvases = Canvas::LiveCanvases();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    std::vector<GameObject*> own = (*it)->Raycast(screenPoint);
    hits.insert(hits.end(), own.begin(), own.end());
  }
  return hits;
}

bool UiSystem::PointerTaken(int pointerId) const {
  auto it = _taken.find(pointerId);
  return it != _taken.end() && it->second;
}

std::vector<int> UiSystem::GamePointers() const {
  std::vector<int> ids;
  for (const InputState::Pointer& p : Input::State().Pointers()) {
    if (!PointerTaken(p.id)) ids.push_back(p.id);
  }
  return ids;
}

void UiSystem::Layout() {
  // Nothing to do unless a rectangle may have moved, or a canvas came, went or changed
  // size (the screen, or its scaler's match).
  std::vector<Canvas*> canvases = Canvas::LiveCanvases();
  _canvasKey.clear();
  for (Canvas* canvas : canvases) {
    const Vector2 size = canvas->Size();
    _canvasKey.push_back({canvas->Id(), size.x, size.y});
  }
  if (_engine.LayoutSerial() == _laidOutSerial && _canvasKey == _laidOutCanvases) return;
  ++_layoutPasses;
  for (Canvas* canvas : canvases) {
    SyncTree(canvas->Owner(), canvas->Owner(), UiFrame{});
  }
  // What the walk wrote itself is in step already.
  _laidOutSerial = _engine.LayoutSerial();
  _laidOutCanvases.swap(_canvasKey);
}

void UiSystem::Dispatch() {
  Layout();
  std::vector<PointerEvent> events = Input::State().PointerEvents();
  bool pointerWentDown = false;
  for (const PointerEvent& e : events) {
    switch (e.phase) {
      case PointerPhase::Down:
        pointerWentDown = true;
        _taken[e.id] = _router.Down(e.id, e.position);
        break;
      case PointerPhase::Move:
        _router.Move(e.id, e.position);
        break;
      case PointerPhase::Up:
        _router.Up(e.id, e.position);
        break;
    }
  }
  _navigation.Update(*this, pointerWentDown);
}

}  // namespace tb
