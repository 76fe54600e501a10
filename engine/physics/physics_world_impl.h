#pragma once

// The inside of PhysicsWorld, shared by the files that implement it and included by no
// other: physics_world.cpp (the public face, proxies, bodies and queries), physics_grid.cpp
// (the uniform grid the boxes are filed in), physics_sweeps.cpp (stepping: moving bodies
// along their paths and delivering touches in time order) and physics_contacts.cpp (the
// contact pairs and their recomputation from overlap).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/log.h"
#include "engine/physics/physics_world.h"

namespace tb {
namespace physics_detail {
inline constexpr uint32_t kNone = 0xffffffffu;
inline constexpr float kInf = std::numeric_limits<float>::infinity();
// A box spanning more cells than this (a huge trigger, a box far off the board) goes into a
// short list that every query walks, so one odd box cannot blow up the grid.
inline constexpr int64_t kMaxCellsPerProxy = 256;
// Cell coordinates stay well inside int32 so the hash key and loops cannot overflow.
inline constexpr float kMaxCellCoord = float(1 << 24);
// A handler that re-arms its own touch on every delivery (disable and re-enable inside a
// begin) must not hang the step.
inline constexpr int kMaxSweepRounds = 1024;
// A proxy no larger than a cell spans at most 2 × 2 cells; it remembers that many.
inline constexpr int kKnownCells = 4;
// Cells with both coordinates in [-kNearHalf, kNearHalf) are looked up directly: with the
// game's cell sizes that is the board and well beyond it.
inline constexpr int32_t kNearHalf = 64;
inline constexpr uint32_t kNearSpan = 2 * kNearHalf;

inline uint64_t PairKey(ProxyId a, ProxyId b) {
  if (a > b) std::swap(a, b);
  return (uint64_t(a) << 32) | b;
}
inline ProxyId PairLow(uint64_t key) {
  return ProxyId(key >> 32);
}
inline ProxyId PairHigh(uint64_t key) {
  return ProxyId(key & 0xffffffffu);
}

inline bool IsZero(Vector2 v) {
  return v.x == 0 && v.y == 0;
}
inline bool Finite(Vector2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}
inline bool Finite(const Aabb& b) {
  return Finite(b.min) && Finite(b.max);
}

inline Aabb Union(const Aabb& a, const Aabb& b) {
  return {{a.min.x < b.min.x ? a.min.x : b.min.x, a.min.y < b.min.y ? a.min.y : b.min.y},
          {a.max.x > b.max.x ? a.max.x : b.max.x, a.max.y > b.max.y ? a.max.y : b.max.y}};
}

// Where along a motion box `a` (moved by vel × s) touches box `b`: it touches for every s
// in the open interval (in, out); `gap` is where the plain gap closes, the distance that is
// reported (it differs from `in` only by the slop).
struct Span {
  float in = -kInf;
  float out = kInf;
  float gap = -kInf;
};

// A motion with its per-axis reciprocals, worked out once for the many boxes tested against it.
struct Motion {
  Vector2 v;
  Vector2 inv;
  explicit Motion(Vector2 vel)
      : v(vel), inv(vel.x != 0 ? 1 / vel.x : 0, vel.y != 0 ? 1 / vel.y : 0) {}
};

inline bool AxisSpan(float aMin, float aMax, float v, float inv, float bMin, float bMax, Span& s) {
  if (aMax - aMin <= kTouchSlop || bMax - bMin <= kTouchSlop) return false;
  if (v == 0) return aMax - bMin > kTouchSlop && bMax - aMin > kTouchSlop;
  // Touching along this axis: aMax + s·v − bMin > slop and bMax − (aMin + s·v) > slop.
  float lo = (bMin + kTouchSlop - aMax) * inv;
  float hi = (bMax - kTouchSlop - aMin) * inv;
  float gap = v > 0 ? (bMin - aMax) * inv : (bMax - aMin) * inv;
  if (v < 0) std::swap(lo, hi);
  s.in = std::max(s.in, lo);
  s.out = std::min(s.out, hi);
  s.gap = std::max(s.gap, gap);
  return true;
}

inline bool TouchSpan(const Aabb& a, const Motion& m, const Aabb& b, Span& s) {
  s = Span{};
  return AxisSpan(a.min.x, a.max.x, m.v.x, m.inv.x, b.min.x, b.max.x, s) &&
         AxisSpan(a.min.y, a.max.y, m.v.y, m.inv.y, b.min.y, b.max.y, s) && s.in < s.out;
}

inline bool Touching(const Aabb& a, const Aabb& b) {
  return a.OverlapsBy(b, kTouchSlop);
}

// Slot of every id from `_base` on; kNone once the id is gone. Ids are handed out in
// ascending order and never reused, so the table is a window over them: its dead front is
// cut off once it is most of the table, which keeps it near the span of live ids.
class IdTable {
 public:
  uint32_t Find(uint32_t id) const {
    uint32_t i = id - _base;  // ids below the window wrap round to past its end
    return i < _slots.size() ? _slots[i] : kNone;
  }
  // `id` is the next one after every id added so far.
  void Add(uint32_t id, uint32_t slot) {
    if (_slots.empty()) _base = id;
    _slots.resize(id - _base, kNone);
    _slots.push_back(slot);
  }
  void Remove(uint32_t id) {
    uint32_t i = id - _base;
    if (i >= _slots.size()) return;
    _slots[i] = kNone;
    while (_dead < _slots.size() && _slots[_dead] == kNone) ++_dead;
    if (_dead >= kMinTrim && _dead * 2 >= _slots.size()) {
      _slots.erase(_slots.begin(), _slots.begin() + long(_dead));
      _base += _dead;
      _dead = 0;
    }
  }

 private:
  static constexpr size_t kMinTrim = 1024;
  std::vector<uint32_t> _slots;
  uint32_t _base = 0;
  size_t _dead = 0;  // _slots[0, _dead) are all kNone
};

}  // namespace physics_detail

// Only the world's own files include this header, so its helpers may be named plainly.
using namespace physics_detail;

struct PhysicsWorld::Impl {
  struct Link {
    ProxyId id;
    uint32_t slot;
    bool withBody;  // the partner belongs to a body
  };

  struct Proxy {
    ProxyId id = kNoProxy;
    Aabb box;
    uint64_t userData = 0;
    BodyId body = kNoBody;
    uint32_t bodySlot = kNone;
    bool alive = false;
    bool enabled = false;
    bool trigger = false;
    // Grid placement: the cell range it was inserted under, or the oversize list, and
    // which part of its cells it was filed in.
    bool inGrid = false;
    bool oversize = false;
    bool filedWithBodies = false;
    // Changed since the last step other than by a sweep (created, moved by hand, switched on,
    // given another body), so its new touches must be looked for.
    bool dirty = false;
    // Switched on or off or moved by hand since the grid last filed it (see FlushGrid).
    bool gridStale = false;
    int32_t cx0 = 0, cy0 = 0, cx1 = -1, cy1 = -1;
    // For a range of at most kKnownCells cells: the cells themselves, row by row, so
    // filing it again under the same range, refreshing or removing it needs no cell
    // lookup. Cells are never dropped, so they stay right until the range changes.
    // And for its first cells, where its entry was last seen, so a removal rarely scans.
    uint8_t knownCells = 0;  // all the range's cells, or 0 for a larger range
    uint32_t cellAt[kKnownCells] = {};
    uint32_t entryAt[kKnownCells] = {};
    // Its contacts, ascending partner id; kept on both sides of every pair.
    std::vector<Link> links;
  };

  // Where a body is in the current step. Pending: will be swept (its box stands at `tau`
  // seconds into the step and moves on at `u`). Sweeping: on the sweep stack. Done: its
  // sweep is over (still moving at `u` up to the end of the step, or stopped with u zero).
  enum class Phase : uint8_t { Still, Pending, Sweeping, Done };

  struct Body {
    BodyId id = kNoBody;
    bool alive = false;
    std::vector<uint32_t> proxies;  // slots
    Vector2 u;
    float tau = 0;
    Phase phase = Phase::Still;
  };

  // A cell keeps a copy of each box filed under it, so a query reads its cells front to
  // back and looks a proxy up only once its box is near. (cx0, cy0) is the first cell of the
  // proxy's range: a query meets a proxy spanning several cells only in the first of them
  // it shares with the proxy, so it sees the proxy once without marking anything.
  struct Entry {
    Aabb box;
    ProxyId id;
    uint32_t bodySlot;
    int32_t cx0, cy0;
  };
  // Entries of body proxies come first: they are the few that move, and a move finds its
  // own entry among them without walking past the board's blocks.
  struct Cell {
    uint64_t key = 0;
    uint32_t bodies = 0;  // entries [0, bodies) belong to proxies with a body
    std::vector<Entry> entries;
  };

  // One touch found by a sweep.
  struct Candidate {
    float entry;  // seconds after the body's current time
    float exit;   // when the touch would be over
    float speed;  // relative speed of the pair
    ProxyId own;
    ProxyId other;
    BodyId mover;  // the other proxy's body when it moves in this step, else kNoBody
    uint32_t moverSlot;
  };

  float cellSize;
  float invCell;

  std::vector<Proxy> proxies;
  std::vector<uint32_t> freeProxySlots;
  IdTable proxyIndex;
  ProxyId nextProxyId = 0;

  std::vector<Body> bodies;
  std::vector<uint32_t> freeBodySlots;
  IdTable bodyIndex;
  BodyId nextBodyId = 0;
  // Live bodies, ascending id, and the slot of each.
  std::vector<BodyId> bodyOrder;
  std::vector<uint32_t> bodyOrderSlots;

  std::vector<Cell> cells;
  // Cells near the origin, where the board is, are found by direct index; the rest through
  // an open-addressing table. Both hold cell indices or kNone.
  std::vector<uint32_t> nearCells = std::vector<uint32_t>(kNearSpan * kNearSpan, kNone);
  std::vector<uint32_t> table;
  size_t hashed = 0;  // cells in `table`
  std::vector<uint32_t> oversize;

  // The proxies marked dirty, by id and slot (a slot may have been reused since).
  std::vector<Link> dirtyList;
  // The proxies whose filing in the grid waits for the next look at it, by id and slot.
  std::vector<Link> staleGrid;

  // Bumped by every change a sweep's list of touches may depend on, so a sweep that went
  // through its handlers without any of them changing the world goes on with its list.
  uint64_t revision = 0;

  // Step scratch, kept so a warm world does not allocate per step.
  bool stepping = false;
  std::vector<BodyId> stepBodies;
  std::vector<uint32_t> stepBodySlots;
  std::vector<BodyId> movers;
  std::vector<uint32_t> moverSlots;
  // Per mover, everywhere its enabled proxies pass during the whole step following its
  // velocity (empty when it stands still); valid while `hullsAt` is the revision, since
  // moving along its own path leaves it as it is.
  std::vector<Aabb> moverHulls;
  uint64_t hullsAt = ~0ull;
  std::vector<Candidate> candidates;
  struct OwnBox {
    uint32_t slot;
    Aabb swept;
  };
  std::vector<OwnBox> own;
  std::vector<Candidate> group;
  // A contact change found after the sweeps: the pair's key and the slots of its low and
  // high ids.
  struct Change {
    uint64_t key;
    uint32_t low, high;
    bool operator<(const Change& o) const { return key < o.key; }
  };
  std::vector<Change> begins;
  std::vector<Change> ends;

  static Aabb EmptyBox() { return {}; }

  explicit Impl(float cell) {
    if (!(cell > 0) || !std::isfinite(cell)) {
      Log::Error("physics: cell size " + std::to_string(cell) + " is not positive, using 0.48");
      cell = 0.48f;
    }
    cellSize = cell;
    invCell = 1.0f / cell;
  }

  // ---- lookups --------------------------------------------------------------------------

  Proxy* FindProxy(ProxyId id) {
    uint32_t slot = proxyIndex.Find(id);
    return slot == kNone ? nullptr : &proxies[slot];
  }
  const Proxy* FindProxy(ProxyId id) const {
    uint32_t slot = proxyIndex.Find(id);
    return slot == kNone ? nullptr : &proxies[slot];
  }
  uint32_t ProxySlot(ProxyId id) const { return proxyIndex.Find(id); }
  uint32_t BodySlot(BodyId id) const { return bodyIndex.Find(id); }
  // The proxy in `slot` if it is still the one with `id` (slots are reused, ids are not).
  const Proxy* ProxyAt(uint32_t slot, ProxyId id) const {
    if (slot >= proxies.size()) return nullptr;
    const Proxy& p = proxies[slot];
    return p.alive && p.id == id ? &p : nullptr;
  }
  // The body in `slot` if it is still the one with `id`.
  Body* BodyAt(uint32_t slot, BodyId id) {
    if (slot >= bodies.size()) return nullptr;
    Body& b = bodies[slot];
    return b.alive && b.id == id ? &b : nullptr;
  }

  // ---- grid (physics_grid.cpp) ----------------------------------------------------------

  static uint64_t CellKey(int32_t cx, int32_t cy) {
    return (uint64_t(uint32_t(cx)) << 32) | uint32_t(cy);
  }
  // The low bits get used, so both halves of the key must reach them.
  static size_t Hash(uint64_t key) {
    key ^= key >> 31;
    key *= 0x9E3779B97F4A7C15ull;
    return size_t(key ^ (key >> 29));
  }

  // floor(v) as a cell coordinate, if it is one.
  static bool CellCoord(float v, int32_t& c) {
    bool ok = std::fabs(v) < kMaxCellCoord;
    int32_t t = ok ? int32_t(v) : 0;  // toward zero: one too high for negative fractions
    c = t - int32_t(v < float(t));
    return ok;
  }

  bool CellRange(const Aabb& b, int32_t& cx0, int32_t& cy0, int32_t& cx1, int32_t& cy1) const;

  static uint32_t NearIndex(int32_t cx, int32_t cy) {
    uint32_t x = uint32_t(cx + kNearHalf), y = uint32_t(cy + kNearHalf);
    return x < kNearSpan && y < kNearSpan ? y * kNearSpan + x : kNone;
  }

  uint32_t FindCell(int32_t cx, int32_t cy) const;

  void Rehash(size_t size);

  uint32_t CellIndexFor(int32_t cx, int32_t cy) {
    uint32_t n = NearIndex(cx, cy);
    if (n != kNone && nearCells[n] != kNone) return nearCells[n];
    return NewOrFarCell(cx, cy);
  }

  [[gnu::noinline]] uint32_t NewOrFarCell(int32_t cx, int32_t cy);

  static void EraseSlot(std::vector<uint32_t>& v, uint32_t slot) {
    auto it = std::find(v.begin(), v.end(), slot);
    if (it == v.end()) return;
    *it = v.back();
    v.pop_back();
  }
  // Where the proxy's entry is in a cell, trying the place it was last seen first.
  static size_t FindEntry(const Cell& cell, ProxyId id, bool withBodies, size_t hint);

  static int64_t CellCount(int32_t cx0, int32_t cy0, int32_t cx1, int32_t cy1) {
    return (int64_t(cx1) - cx0 + 1) * (int64_t(cy1) - cy0 + 1);
  }

  // Calls f(cell index, k) for the k-th cell of the proxy's range that exists.
  template <class F>
  void ForEachFiledCell(const Proxy& p, F&& f);

  // Files the proxy's entry in cell c as its k-th cell. The entry is written in place, field
  // by field, rather than built on the stack and copied in, so filing never reads back
  // what it has just written.
  void FileEntry(Proxy& p, uint32_t c, int k);

  void GridInsert(uint32_t slot);

  void GridRemove(uint32_t slot);

  // Brings the box copies in the cells up to date with the proxy.
  void GridRefresh(uint32_t slot);

  // After a change of body: the entries carry the body and sit in the part that matches.
  void Refile(uint32_t slot) {
    if (!proxies[slot].inGrid) return;
    GridRemove(slot);
    GridInsert(slot);
  }

  // After a box change: re-file when the covered cells changed, else refresh the copies.
  void GridUpdate(uint32_t slot);

  // Hand-made changes (switching a proxy on or off, setting its box) reach the grid at the
  // next look at it, in one batch: a pooled object that is handed out and taken back
  // between two looks, or moved several times, is filed once or not at all.
  void MarkGridStale(uint32_t slot) {
    Proxy& p = proxies[slot];
    if (p.gridStale) return;
    p.gridStale = true;
    staleGrid.push_back({p.id, slot, false});
  }
  void FlushGrid();

  // Calls f(entry) once for every filed proxy whose box overlaps `region` (boxes sharing
  // only an edge with it included), or only for those with a body; f must not change the
  // grid.
  template <bool kBodiesOnly = false, class F>
  void ForEachNear(const Aabb& region, F&& f) const {
    // The grid is a filing of the proxies' own state: bringing it up to date changes
    // nothing a caller can see.
    if (!staleGrid.empty()) const_cast<Impl*>(this)->FlushGrid();
    auto near = [&](const Aabb& b) {
      return b.min.x <= region.max.x && region.min.x <= b.max.x && b.min.y <= region.max.y &&
             region.min.y <= b.max.y;
    };
    int32_t qx0, qy0, qx1, qy1;
    bool ranged = CellRange(region, qx0, qy0, qx1, qy1);
    if (ranged && (int64_t(qx1) - qx0 + 1) * (int64_t(qy1) - qy0 + 1) <= int64_t(cells.size())) {
      for (int32_t cy = qy0; cy <= qy1; ++cy) {
        for (int32_t cx = qx0; cx <= qx1; ++cx) {
          uint32_t c = FindCell(cx, cy);
          if (c == kNone) continue;
          const Cell& cell = cells[c];
          size_t n = kBodiesOnly ? cell.bodies : cell.entries.size();
          for (size_t i = 0; i < n; ++i) {
            const Entry& e = cell.entries[i];
            if (near(e.box) && cx == std::max(qx0, e.cx0) && cy == std::max(qy0, e.cy0)) {
              f(e);
            }
          }
        }
      }
    } else {
      // The region covers more cells than exist: walking them all is cheaper.
      for (const Cell& cell : cells) {
        int32_t cx = int32_t(uint32_t(cell.key >> 32)), cy = int32_t(uint32_t(cell.key));
        size_t n = kBodiesOnly ? cell.bodies : cell.entries.size();
        for (size_t i = 0; i < n; ++i) {
          const Entry& e = cell.entries[i];
          if (cx == e.cx0 && cy == e.cy0 && near(e.box)) f(e);
        }
      }
    }
    for (uint32_t slot : oversize) {
      const Proxy& p = proxies[slot];
      if ((!kBodiesOnly || p.bodySlot != kNone) && near(p.box)) {
        f(Entry{p.box, p.id, p.bodySlot, 0, 0});
      }
    }
  }

  // ---- contacts (physics_contacts.cpp) --------------------------------------------------

  void MarkDirty(uint32_t slot) {
    Proxy& p = proxies[slot];
    if (p.dirty) return;
    p.dirty = true;
    dirtyList.push_back({p.id, slot, false});
  }

  static bool HasLink(const Proxy& p, ProxyId other) {
    for (const Link& l : p.links) {
      if (l.id >= other) return l.id == other;
    }
    return false;
  }
  static void InsertLink(Proxy& p, Link link) {
    auto it = std::lower_bound(p.links.begin(), p.links.end(), link.id,
                               [](const Link& l, ProxyId id) { return l.id < id; });
    if (it == p.links.end() || it->id != link.id) p.links.insert(it, link);
  }
  static void EraseLink(Proxy& p, ProxyId other) {
    auto it = std::lower_bound(p.links.begin(), p.links.end(), other,
                               [](const Link& l, ProxyId id) { return l.id < id; });
    if (it != p.links.end() && it->id == other) p.links.erase(it);
  }
  void LinkPair(uint32_t a, uint32_t b) {
    InsertLink(proxies[a], {proxies[b].id, b, proxies[b].body != kNoBody});
    InsertLink(proxies[b], {proxies[a].id, a, proxies[a].body != kNoBody});
  }
  // After a change of body: the partners' links to it say so.
  void RelinkFlags(uint32_t slot);
  void UnlinkPair(uint32_t a, uint32_t b) {
    EraseLink(proxies[a], proxies[b].id);
    EraseLink(proxies[b], proxies[a].id);
  }
  bool InContact(ProxyId a, ProxyId b) const {
    const Proxy* p = FindProxy(a);
    return p && HasLink(*p, b);
  }
  void DropContactsOf(uint32_t slot) {
    Proxy& p = proxies[slot];
    for (const Link& l : p.links) EraseLink(proxies[l.slot], p.id);
    p.links.clear();
  }
  // After a change of body: pairs that may no longer exist go, silently.
  void DropIneligibleContacts(uint32_t slot);
  bool MayContact(const Proxy& a, const Proxy& b) const {
    return a.enabled && b.enabled && (a.body != kNoBody || b.body != kNoBody) && a.body != b.body;
  }

  // ---- proxies and bodies (physics_world.cpp) -------------------------------------------

  // Inline, so the box stays in registers on the way in (every spawn passes here).
  [[gnu::always_inline]] static Aabb CheckedBox(const Aabb& box, const char* what) {
    if (Finite(box)) [[likely]]
      return box;
    return RejectBox(what);
  }
  [[gnu::noinline, gnu::cold]] static Aabb RejectBox(const char* what) {
    Log::Error(std::string("physics: ") + what +
               " got a box that is not finite; using an empty box");
    return EmptyBox();
  }

  void Attach(uint32_t slot, BodyId body);

  void Detach(uint32_t slot);

  ProxyId CreateProxy(const Aabb& box, bool trigger, BodyId body, uint64_t userData);

  void DestroyProxy(ProxyId id);

  void SetEnabled(ProxyId id, bool enabled);

  void SetBox(ProxyId id, const Aabb& box);

  void SetBody(ProxyId id, BodyId body);

  BodyId CreateBody();

  void DestroyBody(BodyId id);

  // ---- queries (physics_world.cpp) ------------------------------------------------------

  void Cast(const Aabb& box, Vector2 direction, float distance, std::vector<CastHit>& out) const;

  void Query(const Aabb& box, std::vector<ProxyId>& out) const;

  // ---- step (physics_sweeps.cpp) --------------------------------------------------------

  static bool Moving(const Body& b) {
    return (b.phase == Phase::Pending || b.phase == Phase::Done) && !IsZero(b.u);
  }

  Vector2 AskVelocity(PhysicsListener& listener, BodyId id);

  // Moves every proxy of a body; the listener is told separately.
  void MoveBoxes(uint32_t bslot, Vector2 delta);

  void Consider(const Proxy& own, ProxyId other, const Aabb& otherBox, const Motion& rel, float T,
                BodyId mover, uint32_t moverSlot);

  void RebuildMoverHulls();

  // Every touch body `a` (at its time a.tau, moving at v for T more seconds) would begin.
  void Gather(uint32_t aSlot, const Body& a, Vector2 v, float T);

  // Sweeps body `id` from its current time up to `target` seconds into the step.
  void Sweep(uint32_t bslot, BodyId id, float target, PhysicsListener& listener);

  float stepDt = 0;

  void Step(float dt, PhysicsListener& listener);

  // ---- contacts from overlap, after the sweeps (physics_contacts.cpp) -------------------

  // Both proxies of a change still exist (an earlier handler may have destroyed one).
  bool Live(const Change& c) const {
    const Proxy& a = proxies[c.low];
    const Proxy& b = proxies[c.high];
    return a.alive && a.id == PairLow(c.key) && b.alive && b.id == PairHigh(c.key);
  }

  Change MakeChange(const Proxy& p, uint32_t ps, ProxyId q, uint32_t qs) const {
    return p.id < q ? Change{PairKey(p.id, q), ps, qs} : Change{PairKey(p.id, q), qs, ps};
  }

  // Contacts from overlap as things stand now; fills `begins` and `ends` and makes the new
  // set current before any of them is delivered.
  //
  // Every contact is checked for still touching. New touches are looked for only around
  // the proxies marked dirty: a box that changed neither by hand nor otherwise off a sweep
  // cannot have come to touch anything that the sweeps did not meet and deliver already
  // (a body swept to the end of its step met everything on its way, one that stopped short
  // is marked dirty, and boxes that did not move at all only meet what moved into them).
  void Recompute();
};

}  // namespace tb
