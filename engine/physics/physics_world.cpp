#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "engine/log/log.h"

namespace tb {
namespace {

constexpr uint32_t kNone = 0xffffffffu;
constexpr float kInf = std::numeric_limits<float>::infinity();
// A box spanning more cells than this (a huge trigger, a box far off the board) goes into a
// short list that every query walks, so one odd box cannot blow up the grid.
constexpr int64_t kMaxCellsPerProxy = 256;
// Cell coordinates stay well inside int32 so the hash key and loops cannot overflow.
constexpr float kMaxCellCoord = float(1 << 24);
// A handler that re-arms its own touch on every delivery (disable and re-enable inside a
// begin) must not hang the step.
constexpr int kMaxSweepRounds = 1024;
// A proxy no larger than a cell spans at most 2 × 2 cells; it remembers that many.
constexpr int kKnownCells = 4;
// Cells with both coordinates in [-kNearHalf, kNearHalf) are looked up directly: with the
// game's cell sizes that is the board and well beyond it.
constexpr int32_t kNearHalf = 64;
constexpr uint32_t kNearSpan = 2 * kNearHalf;

uint64_t PairKey(ProxyId a, ProxyId b) {
  if (a > b) std::swap(a, b);
  return (uint64_t(a) << 32) | b;
}
ProxyId PairLow(uint64_t key) {
  return ProxyId(key >> 32);
}
ProxyId PairHigh(uint64_t key) {
  return ProxyId(key & 0xffffffffu);
}

bool IsZero(Vector2 v) {
  return v.x == 0 && v.y == 0;
}
bool Finite(Vector2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}
bool Finite(const Aabb& b) {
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

bool AxisSpan(float aMin, float aMax, float v, float inv, float bMin, float bMax, Span& s) {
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

bool TouchSpan(const Aabb& a, const Motion& m, const Aabb& b, Span& s) {
  s = Span{};
  return AxisSpan(a.min.x, a.max.x, m.v.x, m.inv.x, b.min.x, b.max.x, s) &&
         AxisSpan(a.min.y, a.max.y, m.v.y, m.inv.y, b.min.y, b.max.y, s) && s.in < s.out;
}

bool Touching(const Aabb& a, const Aabb& b) {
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

}  // namespace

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

  // ---- lookups -------------------------------------------------------------------------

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

  // ---- grid ----------------------------------------------------------------------------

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

  bool CellRange(const Aabb& b, int32_t& cx0, int32_t& cy0, int32_t& cx1, int32_t& cy1) const {
    int32_t x1, y1;
    // Every coordinate is converted, whichever fails, so the outputs are always written.
    const bool okX0 = CellCoord(b.min.x * invCell, cx0);
    const bool okY0 = CellCoord(b.min.y * invCell, cy0);
    const bool okX1 = CellCoord(b.max.x * invCell, x1);
    const bool okY1 = CellCoord(b.max.y * invCell, y1);
    if (!(okX0 && okY0 && okX1 && okY1)) return false;
    cx1 = std::max(cx0, x1);
    cy1 = std::max(cy0, y1);
    return true;
  }

  static uint32_t NearIndex(int32_t cx, int32_t cy) {
    uint32_t x = uint32_t(cx + kNearHalf), y = uint32_t(cy + kNearHalf);
    return x < kNearSpan && y < kNearSpan ? y * kNearSpan + x : kNone;
  }

  uint32_t FindCell(int32_t cx, int32_t cy) const {
    uint32_t n = NearIndex(cx, cy);
    if (n != kNone) return nearCells[n];
    if (table.empty()) return kNone;
    uint64_t key = CellKey(cx, cy);
    size_t mask = table.size() - 1;
    for (size_t h = Hash(key) & mask;; h = (h + 1) & mask) {
      uint32_t c = table[h];
      if (c == kNone || cells[c].key == key) return c;
    }
  }

  void Rehash(size_t size) {
    table.assign(size, kNone);
    size_t mask = size - 1;
    for (uint32_t c = 0; c < cells.size(); ++c) {
      const uint64_t key = cells[c].key;
      if (NearIndex(int32_t(uint32_t(key >> 32)), int32_t(uint32_t(key))) != kNone) continue;
      size_t h = Hash(key) & mask;
      while (table[h] != kNone) h = (h + 1) & mask;
      table[h] = c;
    }
  }

  uint32_t CellIndexFor(int32_t cx, int32_t cy) {
    uint32_t n = NearIndex(cx, cy);
    if (n != kNone && nearCells[n] != kNone) return nearCells[n];
    return NewOrFarCell(cx, cy);
  }

  [[gnu::noinline]] uint32_t NewOrFarCell(int32_t cx, int32_t cy) {
    uint32_t c = FindCell(cx, cy);
    if (c != kNone) return c;
    uint64_t key = CellKey(cx, cy);
    uint32_t n = NearIndex(cx, cy);
    if (n != kNone) {
      cells.push_back(Cell{key, 0, {}});
      nearCells[n] = uint32_t(cells.size() - 1);
      return nearCells[n];
    }
    if ((hashed + 1) * 2 > table.size()) Rehash(std::max<size_t>(256, table.size() * 2));
    cells.push_back(Cell{key, 0, {}});
    ++hashed;
    size_t mask = table.size() - 1;
    size_t h = Hash(key) & mask;
    while (table[h] != kNone) h = (h + 1) & mask;
    table[h] = uint32_t(cells.size() - 1);
    return table[h];
  }

  static void EraseSlot(std::vector<uint32_t>& v, uint32_t slot) {
    auto it = std::find(v.begin(), v.end(), slot);
    if (it == v.end()) return;
    *it = v.back();
    v.pop_back();
  }
  // Where the proxy's entry is in a cell, trying the place it was last seen first.
  static size_t FindEntry(const Cell& cell, ProxyId id, bool withBodies, size_t hint) {
    size_t from = withBodies ? 0 : cell.bodies;
    size_t to = withBodies ? cell.bodies : cell.entries.size();
    if (hint >= from && hint < to && cell.entries[hint].id == id) return hint;
    for (size_t i = from; i < to; ++i) {
      if (cell.entries[i].id == id) return i;
    }
    return kNone;
  }

  static int64_t CellCount(int32_t cx0, int32_t cy0, int32_t cx1, int32_t cy1) {
    return (int64_t(cx1) - cx0 + 1) * (int64_t(cy1) - cy0 + 1);
  }

  // Calls f(cell index, k) for the k-th cell of the proxy's range that exists.
  template <class F>
  void ForEachFiledCell(const Proxy& p, F&& f) {
    if (p.knownCells > 0) {
      for (int k = 0; k < p.knownCells; ++k) f(p.cellAt[k], k);
      return;
    }
    int k = 0;
    for (int32_t cy = p.cy0; cy <= p.cy1; ++cy) {
      for (int32_t cx = p.cx0; cx <= p.cx1; ++cx, ++k) {
        uint32_t c = FindCell(cx, cy);
        if (c != kNone) f(c, k);
      }
    }
  }

  // Files the proxy's entry in cell c as its k-th cell. The entry is written in place, field
  // by field, rather than built on the stack and copied in, so filing never reads back
  // what it has just written.
  void FileEntry(Proxy& p, uint32_t c, int k) {
    Cell& cell = cells[c];
    std::vector<Entry>& list = cell.entries;
    size_t at = list.size();
    list.emplace_back();
    if (p.filedWithBodies) {
      // The first of the other part moves to the end to make room at the boundary.
      at = cell.bodies++;
      if (at + 1 != list.size()) list.back() = list[at];
    }
    Entry& e = list[at];
    e.box = p.box;
    e.id = p.id;
    e.bodySlot = p.bodySlot;
    e.cx0 = p.cx0;
    e.cy0 = p.cy0;
    if (k < kKnownCells) p.entryAt[k] = uint32_t(at);
  }

  void GridInsert(uint32_t slot) {
    Proxy& p = proxies[slot];
    int32_t cx0, cy0, cx1, cy1;
    bool ok =
        CellRange(p.box, cx0, cy0, cx1, cy1) && CellCount(cx0, cy0, cx1, cy1) <= kMaxCellsPerProxy;
    p.inGrid = true;
    p.oversize = !ok;
    if (!ok) {
      oversize.push_back(slot);
      return;
    }
    p.filedWithBodies = p.bodySlot != kNone;
    if (p.knownCells == 0 || cx0 != p.cx0 || cy0 != p.cy0 || cx1 != p.cx1 || cy1 != p.cy1) {
      p.cx0 = cx0;
      p.cy0 = cy0;
      p.cx1 = cx1;
      p.cy1 = cy1;
      int64_t count = CellCount(cx0, cy0, cx1, cy1);
      p.knownCells = count <= kKnownCells ? uint8_t(count) : 0;
      int k = 0;
      for (int32_t cy = cy0; cy <= cy1; ++cy) {
        for (int32_t cx = cx0; cx <= cx1; ++cx, ++k) {
          uint32_t c = CellIndexFor(cx, cy);
          if (k < kKnownCells) p.cellAt[k] = c;
          FileEntry(p, c, k);
        }
      }
      return;
    }
    for (int k = 0; k < p.knownCells; ++k) FileEntry(p, p.cellAt[k], k);
  }

  void GridRemove(uint32_t slot) {
    Proxy& p = proxies[slot];
    if (!p.inGrid) return;
    p.inGrid = false;
    if (p.oversize) {
      EraseSlot(oversize, slot);
      return;
    }
    ForEachFiledCell(p, [&](uint32_t c, int k) {
      Cell& cell = cells[c];
      size_t i = FindEntry(cell, p.id, p.filedWithBodies, k < kKnownCells ? p.entryAt[k] : kNone);
      if (i == kNone) return;
      std::vector<Entry>& list = cell.entries;
      size_t last = list.size() - 1;
      if (p.filedWithBodies) {
        // Close the gap in the bodies' part, then move the part's boundary down by one.
        size_t boundary = --cell.bodies;
        if (i != boundary) list[i] = list[boundary];
        if (boundary != last) list[boundary] = list[last];
      } else if (i != last) {
        list[i] = list[last];
      }
      list.pop_back();
    });
  }

  // Brings the box copies in the cells up to date with the proxy.
  void GridRefresh(uint32_t slot) {
    Proxy& p = proxies[slot];
    if (!p.inGrid || p.oversize) return;
    ForEachFiledCell(p, [&](uint32_t c, int k) {
      size_t i =
          FindEntry(cells[c], p.id, p.filedWithBodies, k < kKnownCells ? p.entryAt[k] : kNone);
      if (i == kNone) return;
      cells[c].entries[i].box = p.box;
      if (k < kKnownCells) p.entryAt[k] = uint32_t(i);
    });
  }

  // After a change of body: the entries carry the body and sit in the part that matches.
  void Refile(uint32_t slot) {
    if (!proxies[slot].inGrid) return;
    GridRemove(slot);
    GridInsert(slot);
  }

  // After a box change: re-file when the covered cells changed, else refresh the copies.
  void GridUpdate(uint32_t slot) {
    Proxy& p = proxies[slot];
    if (!p.inGrid) return;
    int32_t cx0, cy0, cx1, cy1;
    if (p.oversize) {
      // Back into the grid once it fits again.
      if (CellRange(p.box, cx0, cy0, cx1, cy1) &&
          CellCount(cx0, cy0, cx1, cy1) <= kMaxCellsPerProxy) {
        GridRemove(slot);
        GridInsert(slot);
      }
      return;
    }
    if (CellRange(p.box, cx0, cy0, cx1, cy1) && cx0 == p.cx0 && cy0 == p.cy0 && cx1 == p.cx1 &&
        cy1 == p.cy1) {
      GridRefresh(slot);
      return;
    }
    GridRemove(slot);
    GridInsert(slot);
  }

  // Hand-made changes (switching a proxy on or off, setting its box) reach the grid at the
  // next look at it, in one batch: a pooled object that is handed out and taken back
  // between two looks, or moved several times, is filed once or not at all.
  void MarkGridStale(uint32_t slot) {
    Proxy& p = proxies[slot];
    if (p.gridStale) return;
    p.gridStale = true;
    staleGrid.push_back({p.id, slot, false});
  }
  void FlushGrid() {
    for (const Link& s : staleGrid) {
      if (s.slot >= proxies.size()) continue;
      Proxy& p = proxies[s.slot];
      if (p.id != s.id || !p.alive || !p.gridStale) continue;
      p.gridStale = false;
      if (!p.enabled) {
        GridRemove(s.slot);
      } else if (p.inGrid) {
        GridUpdate(s.slot);
      } else {
        GridInsert(s.slot);
      }
    }
    staleGrid.clear();
  }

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

  // ---- contacts ------------------------------------------------------------------------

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
  void RelinkFlags(uint32_t slot) {
    const Proxy& p = proxies[slot];
    for (const Link& l : p.links) {
      for (Link& back : proxies[l.slot].links) {
        if (back.id == p.id) back.withBody = p.body != kNoBody;
      }
    }
  }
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
  void DropIneligibleContacts(uint32_t slot) {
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
  bool MayContact(const Proxy& a, const Proxy& b) const {
    return a.enabled && b.enabled && (a.body != kNoBody || b.body != kNoBody) && a.body != b.body;
  }

  // ---- proxies and bodies --------------------------------------------------------------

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

  void Attach(uint32_t slot, BodyId body) {
    Proxy& p = proxies[slot];
    uint32_t bslot = body == kNoBody ? kNone : BodySlot(body);
    p.body = bslot == kNone ? kNoBody : body;
    p.bodySlot = bslot;
    if (bslot != kNone) bodies[bslot].proxies.push_back(slot);
    Refile(slot);
    RelinkFlags(slot);
  }

  void Detach(uint32_t slot) {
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

  ProxyId CreateProxy(const Aabb& box, bool trigger, BodyId body, uint64_t userData) {
    uint32_t slot;
    if (!freeProxySlots.empty()) {
      slot = freeProxySlots.back();
      freeProxySlots.pop_back();
    } else {
      slot = uint32_t(proxies.size());
      proxies.emplace_back();
    }
    Proxy& p = proxies[slot];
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
    Attach(slot, body);
    GridInsert(slot);
    return p.id;
  }

  void DestroyProxy(ProxyId id) {
    uint32_t slot = ProxySlot(id);
    if (slot == kNone) return;
    GridRemove(slot);
    Detach(slot);
    DropContactsOf(slot);
    proxies[slot].alive = false;
    proxies[slot].enabled = false;
    proxyIndex.Remove(id);
    freeProxySlots.push_back(slot);
    ++revision;
  }

  void SetEnabled(ProxyId id, bool enabled) {
    uint32_t slot = ProxySlot(id);
    if (slot == kNone || proxies[slot].enabled == enabled) return;
    proxies[slot].enabled = enabled;
    ++revision;
    MarkGridStale(slot);
    if (enabled) {
      MarkDirty(slot);
    } else {
      DropContactsOf(slot);
    }
  }

  void SetBox(ProxyId id, const Aabb& box) {
    uint32_t slot = ProxySlot(id);
    if (slot == kNone) return;
    Aabb checked = CheckedBox(box, "SetBox");
    if (checked == proxies[slot].box) return;
    proxies[slot].box = checked;
    MarkGridStale(slot);
    MarkDirty(slot);
    ++revision;
  }

  void SetBody(ProxyId id, BodyId body) {
    uint32_t slot = ProxySlot(id);
    if (slot == kNone || proxies[slot].body == body) return;
    Detach(slot);
    Attach(slot, body);
    DropIneligibleContacts(slot);
    MarkDirty(slot);
    ++revision;
  }

  BodyId CreateBody() {
    uint32_t slot;
    if (!freeBodySlots.empty()) {
      slot = freeBodySlots.back();
      freeBodySlots.pop_back();
    } else {
      slot = uint32_t(bodies.size());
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

  void DestroyBody(BodyId id) {
    uint32_t slot = BodySlot(id);
    if (slot == kNone) return;
    Body& b = bodies[slot];
    for (uint32_t ps : b.proxies) {
      proxies[ps].body = kNoBody;
      proxies[ps].bodySlot = kNone;
      Refile(ps);
      RelinkFlags(ps);
    }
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
      bodyOrderSlots.erase(bodyOrderSlots.begin() + (it - bodyOrder.begin()));
      bodyOrder.erase(it);
    }
    freeBodySlots.push_back(slot);
    ++revision;
  }

  // ---- queries -------------------------------------------------------------------------

  void Cast(const Aabb& box, Vector2 direction, float distance, std::vector<CastHit>& out) const {
    out.clear();
    if (!Finite(box) || !Finite(direction) || !std::isfinite(distance)) {
      Log::Error("physics: Cast got a value that is not finite; no hits");
      return;
    }
    distance = std::max(distance, 0.0f);
    Aabb region = Union(box, box.Moved(direction * distance));
    Motion motion(direction);
    ForEachNear(region, [&](const Entry& q) {
      Span s;
      if (!TouchSpan(box, motion, q.box, s)) return;
      // Met when some moment of [0, distance] touches; with distance 0 that is the start.
      if (!(s.out > 0 && s.in < distance)) return;
      out.push_back({q.id, std::clamp(s.gap, 0.0f, distance)});
    });
    std::sort(out.begin(), out.end(), [](const CastHit& a, const CastHit& b) {
      return a.distance != b.distance ? a.distance < b.distance : a.proxy < b.proxy;
    });
  }

  void Query(const Aabb& box, std::vector<ProxyId>& out) const {
    out.clear();
    if (!Finite(box)) {
      Log::Error("physics: Query got a box that is not finite; no hits");
      return;
    }
    ForEachNear(box, [&](const Entry& q) {
      if (Touching(box, q.box)) out.push_back(q.id);
    });
    std::sort(out.begin(), out.end());
  }

  // ---- step ----------------------------------------------------------------------------

  static bool Moving(const Body& b) {
    return (b.phase == Phase::Pending || b.phase == Phase::Done) && !IsZero(b.u);
  }

  Vector2 AskVelocity(PhysicsListener& listener, BodyId id) {
    Vector2 v = listener.BodyVelocity(id);
    if (Finite(v)) return v;
    Log::Error("physics: body " + std::to_string(id) +
               " has a velocity that is not finite; it stands still");
    return {};
  }

  // Moves every proxy of a body; the listener is told separately.
  void MoveBoxes(uint32_t bslot, Vector2 delta) {
    for (uint32_t ps : bodies[bslot].proxies) {
      Proxy& p = proxies[ps];
      p.box = p.box.Moved(delta);
      GridUpdate(ps);
    }
  }

  void Consider(const Proxy& own, ProxyId other, const Aabb& otherBox, const Motion& rel, float T,
                BodyId mover, uint32_t moverSlot) {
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

  void RebuildMoverHulls() {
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

  // Every touch body `a` (at its time a.tau, moving at v for T more seconds) would begin.
  void Gather(uint32_t aSlot, const Body& a, Vector2 v, float T) {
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

  // Sweeps body `id` from its current time up to `target` seconds into the step.
  void Sweep(uint32_t bslot, BodyId id, float target, PhysicsListener& listener) {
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

  float stepDt = 0;

  void Step(float dt, PhysicsListener& listener) {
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
  void Recompute() {
    begins.clear();
    ends.clear();
    // Each pair once: from a proxy with a body, for partners without one and for partners
    // of a body with a higher id.
    for (uint32_t bslot : bodyOrderSlots) {
      for (uint32_t ps : bodies[bslot].proxies) {
        const Proxy& p = proxies[ps];
        for (const Link& l : p.links) {
          if (l.withBody && l.id < p.id) continue;
          if (!Touching(p.box, proxies[l.slot].box))
            ends.push_back(MakeChange(p, ps, l.id, l.slot));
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
};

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
  if (Impl::Proxy* p = _impl->FindProxy(proxy)) p->trigger = trigger;
}
void PhysicsWorld::SetBody(ProxyId proxy, BodyId body) {
  _impl->SetBody(proxy, body);
}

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
  return _impl->InContact(a, b);
}

void PhysicsWorld::Step(float dt, PhysicsListener& listener) {
  _impl->Step(dt, listener);
}

}  // namespace tb
