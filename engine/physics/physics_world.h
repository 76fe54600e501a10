#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/aabb.h"

namespace tb {

using ProxyId = uint32_t;
using BodyId = uint32_t;
inline constexpr ProxyId kNoProxy = 0xffffffffu;
inline constexpr BodyId kNoBody = 0xffffffffu;

// One result of a box cast: the proxy met and how far along the cast the first touch is
// (0 when the box already overlaps it at the start).
struct CastHit {
  ProxyId proxy = kNoProxy;
  float distance = 0;
};

// What the world asks of the object model during a step. The engine's scene side
// implements it; tests implement it with plain records.
class PhysicsListener {
 public:
  virtual ~PhysicsListener() = default;
  // Current velocity of a body in world units per second; zero means it stands still.
  // Asked at the start of the step and again after every contact-begin delivery, so a
  // handler that stops the body (velocity zero) is seen at once.
  virtual Vector2 BodyVelocity(BodyId body) = 0;
  // The world moved a body (and so every proxy of it) by delta; the listener moves the
  // owning transform to match before any handler runs.
  virtual void BodyMoved(BodyId body, Vector2 delta) = 0;
  // A contact began or ended. Handlers may move, disable or destroy proxies and change
  // velocities from inside; the listener re-syncs proxy boxes it changed before returning.
  virtual void ContactBegin(ProxyId a, ProxyId b) = 0;
  virtual void ContactEnd(ProxyId a, ProxyId b) = 0;
};

// Axis-aligned boxes in a uniform grid broadphase, with contact tracking.
//
// Rules:
// - Contacts exist only for pairs where at least one proxy belongs to a body; two proxies
//   without a body (board blocks) never contact each other, and proxies of one body never
//   contact each other.
// - Disabling or destroying a proxy removes it from all its contacts without end events.
// - Step: every body with non-zero velocity is swept over velocity × dt, bodies in
//   ascending id order. The begins met along the path are delivered in order of first
//   touch, with the body standing where that touch happened; touches at the same moment
//   are all delivered. If a handler stops the body, it stays where it is (plus whatever
//   the handler moved it) and later touches are not delivered; otherwise it goes on to the
//   end of its step. Two moving bodies are swept by their relative motion. After all
//   sweeps, contacts are recomputed from overlap (positive area) and the remaining
//   begins and the ends are delivered in a deterministic order.
class PhysicsWorld {
 public:
  explicit PhysicsWorld(float cellSize = 0.48f);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  BodyId CreateBody();
  void DestroyBody(BodyId body);  // its proxies become static

  ProxyId CreateProxy(const Aabb& box, bool trigger, BodyId body, uint64_t userData);
  void DestroyProxy(ProxyId proxy);
  void SetBox(ProxyId proxy, const Aabb& box);
  void SetEnabled(ProxyId proxy, bool enabled);
  void SetTrigger(ProxyId proxy, bool trigger);
  void SetBody(ProxyId proxy, BodyId body);

  const Aabb& Box(ProxyId proxy) const;
  bool Enabled(ProxyId proxy) const;
  bool Trigger(ProxyId proxy) const;
  BodyId Body(ProxyId proxy) const;
  uint64_t UserData(ProxyId proxy) const;

  // Every enabled proxy met by `box` moving along unit vector `direction` over `distance`
  // (0 allowed), triggers included, ordered by (distance, proxy id).
  void Cast(const Aabb& box, Vector2 direction, float distance, std::vector<CastHit>& out) const;
  // Every enabled proxy overlapping `box` with positive area, ascending id.
  void Query(const Aabb& box, std::vector<ProxyId>& out) const;
  bool InContact(ProxyId a, ProxyId b) const;

  void Step(float dt, PhysicsListener& listener);

 private:
  struct Impl;
  Impl* _impl;
};

}  // namespace tb
