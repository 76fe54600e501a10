/*
 * Packs pictures into pages on shelves, which are rows filled from left to right. Build checks the
 * pictures and makes their entries, places these tallest first, then sizes the pages and copies
 * the pixels in. Find goes through _byName, which holds indexes into _entries, so a pointer it
 * returned is no longer valid after the next Build.
 */
#include "engine/render/texture_atlas.h"

#include <algorithm>
#include <bit>
#include <numeric>

#include "engine/log/log.h"

namespace tb {

namespace {

// The first cell put on a shelf fixes its height; later cells must be no taller.
struct Shelf {
  int y;
  int height;
  int used;  // width taken
};

struct PageLayout {
  bool shared = true;  // false: a page of one picture too large for a shared one
  int width = 0;
  int height = 0;  // height in use
  std::vector<Shelf> shelves;
};

// Copies the picture into the page with its edge pixels repeated into the padding.
void Blit(AtlasPage& page, const Picture& picture, int px, int py, int pad) {
  const int w = picture.width;
  const int h = picture.height;
  // An empty picture has no edge pixel to repeat, and std::clamp needs an upper bound that is not
  // below the lower one.
  if (w <= 0 || h <= 0) return;
  for (int y = -pad; y < h + pad; ++y) {
    const int sy = std::clamp(y, 0, h - 1);
    uint32_t* row = page.pixels.data() + static_cast<size_t>(py + y) * page.width + px;
    const uint32_t* src = picture.pixels.data() + static_cast<size_t>(sy) * w;
    for (int x = -pad; x < w + pad; ++x) row[x] = src[std::clamp(x, 0, w - 1)];
  }
}

}  // namespace

void TextureAtlas::Build(const std::vector<Picture>& pictures, int pageSize) {
  _entries.clear();
  _pages.clear();
  _byName.clear();
  const int pad = kPadding;

  // Maps an entry's index to its picture's index in the list. They differ once a picture is
  // skipped: if the second of three is dropped, this holds 0 and 2.
  std::vector<int> order;
  for (int i = 0; i < static_cast<int>(pictures.size()); ++i) {
    const Picture& p = pictures[i];
    if (_byName.count(p.name)) {
      Log::Error("atlas: picture \"" + p.name + "\" is defined twice; the first one is kept");
      continue;
    }
    if (static_cast<size_t>(std::max(p.width, 0)) * std::max(p.height, 0) != p.pixels.size()) {
      Log::Error("atlas: picture \"" + p.name + "\" has the wrong number of pixels; skipped");
      continue;
    }
    _byName.emplace(p.name, static_cast<int>(_entries.size()));
    AtlasEntry e;
    e.name = p.name;
    e.width = std::max(p.width, 0);
    e.height = std::max(p.height, 0);
    e.pivot = p.pivot;
    e.pixelsPerUnit = p.pixelsPerUnit;
    _entries.push_back(e);
    order.push_back(i);
  }

  // Tallest first packs shelves tightly; the name keeps the layout independent of the
  // order the pictures were listed in.
  std::vector<int> byHeight(_entries.size());
  std::iota(byHeight.begin(), byHeight.end(), 0);
  // Names are unique among the entries, so no two compare equal and the result does not depend on
  // the sort being stable.
  std::sort(byHeight.begin(), byHeight.end(), [&](int a, int b) {
    const AtlasEntry& ea = _entries[a];
    const AtlasEntry& eb = _entries[b];
    if (ea.height != eb.height) return ea.height > eb.height;
    if (ea.width != eb.width) return ea.width > eb.width;
    return ea.name < eb.name;
  });

  std::vector<PageLayout> layouts;
  for (int index : byHeight) {
    AtlasEntry& e = _entries[index];
    const int cellW = e.width + 2 * pad;
    const int cellH = e.height + 2 * pad;
    // With 2 pixels of padding and a page size of 2048, a picture 2044 pixels wide still shares a
    // page; one of 2045 does not.
    if (cellW > pageSize || cellH > pageSize) {
      // Too large to share a page: one of its own.
      layouts.push_back({false, cellW, cellH, {{0, cellH, cellW}}});
      e.page = static_cast<int>(layouts.size()) - 1;
      e.x = pad;
      e.y = pad;
      continue;
    }
    // The first shelf with room wins, then a new shelf on the same page, then a new page. On a
    // 64-pixel page, pictures of 28x12 make cells of 32x16: two land at x 2 and 34, and the third
    // opens a shelf at y 16, so its own pixels start at y 18.
    bool placed = false;
    for (int p = 0; p < static_cast<int>(layouts.size()) && !placed; ++p) {
      PageLayout& layout = layouts[p];
      if (!layout.shared) continue;
      for (Shelf& shelf : layout.shelves) {
        if (cellH <= shelf.height && shelf.used + cellW <= pageSize) {
          e.page = p;
          e.x = shelf.used + pad;
          e.y = shelf.y + pad;
          shelf.used += cellW;
          placed = true;
          break;
        }
      }
      if (!placed && layout.height + cellH <= pageSize) {
        layout.shelves.push_back({layout.height, cellH, cellW});
        e.page = p;
        e.x = pad;
        e.y = layout.height + pad;
        layout.height += cellH;
        placed = true;
      }
    }
    if (!placed) {
      layouts.push_back({true, pageSize, cellH, {{0, cellH, cellW}}});
      e.page = static_cast<int>(layouts.size()) - 1;
      e.x = pad;
      e.y = pad;
    }
  }

  for (const PageLayout& layout : layouts) {
    AtlasPage page;
    page.width = layout.width;
    // A shared page whose shelves end at 600 becomes 1024 high. Capping at pageSize cuts nothing
    // off, since no shelf reaches past it.
    int used = 0;
    for (const Shelf& s : layout.shelves) used = std::max(used, s.y + s.height);
    // Shared pages keep a power-of-two height so a GPU never pads them unevenly.
    page.height = layout.shared ? std::min(pageSize, static_cast<int>(std::bit_ceil(
                                                         static_cast<unsigned>(std::max(used, 1)))))
                                : layout.height;
    page.pixels.assign(static_cast<size_t>(page.width) * page.height, 0);
    _pages.push_back(std::move(page));
  }
  for (size_t i = 0; i < _entries.size(); ++i) {
    const AtlasEntry& e = _entries[i];
    Blit(_pages[e.page], pictures[order[i]], e.x, e.y, pad);
  }
}

const AtlasEntry* TextureAtlas::Find(std::string_view name) const {
  auto it = _byName.find(name);
  return it == _byName.end() ? nullptr : &_entries[it->second];
}

}  // namespace tb
