// The contact pairs, kept on both proxies of each, and their recomputation from overlap
// after the sweeps.

#include "engine/physics/physics_world_impl.h"

namespace tb {

void PhysicsWorld::Impl::RelinkFlags(uint32_t slot) {
  const Proxy& p = proxies[slot];
  for (const Link& l : p.links) {
    for (Link& back : proxies[l.slot].links) {
      if (back.id == p.id) back.withBody = p.body != kNoBody;
    }
  }
}

void PhysicsWorld::Impl::DropIneligibleContacts(uint32_t slot) {
  Proxy& p = proxies[slot];
  for (size_t i = 0; i < p.links.size();) {
    uint32_t qs = p.links[i].slot;
    if (MayContact(p, proxies[qs])) {
      ++i;
    } else {
      EraseLink(proxies[qs], p.id);
      p.links.erase(p.links.begin() + long(i));
    }
  }
}

void PhysicsWorld::Impl::Recompute() {
  begins.clear();
  ends.clear();
  // Each pair once: from a proxy with a body, for partners without one and for partners
  // of a body with a higher id.
  for (uint32_t bslot : bodyOrderSlots) {
    for (uint32_t ps : bodies[bslot].proxies) {
      const Proxy& p = proxies[ps];
      for (const Link& l : p.links) {
        if (l.withBody && l.id < p.id) continue;
        if (!Touching(p.box, proxies[l.slot].box)) ends.push_back(MakeChange(p, ps, l.id, l.slot));
      }
    }
  }
  for (const Link& d : dirtyList) {
    const Proxy* found = ProxyAt(d.slot, d.id);
    if (!found || !found->enabled) continue;
    const Proxy& p = *found;
    auto look = [&](const Entry& q) {
      if (q.id == p.id || !Touching(p.box, q.box) || HasLink(p, q.id)) return;
      if (p.bodySlot != kNone && q.bodySlot == p.bodySlot) return;
      begins.push_back(MakeChange(p, d.slot, q.id, ProxySlot(q.id)));
    };
    // A box without a body can only come to touch boxes with one.
    if (p.bodySlot == kNone) {
      ForEachNear<true>(p.box, look);
    } else {
      ForEachNear(p.box, look);
    }
  }
  for (const Link& d : dirtyList) {
    if (d.slot < proxies.size() && proxies[d.slot].id == d.id) proxies[d.slot].dirty = false;
  }
  dirtyList.clear();
  std::sort(begins.begin(), begins.end());
  begins.erase(std::unique(begins.begin(), begins.end(),
                           [](const Change& x, const Change& y) { return x.key == y.key; }),
               begins.end());
  std::sort(ends.begin(), ends.end());
  for (const Change& c : ends) UnlinkPair(c.low, c.high);
  for (const Change& c : begins) LinkPair(c.low, c.high);
}

}  // namespace tb
