/*
 * Checks how pictures are packed into atlas pages. The first test builds an atlas from 300
 * generated pictures, compares each padded cell on its page with the source picture, then tests
 * all pairs of cells for overlap. The second covers the exceptions: a picture larger than the page
 * limit, a repeated name and a pixel count that does not fit the size.
 */
#include "engine/render/texture_atlas.h"

#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "tests/render/render_test_util.h"

namespace tb {
namespace {

using testing::SolidPicture;

struct Cell {
  int page, x0, y0, x1, y1;
};

// An entry's x and y point at the picture itself, so the padding lies outside them. x1 and y1 are
// one past the end.
Cell PaddedCell(const AtlasEntry& e) {
  const int p = TextureAtlas::kPadding;
  return {e.page, e.x - p, e.y - p, e.x + e.width + p, e.y + e.height + p};
}

TEST(TextureAtlas, PadsEveryPictureWithItsOwnEdgeAndNeverOverlaps) {
  std::vector<Picture> pictures;
  // Many sizes, so shelves fill and a second page is needed.
  for (int i = 0; i < 300; ++i) {
    // Sizes run from 3 to 42 by 2 to 31 in mixed order: i = 10 gives 33 by 12.
    const int w = 3 + (i * 7) % 40;
    const int h = 2 + (i * 13) % 30;
    Picture p = SolidPicture(std::string("p").append(std::to_string(i)), w, h,
                             0xFF000000u | (i * 2654435761u >> 8));
    // A distinct top-left corner so extrusion direction is visible.
    p.pixels[0] = 0xFF123456u;
    pictures.push_back(std::move(p));
  }
  TextureAtlas atlas;
  atlas.Build(pictures, 256);
  ASSERT_EQ(atlas.Entries().size(), pictures.size());
  EXPECT_GT(atlas.Pages().size(), 1u);

  std::vector<Cell> cells;
  for (const Picture& picture : pictures) {
    const AtlasEntry* e = atlas.Find(picture.name);
    ASSERT_NE(e, nullptr);
    const AtlasPage& page = atlas.Pages()[e->page];
    const Cell c = PaddedCell(*e);
    ASSERT_GE(c.x0, 0);
    ASSERT_GE(c.y0, 0);
    ASSERT_LE(c.x1, page.width);
    ASSERT_LE(c.y1, page.height);
    auto at = [&](int x, int y) { return page.pixels[static_cast<size_t>(y) * page.width + x]; };
    // Every pixel of the padded cell is the nearest pixel of the picture itself.
    for (int y = c.y0; y < c.y1; ++y) {
      for (int x = c.x0; x < c.x1; ++x) {
        // In the padding the clamp picks the nearest edge: x = e->x − 1 gives −1, clamped to
        // column 0.
        const int sx = std::clamp(x - e->x, 0, picture.width - 1);
        const int sy = std::clamp(y - e->y, 0, picture.height - 1);
        ASSERT_EQ(at(x, y), picture.pixels[sy * picture.width + sx])
            << picture.name << " at " << x << "," << y;
      }
    }
    cells.push_back(c);
  }
  for (size_t i = 0; i < cells.size(); ++i) {
    for (size_t j = i + 1; j < cells.size(); ++j) {
      const Cell& a = cells[i];
      const Cell& b = cells[j];
      // Ends are exclusive, so cells that only touch do not count as overlapping.
      const bool overlap =
          a.page == b.page && a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
      ASSERT_FALSE(overlap) << pictures[i].name << " and " << pictures[j].name;
    }
  }
}

TEST(TextureAtlas, OversizedPictureGetsAPageOfItsOwnAndBadInputIsSkipped) {
  Log::SetEcho(false);
  // The log is global, so old messages are cleared before the checks below search it.
  Log::Clear();
  std::vector<Picture> pictures = {SolidPicture("big", 300, 20, 0xFFFF0000u),
                                   SolidPicture("small", 4, 4, 0xFF00FF00u),
                                   SolidPicture("small", 5, 5, 0xFF0000FFu)};
  Picture broken = SolidPicture("broken", 4, 4, 0xFFFFFFFFu);
  broken.pixels.pop_back();
  pictures.push_back(broken);
  TextureAtlas atlas;
  atlas.Build(pictures, 256);
  const AtlasEntry* big = atlas.Find("big");
  const AtlasEntry* small = atlas.Find("small");
  ASSERT_NE(big, nullptr);
  ASSERT_NE(small, nullptr);
  EXPECT_NE(big->page, small->page);
  // Past the 256 limit, the page is made exactly as wide as the padded picture.
  EXPECT_EQ(atlas.Pages()[big->page].width, 300 + 2 * TextureAtlas::kPadding);
  EXPECT_EQ(small->width, 4);  // the first definition wins
  EXPECT_EQ(atlas.Find("broken"), nullptr);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "\"small\" is defined twice"));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "\"broken\" has the wrong number of pixels"));
  Log::SetEcho(true);
}

}  // namespace
}  // namespace tb
