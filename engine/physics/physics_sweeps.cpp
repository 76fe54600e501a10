// Stepping the world: every moving body swept along its path, touches met in time order
// and delivered as they happen, the sweep redone when a handler changes the world.

#include "engine/physics/physics_world_impl.h"

namespace tb {

Vector2 PhysicsWorld::Impl::AskVelocity(PhysicsListener& listener, BodyId id) {
  Vector2 v = listener.BodyVelocity(id);
  if (Finite(v)) return v;
  Log::Error("physics: body " + std::to_string(id) +
             " has a velocity that is not finite; it stands still");
  return {};
}

void PhysicsWorld::Impl::MoveBoxes(uint32_t bslot, Vector2 delta) {
  for (uint32_t ps : bodies[bslot].proxies) {
    Proxy& p = proxies[ps];
    p.box = p.box.Moved(delta);
    GridUpdate(ps);
  }
}

void PhysicsWorld::Impl::Consider(const Proxy& own, ProxyId other, const Aabb& otherBox,
                                  const Motion& rel, float T, BodyId mover, uint32_t moverSlot) {
  // Most boxes near a body are ones it already touches: settle those without the sweep.
  bool touching = Touching(own.box, otherBox);
  if (touching && HasLink(own, other)) return;
  Span s;
  if (!TouchSpan(own.box, rel, otherBox, s)) return;
  if (!(s.out > 0 && s.in < T)) return;
  if (!touching && HasLink(own, other)) return;
  candidates.push_back(
      {std::max(s.in, 0.0f), s.out, rel.v.Length(), own.id, other, mover, moverSlot});
}

void PhysicsWorld::Impl::RebuildMoverHulls() {
  hullsAt = revision;
  const Aabb none{{kInf, kInf}, {-kInf, -kInf}};
  moverHulls.assign(movers.size(), none);
  for (size_t i = 0; i < movers.size(); ++i) {
    // Bodies on the sweep stack too: they will be Done, on this same path, before long.
    const Body* m = BodyAt(moverSlots[i], movers[i]);
    if (!m || m->phase == Phase::Still || IsZero(m->u)) continue;
    Vector2 back = m->u * -m->tau, ahead = m->u * (stepDt - m->tau);
    Aabb& hull = moverHulls[i];
    for (uint32_t qs : m->proxies) {
      const Proxy& q = proxies[qs];
      if (q.enabled) hull = Union(hull, Union(q.box.Moved(back), q.box.Moved(ahead)));
    }
    // Rounding along the path must not let a touch slip past the hull.
    hull.min -= Vector2{kTouchSlop, kTouchSlop};
    hull.max += Vector2{kTouchSlop, kTouchSlop};
  }
}

void PhysicsWorld::Impl::Gather(uint32_t aSlot, const Body& a, Vector2 v, float T) {
  candidates.clear();
  own.clear();
  for (uint32_t ps : a.proxies) {
    const Proxy& p = proxies[ps];
    if (p.enabled) own.push_back({ps, Union(p.box, p.box.Moved(v * T))});
  }
  Motion motion(v);
  for (const OwnBox& o : own) {
    const Proxy& p = proxies[o.slot];
    ForEachNear(o.swept, [&](const Entry& q) {
      if (q.bodySlot == aSlot) return;
      if (q.bodySlot != kNone) {
        const Body& qb = bodies[q.bodySlot];
        // Bodies on the sweep stack own their pairs; moving ones are taken below.
        if (qb.phase == Phase::Sweeping || Moving(qb)) return;
      }
      Consider(p, q.id, q.box, motion, T, kNoBody, kNone);
    });
  }
  if (own.empty()) return;
  Aabb ownHull = own[0].swept;
  for (const OwnBox& o : own) ownHull = Union(ownHull, o.swept);
  if (hullsAt != revision) RebuildMoverHulls();
  for (size_t i = 0; i < movers.size(); ++i) {
    if (!ownHull.Overlaps(moverHulls[i]) || movers[i] == a.id) continue;
    Body* m = BodyAt(moverSlots[i], movers[i]);
    if (!m || !Moving(*m)) continue;
    // Its boxes taken back or forth to a's time, and the motion relative to it.
    Vector2 shift = m->u * (a.tau - m->tau);
    Vector2 ahead = m->u * T;
    Motion rel(v - m->u);
    for (uint32_t qs : m->proxies) {
      const Proxy& q = proxies[qs];
      if (!q.enabled) continue;
      Aabb qbox = q.box.Moved(shift);
      Aabb qswept = Union(qbox, qbox.Moved(ahead));
      for (const OwnBox& o : own) {
        if (o.swept.Overlaps(qswept)) {
          Consider(proxies[o.slot], q.id, qbox, rel, T, m->id, moverSlots[i]);
        }
      }
    }
  }
}

void PhysicsWorld::Impl::Sweep(uint32_t bslot, BodyId id, float target, PhysicsListener& listener) {
  Body* a = BodyAt(bslot, id);
  if (!a) return;
  Phase resume = target < stepDt ? Phase::Pending : Phase::Done;
  a->phase = Phase::Sweeping;
  // `candidates` holds this sweep's touches while nothing they depend on has changed.
  bool listed = false;
  uint64_t listedAt = 0;
  Vector2 listedFor;
  for (int round = 0;; ++round) {
    a = BodyAt(bslot, id);
    if (!a || a->tau >= target || IsZero(a->u)) break;
    if (round == kMaxSweepRounds) {
      Log::Error("physics: body " + std::to_string(id) + " met too many touches in one step");
      break;
    }
    Vector2 v = a->u;
    float T = target - a->tau;
    if (!listed || listedAt != revision || !(listedFor == v)) {
      Gather(bslot, *a, v, T);
      listed = true;
      listedAt = revision;
      listedFor = v;
    }
    if (candidates.empty()) {
      a->tau = target;
      MoveBoxes(bslot, v * T);
      if (!IsZero(v * T)) listener.BodyMoved(id, v * T);
      break;
    }
    // Earliest first; ties by ids, so nothing depends on the order the grid gave them.
    const Candidate* first = &candidates[0];
    for (const Candidate& c : candidates) {
      if (c.entry < first->entry ||
          (c.entry == first->entry &&
           (c.own < first->own || (c.own == first->own && c.other < first->other)))) {
        first = &c;
      }
    }
    float e = first->entry;
    float eps = first->speed > 0 ? kTouchSlop / first->speed : 0.0f;
    float place = std::min(T, e + 2 * eps);
    group.clear();
    for (const Candidate& c : candidates) {
      if (c.entry <= e + eps) group.push_back(c);
    }
    // A moving partner not swept this far yet goes first, so whatever it meets on its way
    // is met before, and both stand at the meeting point.
    float meet = a->tau + place;
    BodyId lagging = kNoBody;
    uint32_t laggingSlot = kNone;
    for (const Candidate& c : group) {
      if (c.mover == kNoBody || (lagging != kNoBody && c.mover >= lagging)) continue;
      Body* m = BodyAt(c.moverSlot, c.mover);
      if (m && m->phase == Phase::Pending && m->tau < meet - eps) {
        lagging = c.mover;
        laggingSlot = c.moverSlot;
      }
    }
    if (lagging != kNoBody) {
      Sweep(laggingSlot, lagging, meet, listener);
      listed = false;
      continue;
    }
    std::sort(group.begin(), group.end(), [](const Candidate& x, const Candidate& y) {
      return x.own != y.own ? x.own < y.own : x.other < y.other;
    });
    // The touches left, as seen from where the body is about to stand.
    size_t kept = 0;
    for (const Candidate& c : candidates) {
      if (c.entry <= e + eps || c.exit <= place) continue;
      candidates[kept] = c;
      candidates[kept].entry = std::max(c.entry - place, 0.0f);
      candidates[kept].exit = c.exit - place;
      ++kept;
    }
    candidates.resize(kept);
    a->tau = place >= T ? target : meet;
    MoveBoxes(bslot, v * place);
    if (!IsZero(v * place)) listener.BodyMoved(id, v * place);
    for (size_t i = 0; i < group.size(); ++i) {
      const Candidate c = group[i];
      uint32_t ps = ProxySlot(c.own), qs = ProxySlot(c.other);
      if (ps == kNone || qs == kNone || HasLink(proxies[ps], c.other)) continue;
      if (MayContact(proxies[ps], proxies[qs])) LinkPair(ps, qs);
      listener.ContactBegin(c.own, c.other);
      if (!BodyAt(bslot, id)) continue;  // destroyed: same-moment touches still go out
      Vector2 nv = AskVelocity(listener, id);
      Body* self = BodyAt(bslot, id);
      if (self && !(self->u == nv)) {
        self->u = nv;
        ++revision;
      }
      if (c.mover != kNoBody) {
        Body* m = BodyAt(c.moverSlot, c.mover);
        if (m && m->phase == Phase::Pending) {
          Vector2 mv = AskVelocity(listener, c.mover);
          if ((m = BodyAt(c.moverSlot, c.mover)) && !(m->u == mv)) {
            m->u = mv;
            ++revision;
          }
        }
      }
    }
  }
  if ((a = BodyAt(bslot, id))) {
    a->phase = resume;
    // Stopped short of its target: what it stands in was not all met on the way.
    if (a->tau < target) {
      for (uint32_t ps : a->proxies) MarkDirty(ps);
    }
  }
}

void PhysicsWorld::Impl::Step(float dt, PhysicsListener& listener) {
  if (stepping) {
    Log::Error("physics: Step called from inside a step; ignored");
    return;
  }
  if (!std::isfinite(dt) || dt < 0) {
    Log::Error("physics: step length " + std::to_string(dt) + " is not valid; using 0");
    dt = 0;
  }
  stepping = true;
  stepDt = dt;
  FlushGrid();

  stepBodies = bodyOrder;
  stepBodySlots = bodyOrderSlots;
  movers.clear();
  moverSlots.clear();
  for (size_t i = 0; i < stepBodies.size(); ++i) {
    BodyId id = stepBodies[i];
    uint32_t slot = stepBodySlots[i];
    if (!BodyAt(slot, id)) continue;
    Vector2 v = AskVelocity(listener, id);
    Body* b = BodyAt(slot, id);
    if (!b) continue;
    b->u = v;
    b->tau = 0;
    b->phase = Phase::Still;
    if (!IsZero(v) && dt > 0) {
      b->phase = Phase::Pending;
      movers.push_back(id);
      moverSlots.push_back(slot);
    }
  }
  ++revision;
  for (size_t i = 0; i < movers.size(); ++i) {
    Body* b = BodyAt(moverSlots[i], movers[i]);
    if (!b || b->phase != Phase::Pending) continue;
    Vector2 v = AskVelocity(listener, movers[i]);
    if (!(b = BodyAt(moverSlots[i], movers[i]))) continue;
    if (!(b->u == v)) {
      b->u = v;
      ++revision;
    }
    if (IsZero(v)) {
      b->phase = Phase::Done;
      continue;
    }
    Sweep(moverSlots[i], movers[i], dt, listener);
  }
  for (size_t i = 0; i < stepBodies.size(); ++i) {
    if (Body* b = BodyAt(stepBodySlots[i], stepBodies[i])) b->phase = Phase::Still;
  }

  Recompute();
  for (const Change& c : ends) {
    if (Live(c)) listener.ContactEnd(PairLow(c.key), PairHigh(c.key));
  }
  for (const Change& c : begins) {
    if (Live(c)) listener.ContactBegin(PairLow(c.key), PairHigh(c.key));
  }
  stepping = false;
}

}  // namespace tb
