// The world's public face, its proxies and bodies, and the queries.

#include "engine/physics/physics_world.h"

#include "engine/physics/physics_world_impl.h"

namespace tb {

// Keeps the proxy and body records, answers casts and queries, and forwards the public calls to
// Impl. Callers hold ids, which index tables map to reusable slots; an id with no live slot is
// ignored or answered with a default. An edit that can alter touches marks the proxy dirty, so the
// next step looks for new contacts, and bumps `revision`, so a sweep under way gathers its
// candidates again. Attach and Detach keep a proxy's body and that body's proxy list in agreement,
// and DestroyBody does the same work for all its proxies at once.
void PhysicsWorld::Impl::Attach(uint32_t slot, BodyId body) {
  Proxy& p = proxies[slot];
  // An unknown body id counts as no body, so the proxy never points at a dead slot.
  uint32_t bslot = body == kNoBody ? kNone : BodySlot(body);
  p.body = bslot == kNone ? kNoBody : body;
  p.bodySlot = bslot;
  if (bslot != kNone) bodies[bslot].proxies.push_back(slot);
  Refile(slot);
  RelinkFlags(slot);
}

void PhysicsWorld::Impl::Detach(uint32_t slot) {
  Proxy& p = proxies[slot];
  if (p.bodySlot != kNone) {
    std::vector<uint32_t>& list = bodies[p.bodySlot].proxies;
    auto it = std::find(list.begin(), list.end(), slot);
    if (it != list.end()) list.erase(it);  // keeps attach order
  }
  p.body = kNoBody;
  p.bodySlot = kNone;
  Refile(slot);
  RelinkFlags(slot);
}

ProxyId PhysicsWorld::Impl::CreateProxy(const Aabb& box, bool trigger, BodyId body,
                                        uint64_t userData) {
  uint32_t slot;
  if (!freeProxySlots.empty()) {
    slot = freeProxySlots.back();
    freeProxySlots.pop_back();
  } else {
    slot = uint32_t(proxies.size());
    proxies.emplace_back();
  }
  Proxy& p = proxies[slot];
  // Wipes what the slot's previous proxy left. A `dirty` flag still set, for instance, would make
  // MarkDirty skip the new id.
  p = Proxy{};
  p.id = nextProxyId++;
  p.box = CheckedBox(box, "CreateProxy");
  p.userData = userData;
  p.alive = true;
  p.enabled = true;
  p.trigger = trigger;
  ++revision;
  MarkDirty(slot);
  proxyIndex.Add(p.id, slot);
  // The body is set before the grid insert, so the entry is filed once and in the right part;
  // Attach's own Refile does nothing for a proxy not yet filed.
  Attach(slot, body);
  GridInsert(slot);
  return p.id;
}

void PhysicsWorld::Impl::DestroyProxy(ProxyId id) {
  uint32_t slot = ProxySlot(id);
  if (slot == kNone) return;
  // Out of the grid before Detach, whose Refile would otherwise file the dying proxy again.
  GridRemove(slot);
  Detach(slot);
  DropContactsOf(slot);
  proxies[slot].alive = false;
  proxies[slot].enabled = false;
  proxyIndex.Remove(id);
  freeProxySlots.push_back(slot);
  ++revision;
}

void PhysicsWorld::Impl::SetEnabled(ProxyId id, bool enabled) {
  uint32_t slot = ProxySlot(id);
  if (slot == kNone || proxies[slot].enabled == enabled) return;
  proxies[slot].enabled = enabled;
  ++revision;
  MarkGridStale(slot);
  if (enabled) {
    MarkDirty(slot);
  } else {
    // The links go without end events, so a box switched off and on again while touching can begin
    // the same contact anew.
    DropContactsOf(slot);
  }
}

void PhysicsWorld::Impl::SetBox(ProxyId id, const Aabb& box) {
  uint32_t slot = ProxySlot(id);
  if (slot == kNone) return;
  Aabb checked = CheckedBox(box, "SetBox");
  // MoveBoxes has already moved the stored box, so a listener setting that same box again leaves
  // `revision` alone and the sweep keeps its list.
  if (checked == proxies[slot].box) return;
  proxies[slot].box = checked;
  MarkGridStale(slot);
  MarkDirty(slot);
  ++revision;
}

void PhysicsWorld::Impl::SetBody(ProxyId id, BodyId body) {
  uint32_t slot = ProxySlot(id);
  if (slot == kNone || proxies[slot].body == body) return;
  Detach(slot);
  Attach(slot, body);
  // Must follow Attach, since which pairs may exist depends on the new body.
  DropIneligibleContacts(slot);
  MarkDirty(slot);
  ++revision;
}

BodyId PhysicsWorld::Impl::CreateBody() {
  uint32_t slot;
  if (!freeBodySlots.empty()) {
    slot = freeBodySlots.back();
    freeBodySlots.pop_back();
  } else {
    slot = uint32_t(bodies.size());
    // May reallocate `bodies`, so a Body pointer held across a handler has to be fetched again
    // with BodyAt, as Sweep does.
    bodies.emplace_back();
  }
  Body& b = bodies[slot];
  b.id = nextBodyId++;
  b.alive = true;
  b.proxies.clear();
  b.u = {};
  b.tau = 0;
  b.phase = Phase::Still;
  bodyIndex.Add(b.id, slot);
  bodyOrder.push_back(b.id);  // ids only grow, so the list stays sorted
  bodyOrderSlots.push_back(slot);
  return b.id;
}

void PhysicsWorld::Impl::DestroyBody(BodyId id) {
  uint32_t slot = BodySlot(id);
  if (slot == kNone) return;
  Body& b = bodies[slot];
  // Detach is not used here because it erases from the very list being walked.
  for (uint32_t ps : b.proxies) {
    proxies[ps].body = kNoBody;
    proxies[ps].bodySlot = kNone;
    Refile(ps);
    RelinkFlags(ps);
  }
  // A second pass, so contacts are judged once all the boxes have lost their body: a pair with a
  // board block goes, a pair with another body's box stays.
  for (uint32_t ps : b.proxies) {
    DropIneligibleContacts(ps);
    MarkDirty(ps);
  }
  b.proxies.clear();
  b.alive = false;
  b.phase = Phase::Still;
  bodyIndex.Remove(id);
  auto it = std::lower_bound(bodyOrder.begin(), bodyOrder.end(), id);
  if (it != bodyOrder.end() && *it == id) {
    // The offset is taken before `bodyOrder` is erased from, which invalidates `it`; both lists
    // must lose the same position to stay parallel.
    bodyOrderSlots.erase(bodyOrderSlots.begin() + (it - bodyOrder.begin()));
    bodyOrder.erase(it);
  }
  freeBodySlots.push_back(slot);
  ++revision;
}

void PhysicsWorld::Impl::Cast(const Aabb& box, Vector2 direction, float distance,
                              std::vector<CastHit>& out) const {
  out.clear();
  if (!Finite(box) || !Finite(direction) || !std::isfinite(distance)) {
    Log::Error("physics: Cast got a value that is not finite; no hits");
    return;
  }
  distance = std::max(distance, 0.0f);
  Aabb region = Union(box, box.Moved(direction * distance));
  // Spans count in lengths of `direction`, hence the unit vector: with (2, 0), a wall 2 units
  // ahead would be reported at 1. A zero direction becomes a plain overlap test.
  Motion motion(direction);
  ForEachNear(region, [&](const Entry& q) {
    Span s;
    if (!TouchSpan(box, motion, q.box, s)) return;
    // Met when some moment of [0, distance] touches; with distance 0 that is the start.
    if (!(s.out > 0 && s.in < distance)) return;
    // For a box over x 0 to 1 cast along +x at a wall over 3 to 4, `in` is 2.00001 but `gap` is 2,
    // the distance reported. A box touched from the start has a negative gap, raised to 0.
    out.push_back({q.id, std::clamp(s.gap, 0.0f, distance)});
  });
  std::sort(out.begin(), out.end(), [](const CastHit& a, const CastHit& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.proxy < b.proxy;
  });
}

void PhysicsWorld::Impl::Query(const Aabb& box, std::vector<ProxyId>& out) const {
  out.clear();
  if (!Finite(box)) {
    Log::Error("physics: Query got a box that is not finite; no hits");
    return;
  }
  ForEachNear(box, [&](const Entry& q) {
    // ForEachNear also passes boxes that merely share an edge; Touching drops those within the
    // slop.
    if (Touching(box, q.box)) out.push_back(q.id);
  });
  std::sort(out.begin(), out.end());
}

PhysicsWorld::PhysicsWorld(float cellSize) : _impl(new Impl(cellSize)) {}
PhysicsWorld::~PhysicsWorld() {
  delete _impl;
}

BodyId PhysicsWorld::CreateBody() {
  return _impl->CreateBody();
}
void PhysicsWorld::DestroyBody(BodyId body) {
  _impl->DestroyBody(body);
}

ProxyId PhysicsWorld::CreateProxy(const Aabb& box, bool trigger, BodyId body, uint64_t userData) {
  return _impl->CreateProxy(box, trigger, body, userData);
}
void PhysicsWorld::DestroyProxy(ProxyId proxy) {
  _impl->DestroyProxy(proxy);
}
void PhysicsWorld::SetBox(ProxyId proxy, const Aabb& box) {
  _impl->SetBox(proxy, box);
}
void PhysicsWorld::SetEnabled(ProxyId proxy, bool enabled) {
  _impl->SetEnabled(proxy, enabled);
}
void PhysicsWorld::SetTrigger(ProxyId proxy, bool trigger) {
  // No `revision` bump or dirty mark: neither the sweeps nor MayContact read this flag.
  if (Impl::Proxy* p = _impl->FindProxy(proxy)) p->trigger = trigger;
}
void PhysicsWorld::SetBody(ProxyId proxy, BodyId body) {
  _impl->SetBody(proxy, body);
}

// The reference points into the proxy vector, so copy the box before a CreateProxy, which may
// reallocate it. Unknown ids share one static empty box.
const Aabb& PhysicsWorld::Box(ProxyId proxy) const {
  static const Aabb kEmpty{};
  const Impl::Proxy* p = _impl->FindProxy(proxy);
  return p ? p->box : kEmpty;
}
bool PhysicsWorld::Enabled(ProxyId proxy) const {
  const Impl::Proxy* p = _impl->FindProxy(proxy);
  return p && p->enabled;
}
bool PhysicsWorld::Trigger(ProxyId proxy) const {
  const Impl::Proxy* p = _impl->FindProxy(proxy);
  return p && p->trigger;
}
BodyId PhysicsWorld::Body(ProxyId proxy) const {
  const Impl::Proxy* p = _impl->FindProxy(proxy);
  return p ? p->body : kNoBody;
}
uint64_t PhysicsWorld::UserData(ProxyId proxy) const {
  const Impl::Proxy* p = _impl->FindProxy(proxy);
  // 0 is also a valid stored value; Exists tells the two apart.
  return p ? p->userData : 0;
}
bool PhysicsWorld::Exists(ProxyId proxy) const {
  return _impl->FindProxy(proxy) != nullptr;
}
bool PhysicsWorld::BodyExists(BodyId body) const {
  return _impl->BodySlot(body) != kNone;
}

void PhysicsWorld::Cast(const Aabb& box, Vector2 direction, float distance,
                        std::vector<CastHit>& out) const {
  _impl->Cast(box, direction, distance, out);
}
void PhysicsWorld::Query(const Aabb& box, std::vector<ProxyId>& out) const {
  _impl->Query(box, out);
}
bool PhysicsWorld::InContact(ProxyId a, ProxyId b) const {
  // Links are kept on both sides of a pair, so the order of the ids does not matter.
  return _impl->InContact(a, b);
}

void PhysicsWorld::Step(float dt, PhysicsListener& listener) {
  _impl->Step(dt, listener);
}

}  // namespace tb
