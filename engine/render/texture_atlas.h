#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/image/picture.h"

namespace tb {

// Where one picture sits in the atlas, with what drawing needs to know of it.
struct AtlasEntry {
  std::string name;
  int page = 0;
  int x = 0;  // top-left of the picture's own pixels in the page
  int y = 0;
  int width = 0;
  int height = 0;
  Vector2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 1;
};

struct AtlasPage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0xAARRGGBB, row-major, top row first
};

// Packs pictures into a few pages. Every picture is surrounded by kPadding pixels that
// repeat its outermost pixels, so sampling a little past a picture's edge (filtering,
// rounding while scaling or rotating) reads the picture's own colour, never a neighbour's.
class TextureAtlas {
 public:
  static constexpr int kPadding = 2;
  static constexpr int kDefaultPageSize = 2048;

  // Replaces the contents. A picture whose name was seen earlier in the list is skipped
  // and logged; an empty picture still gets an entry (of size 0) so lookups succeed.
  void Build(const std::vector<Picture>& pictures, int pageSize = kDefaultPageSize);

  const AtlasEntry* Find(std::string_view name) const;
  const std::vector<AtlasEntry>& Entries() const { return _entries; }
  const std::vector<AtlasPage>& Pages() const { return _pages; }

 private:
  std::vector<AtlasEntry> _entries;
  std::vector<AtlasPage> _pages;
  std::map<std::string, int, std::less<>> _byName;
};

}  // namespace tb
