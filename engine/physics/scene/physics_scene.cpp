/*
 * Connects scene objects to the physics world by keeping a proxy for each collider and a body for
 * each rigidbody, and by translating between the two sides. Component refreshes and setters push
 * changes in through UpdateCollider and UpdateBody, while transform changes are collected by
 * SyncTransforms, which runs around each step and ahead of each query. During a step the world
 * calls back for velocities, movements and contacts. Both directions share the box last sent for a
 * collider, so a box is only sent again when it differs.
 */
#include "engine/physics/scene/physics_scene.h"

#include <cmath>

#include "engine/core/behaviour.h"
#include "engine/core/engine_core.h"
#include "engine/core/game_object.h"
#include "engine/core/guarded_call.h"
#include "engine/core/rotation.h"
#include "engine/physics/scene/box_collider.h"
#include "engine/physics/scene/physics.h"
#include "engine/physics/scene/rigidbody.h"
#include "engine/time/clock.h"

namespace tb {

namespace {

bool Live(const GameObject& o) {
  return o.ActiveInHierarchy() && !o.Marked();
}

PhysicsScene& PhysicsOf() {
  return PhysicsScene::Current();
}

}  // namespace

// ---- BoxCollider ----

void BoxCollider::SetSize(Vector2 size) {
  _size = size;
  // Without a proxy the value is only stored; UpdateCollider reads it when it creates one.
  if (_proxy != kNoProxy) PhysicsOf().UpdateCollider(*this);
}

void BoxCollider::SetOffset(Vector2 offset) {
  _offset = offset;
  if (_proxy != kNoProxy) PhysicsOf().UpdateCollider(*this);
}

void BoxCollider::SetTrigger(bool trigger) {
  _trigger = trigger;
  // This goes straight to the world because UpdateCollider passes the trigger flag only when it
  // creates the proxy.
  if (_proxy != kNoProxy) PhysicsOf().World().SetTrigger(_proxy, trigger);
}

// At each level the point is scaled, then rotated, then shifted, and the order matters. For
// example, size (2, 1) and offset (1, 0) on a root object at (5, 0), unscaled and turned 90°, give
// a centre of (0, 1) + (5, 0) = (5, 1) and a box 1 wide and 2 high.
Aabb BoxCollider::WorldBox() const {
  // One walk up the tree, composing as TransformPoint, Rotation and LossyScale do.
  float px = _offset.x, py = _offset.y;
  float rotation = 0, sx = 1, sy = 1;
  for (const GameObject* o = &Owner(); o; o = o->Parent()) {
    Vector3 scale = o->LocalScale();
    float r = o->LocalRotation();
    px *= scale.x;
    py *= scale.y;
    if (r != 0) {
      float s, c;
      SinCosDegrees(r, s, c);
      float x = px * c - py * s;
      py = px * s + py * c;
      px = x;
    }
    Vector3 at = o->LocalPosition();
    px += at.x;
    py += at.y;
    rotation += r;
    sx *= scale.x;
    sy *= scale.y;
  }
  // Negative scale mirrors the offset above but must not give a negative extent.
  float w = std::fabs(_size.x * sx);
  float h = std::fabs(_size.y * sy);
  if (rotation == 0) return Aabb::FromCenter({px, py}, {w, h});
  float s, c;
  SinCosDegrees(rotation, s, c);
  s = std::fabs(s);
  c = std::fabs(c);
  // Right angles are exact (s, c in {0, 1}): width and height swap at 90° and 270°.
  return Aabb::FromCenter({px, py}, {c * w + s * h, s * w + c * h});
}

bool BoxCollider::InWorld() const {
  return _proxyEnabled;
}

void BoxCollider::Refresh() {
  PhysicsOf().UpdateCollider(*this);
}

void BoxCollider::Release() {
  PhysicsOf().RemoveCollider(*this);
}

// ---- Rigidbody ----

void Rigidbody::Refresh() {
  PhysicsOf().UpdateBody(*this);
}

void Rigidbody::Release() {
  PhysicsOf().RemoveBody(*this);
}

// ---- PhysicsScene ----

PhysicsScene::PhysicsScene() = default;
PhysicsScene::~PhysicsScene() = default;

BoxCollider* PhysicsScene::ColliderOf(ProxyId proxy) const {
  return static_cast<BoxCollider*>(ResolveObject(_world.UserData(proxy)));
}

// The nearest rigidbody wins, starting with the collider's own object and going up. One marked for
// destruction is passed over, so the search can continue to a higher one.
BodyId PhysicsScene::BodyFor(BoxCollider& collider) {
  for (GameObject* o = &collider.Owner(); o; o = o->Parent()) {
    for (Component* c : o->Components()) {
      if (c->Kind() != ComponentKind::Rigidbody || c->Marked()) continue;
      auto* rb = static_cast<Rigidbody*>(c);
      // The collider may be refreshed before its rigidbody, so the body is created on demand. The
      // result can still be kNoBody when UpdateBody declines, as it does for a template.
      if (rb->_body == kNoBody) UpdateBody(*rb);
      return rb->_body;
    }
  }
  return kNoBody;
}

// A collider that drops out keeps its proxy, merely disabled, and its box is not followed
// meanwhile. On return the body and box are corrected before the proxy is enabled, so it does not
// re-enter with stale values.
void PhysicsScene::UpdateCollider(BoxCollider& c) {
  bool want = c.OwnerLive() && c.IsEnabled();
  if (!want) {
    if (c._proxy != kNoProxy && c._proxyEnabled) {
      _world.SetEnabled(c._proxy, false);
      c._proxyEnabled = false;
    }
    return;
  }
  Aabb box = c.WorldBox();
  BodyId body = BodyFor(c);
  if (c._proxy == kNoProxy) {
    // The proxy carries the collider's id, not its address; ColliderOf resolves it and callers
    // handle a null result.
    c._proxy = _world.CreateProxy(box, c._trigger, body, c.Id());
  } else {
    // The collider remembers what it last told the world, so an idle copy coming back
    // costs only the changes.
    if (c._body != body) _world.SetBody(c._proxy, body);
    if (!(box == c._syncedBox)) _world.SetBox(c._proxy, box);
    if (!c._proxyEnabled) _world.SetEnabled(c._proxy, true);
  }
  c._body = body;
  c._syncedBox = box;
  c._proxyEnabled = true;
}

void PhysicsScene::RemoveCollider(BoxCollider& c) {
  if (c._proxy != kNoProxy) _world.DestroyProxy(c._proxy);
  c._proxy = kNoProxy;
  c._body = kNoBody;
  c._proxyEnabled = false;
}

void PhysicsScene::UpdateBody(Rigidbody& rb) {
  // Repeated refreshes stop here, so a rigidbody gets one body at a time.
  if (rb._body != kNoBody || rb.Marked() || rb.Owner().Marked()) return;
  if (rb.Owner().IsTemplate()) return;
  // Must be set before RebindTree runs: that calls BodyFor, which would otherwise find kNoBody and
  // come back here.
  rb._body = _world.CreateBody();
  // Keys are shifted by one, so body 0 is stored under 1. The lookups and the erase use the same
  // shift.
  _bodies.Set(static_cast<ObjectId>(rb._body) + 1, rb.Id());
  // Colliders that entered the world before their body existed join it now.
  RebindTree(rb.Owner());
}

// Walks the whole subtree, yet colliders under a nested rigidbody keep that one because BodyFor
// picks the nearest. Disabled proxies are rebound too.
void PhysicsScene::RebindTree(GameObject& o) {
  for (Component* c : o.Components()) {
    if (c->Kind() != ComponentKind::BoxCollider) continue;
    if (auto* bc = static_cast<BoxCollider*>(c); bc->_proxy != kNoProxy) {
      BodyId body = BodyFor(*bc);
      if (bc->_body != body) _world.SetBody(bc->_proxy, body);
      bc->_body = body;
    }
  }
  for (GameObject& child : o.Children()) RebindTree(child);
}

void PhysicsScene::RemoveBody(Rigidbody& rb) {
  if (rb._body == kNoBody) return;
  _bodies.Erase(static_cast<ObjectId>(rb._body) + 1);
  _world.DestroyBody(rb._body);
  rb._body = kNoBody;
}

void PhysicsScene::SyncCollider(BoxCollider& c) {
  if (c._proxy == kNoProxy || !c._proxyEnabled) return;
  Aabb box = c.WorldBox();
  if (box == c._syncedBox) return;
  c._syncedBox = box;
  _world.SetBox(c._proxy, box);
}

void PhysicsScene::SyncTree(GameObject& o) {
  // Skips the whole subtree; UpdateCollider computes a fresh box when a collider comes back.
  if (!Live(o)) return;
  for (Component* c : o.Components()) {
    if (c->Kind() == ComponentKind::BoxCollider) SyncCollider(*static_cast<BoxCollider*>(c));
  }
  for (GameObject& child : o.Children()) SyncTree(child);
}

void PhysicsScene::SyncTransforms() {
  EngineCore::Current().TakeDirtyTransforms(_dirty);
  for (ObjectId id : _dirty) {
    // An id may no longer resolve. If a parent and child are both listed, the child is visited
    // twice, and the second visit ends at the equal-box test.
    if (auto* o = static_cast<GameObject*>(ResolveObject(id))) SyncTree(*o);
  }
}

// The first sync lets the step start from current transforms; the second picks up those changed
// while it ran.
void PhysicsScene::Step() {
  SyncTransforms();
  _world.Step(static_cast<float>(TicksToSeconds(kPhysicsStepTicks)), *this);
  SyncTransforms();
}

Vector2 PhysicsScene::BodyVelocity(BodyId body) {
  const ObjectId* id = _bodies.Find(static_cast<ObjectId>(body) + 1);
  auto* rb = id ? static_cast<Rigidbody*>(ResolveObject(*id)) : nullptr;
  // A body whose rigidbody is gone or not live reports zero velocity.
  return rb && rb->OwnerLive() ? rb->_velocity : Vector2{};
}

void PhysicsScene::BodyMoved(BodyId body, Vector2 delta) {
  const ObjectId* id = _bodies.Find(static_cast<ObjectId>(body) + 1);
  auto* rb = id ? static_cast<Rigidbody*>(ResolveObject(*id)) : nullptr;
  if (!rb) return;
  GameObject& o = rb->Owner();
  o.SetPosition(o.Position() + Vector3{delta.x, delta.y, 0});
  // The world already moved this body's boxes: record them as in step with the new
  // transform, so the next sync does not move them again by a rounding difference.
  _scratch.clear();
  o.GetComponentsInChildren<BoxCollider>(_scratch);
  for (BoxCollider* c : _scratch) {
    // Colliders of a nested body are left out: the world did not move them with this one, so their
    // old box must stay recorded for the next sync to notice the change.
    if (c->_proxy != kNoProxy && c->_body == body) c->_syncedBox = c->WorldBox();
  }
}

void PhysicsScene::Deliver(ProxyId a, ProxyId b, bool begin) {
  BoxCollider* ca = ColliderOf(a);
  BoxCollider* cb = ColliderOf(b);
  if (!ca || !cb) return;
  for (int side = 0; side < 2; ++side) {
    BoxCollider* self = side == 0 ? ca : cb;
    BoxCollider* other = side == 0 ? cb : ca;
    GameObject& o = self->Owner();
    // Handlers may add or remove components, so the size is read again on each pass instead of
    // holding iterators.
    for (size_t i = 0; i < o.Components().size(); ++i) {
      // An earlier handler may have switched either side off or destroyed it.
      if (!Live(ca->Owner()) || !Live(cb->Owner()) || ca->Marked() || cb->Marked()) {
        SyncTransforms();
        return;
      }
      auto* behaviour = AsBehaviour(o.Components()[i]);
      if (!behaviour || behaviour->Marked()) continue;
      if (begin) {
        GuardedCall("OnTriggerEnter", [&] { behaviour->OnTriggerEnter(*other); });
      } else {
        GuardedCall("OnTriggerExit", [&] { behaviour->OnTriggerExit(*other); });
      }
    }
  }
  // Transforms changed by the handlers reach the world before control returns to it.
  SyncTransforms();
}

void PhysicsScene::ContactBegin(ProxyId a, ProxyId b) {
  Deliver(a, b, true);
}

void PhysicsScene::ContactEnd(ProxyId a, ProxyId b) {
  Deliver(a, b, false);
}

// ---- Physics queries ----

void Physics::BoxCastAll(Vector2 center, Vector2 size, Vector2 direction, float distance,
                         std::vector<BoxCastHit>& out) {
  out.clear();
  PhysicsScene& scene = PhysicsOf();
  scene.SyncTransforms();
  float length = direction.Length();
  // A unit direction makes distances world units: (3, 4) has length 5 and becomes (0.6, 0.8), so a
  // distance of 10 ends at (6, 8). A zero direction turns the cast into a test at the start
  // position, and a negative distance counts as 0.
  Vector2 unit = length > 0 ? direction / length : Vector2{};
  if (length == 0) distance = 0;
  std::vector<CastHit> hits;
  scene.World().Cast(Aabb::FromCenter(center, size), unit, distance < 0 ? 0 : distance, hits);
  for (const CastHit& h : hits) {
    if (BoxCollider* c = scene.ColliderOf(h.proxy)) out.push_back({c, h.distance});
  }
}

std::vector<BoxCastHit> Physics::BoxCastAll(Vector2 center, Vector2 size, Vector2 direction,
                                            float distance) {
  std::vector<BoxCastHit> out;
  BoxCastAll(center, size, direction, distance, out);
  return out;
}

void Physics::OverlapBoxAll(Vector2 center, Vector2 size, std::vector<BoxCollider*>& out) {
  out.clear();
  PhysicsScene& scene = PhysicsOf();
  scene.SyncTransforms();
  std::vector<ProxyId> ids;
  scene.World().Query(Aabb::FromCenter(center, size), ids);
  for (ProxyId id : ids) {
    if (BoxCollider* c = scene.ColliderOf(id)) out.push_back(c);
  }
}

PhysicsScene& PhysicsScene::Current() {
  // The result is dereferenced directly, so the current engine must already hold a PhysicsScene.
  return *EngineCore::Current().Find<PhysicsScene>();
}

}  // namespace tb
