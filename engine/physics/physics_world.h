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

// Boxes meant to share an edge rarely do so exactly in floats: a tile edge computed from
// its centre and a tank edge computed through a tween and a parent chain differ by a few
// ulps, and the player's probes are placed a millionth outwards of the tank. So "touching"
// throughout the world means overlapping by more than this on both axes; anything thinner is
// rounding noise of a shared edge. It is far below anything the game draws or measures
// (0.01 % of a tile), and it is the same everywhere: contacts, sweeps, casts and queries.
inline constexpr float kTouchSlop = 1e-5f;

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
//
// Details the rules above leave open, as implemented:
// - Ids are never reused; every call with an unknown (stale) id is ignored, and getters
//   answer defaults for it.
// - The trigger flag is kept for the scene; the world treats triggers and solid boxes alike
//   (it never pushes anything apart).
// - A change of body (DestroyBody, SetBody) drops, like disabling, without end events, the
//   contacts that may no longer exist: two boxes without a body, or two of one body.
// - A body "stands where the touch happened" a hair inside the other box (3 × kTouchSlop
//   deep along its motion), so the contact still holds when overlaps are recomputed.
// - Touches whose first moments lie within kTouchSlop of motion of each other are the same
//   moment; the same-moment touches are delivered by (own proxy id, other proxy id).
// - Sweep begins are delivered as ContactBegin(proxy of the moving body, other proxy).
//   After the sweeps, all ends are delivered first, then the begins, each sorted by
//   (lower id, higher id) and passed in that order.
// - Every event decided in a step is delivered even if an earlier handler of that step
//   disabled one of its proxies (a bullet that turned its collider off on a first hit
//   still hears of the second brick it touched at the same moment); events of destroyed
//   proxies are dropped.
// - Velocity is asked of every body at the start of the step, again when its turn to be
//   swept comes, and after every begin delivered while it moves. A body that gains a
//   velocity only during the step moves from the next step. A new non-zero velocity
//   answered mid-sweep is followed for the rest of the step.
// - When a moving body meets another one that has not been swept yet, that one is first
//   swept up to the meeting moment (its own earlier touches delivered first), so both
//   stand at the meeting point and neither jumps through anything on the way.
// - The world moves bodies with no proxies too; BodyMoved is how the scene learns of it.
// - Step is not re-entrant: a handler that calls Step gets an error logged and nothing.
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
  bool Exists(ProxyId proxy) const;  // created and not yet destroyed
  bool BodyExists(BodyId body) const;

  // Replaces `out` with every enabled proxy met by `box` moving along unit vector
  // `direction` over `distance` (0 allowed), triggers included, ordered by (distance, proxy
  // id). Met means touching (see kTouchSlop) at some point of the way; the distance is where
  // the gap closes, 0 for a box touched at the start or lying flush ahead. Flush at the side
  // (sliding along it) or flush behind is never met. So a 0.001-thin probe on a tank's edge
  // meets a wall flush against that edge at distance 0 with any cast length, and a wall one
  // tile away not with a 0.04 cast.
  void Cast(const Aabb& box, Vector2 direction, float distance, std::vector<CastHit>& out) const;
  // Replaces `out` with every enabled proxy touching `box` (see kTouchSlop), ascending id.
  void Query(const Aabb& box, std::vector<ProxyId>& out) const;
  bool InContact(ProxyId a, ProxyId b) const;

  void Step(float dt, PhysicsListener& listener);

 private:
  struct Impl;
  Impl* _impl;
};

}  // namespace tb
