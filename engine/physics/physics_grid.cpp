// The uniform grid the world files its boxes in: cells near the board by direct index,
// the rest hashed, oversize boxes on a list of their own, changes made by hand filed in
// one batch at the next look.

#include "engine/physics/physics_world_impl.h"

namespace tb {

// Gives the inclusive range of cells the box covers, or false when a coordinate has no cell. An
// inverted box still gets at least one cell per axis, because the upper ends are raised to the
// lower ones.
bool PhysicsWorld::Impl::CellRange(const Aabb& b, int32_t& cx0, int32_t& cy0, int32_t& cx1,
                                   int32_t& cy1) const {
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

// Gives kNone for a cell not made yet. Far cells are found by linear probing, which ends at a free
// place because NewOrFarCell keeps the table at most half full. The mask needs a power-of-two
// size.
uint32_t PhysicsWorld::Impl::FindCell(int32_t cx, int32_t cy) const {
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

// Rebuilds only the index table: cells stay where they are, so indexes kept in proxies still hold.
// Near cells are skipped, as they are reached through nearCells and never hashed.
void PhysicsWorld::Impl::Rehash(size_t size) {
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

uint32_t PhysicsWorld::Impl::NewOrFarCell(int32_t cx, int32_t cy) {
  uint32_t c = FindCell(cx, cy);
  if (c != kNone) return c;
  uint64_t key = CellKey(cx, cy);
  uint32_t n = NearIndex(cx, cy);
  if (n != kNone) {
    cells.push_back(Cell{key, 0, {}});
    nearCells[n] = uint32_t(cells.size() - 1);
    return nearCells[n];
  }
  // Grow before the cell is appended, or Rehash would enter it and the probe below would enter it
  // again. With 256 places, the 128th hashed cell still fits and the 129th doubles the table.
  if ((hashed + 1) * 2 > table.size()) Rehash(std::max<size_t>(256, table.size() * 2));
  cells.push_back(Cell{key, 0, {}});
  ++hashed;
  size_t mask = table.size() - 1;
  size_t h = Hash(key) & mask;
  while (table[h] != kNone) h = (h + 1) & mask;
  table[h] = uint32_t(cells.size() - 1);
  return table[h];
}

// A cell's entries are in two parts: [0, bodies) for proxies with a body, the rest for those
// without. The hint is only a guess, since other insertions and removals move entries, so its id
// is checked before the part is scanned.
size_t PhysicsWorld::Impl::FindEntry(const Cell& cell, ProxyId id, bool withBodies, size_t hint) {
  size_t from = withBodies ? 0 : cell.bodies;
  size_t to = withBodies ? cell.bodies : cell.entries.size();
  if (hint >= from && hint < to && cell.entries[hint].id == id) return hint;
  for (size_t i = from; i < to; ++i) {
    if (cell.entries[i].id == id) return i;
  }
  return kNone;
}

// Visits cells in the row-by-row order GridInsert filed them in, so `k` picks the matching entryAt
// hint. Ranges too large for cellAt are walked again through FindCell.
template <class F>
void PhysicsWorld::Impl::ForEachFiledCell(const Proxy& p, F&& f) {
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

void PhysicsWorld::Impl::FileEntry(Proxy& p, uint32_t c, int k) {
  Cell& cell = cells[c];
  std::vector<Entry>& list = cell.entries;
  size_t at = list.size();
  list.emplace_back();
  // With 2 body entries out of 5, the new one takes index 2, the old entry 2 moves to index 5, and
  // the boundary becomes 3.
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

void PhysicsWorld::Impl::GridInsert(uint32_t slot) {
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
  // Remembered from filing time, so a later removal searches the part the entries are really in
  // even if bodySlot has changed since.
  p.filedWithBodies = p.bodySlot != kNone;
  // An unchanged range with known cells skips the cell lookups and files straight into the
  // remembered indexes.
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

void PhysicsWorld::Impl::GridRemove(uint32_t slot) {
  Proxy& p = proxies[slot];
  if (!p.inGrid) return;
  p.inGrid = false;
  if (p.oversize) {
    EraseSlot(oversize, slot);
    return;
  }
  // This walk relies on the range and cells stored at the last insert, so they must not be
  // overwritten before removal.
  ForEachFiledCell(p, [&](uint32_t c, int k) {
    Cell& cell = cells[c];
    size_t i = FindEntry(cell, p.id, p.filedWithBodies, k < kKnownCells ? p.entryAt[k] : kNone);
    if (i == kNone) return;
    std::vector<Entry>& list = cell.entries;
    size_t last = list.size() - 1;
    // With 3 body entries out of 6, removing index 0 moves entry 2 into it and entry 5 into index
    // 2, leaving 2 body entries out of 5.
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

// Rewrites the box in each filed copy without moving entries. It is valid only while the box
// covers the same cells, and it also repairs outdated hints.
void PhysicsWorld::Impl::GridRefresh(uint32_t slot) {
  Proxy& p = proxies[slot];
  if (!p.inGrid || p.oversize) return;
  ForEachFiledCell(p, [&](uint32_t c, int k) {
    size_t i = FindEntry(cells[c], p.id, p.filedWithBodies, k < kKnownCells ? p.entryAt[k] : kNone);
    if (i == kNone) return;
    cells[c].entries[i].box = p.box;
    if (k < kKnownCells) p.entryAt[k] = uint32_t(i);
  });
}

void PhysicsWorld::Impl::GridUpdate(uint32_t slot) {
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
  // Remove first: it needs the old range, which GridInsert replaces. The insert may also put a box
  // that has grown too large on the oversize list.
  GridRemove(slot);
  GridInsert(slot);
}

void PhysicsWorld::Impl::FlushGrid() {
  for (const Link& s : staleGrid) {
    if (s.slot >= proxies.size()) continue;
    Proxy& p = proxies[s.slot];
    // The id tells whether the slot now belongs to another proxy, and the cleared flag makes a
    // second listing of the same proxy do nothing.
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

}  // namespace tb
