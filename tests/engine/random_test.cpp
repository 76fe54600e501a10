/*
 * Draws from seeded generators and checks range, spread and repeatability; the fixed seeds make
 * each run give the same numbers.
 */
#include "engine/random/random.h"

#include <gtest/gtest.h>

#include <map>

namespace tb {
namespace {

TEST(Random, RangeIncludesBothEndsAndIsUniform) {
  Random r(42);
  std::map<int, int> counts;
  for (int i = 0; i < 70000; ++i) counts[r.Range(0, 6)]++;
  ASSERT_EQ(counts.size(), 7u);
  EXPECT_EQ(counts.begin()->first, 0);
  EXPECT_EQ(counts.rbegin()->first, 6);
  // 70000 draws over 7 values average 10000 each with a standard deviation near 93, so 500 leaves
  // ample room.
  for (auto [value, n] : counts) EXPECT_NEAR(n, 10000, 500) << value;
}

TEST(Random, SameSeedSameDraws) {
  Random a(7), b(7), c(8);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    int x = a.Range(-5, 5);
    EXPECT_EQ(x, b.Range(-5, 5));
    differs |= x != c.Range(-5, 5);
  }
  EXPECT_TRUE(differs);
}

TEST(Random, DegenerateAndExtremeRanges) {
  Random r(1);
  EXPECT_EQ(r.Range(3, 3), 3);
  // Swapped ends are taken as the range 2 to 5.
  int v = r.Range(5, 2);
  EXPECT_GE(v, 2);
  EXPECT_LE(v, 5);
  for (int i = 0; i < 100; ++i) (void)r.Range(INT32_MIN, INT32_MAX);  // no overflow (UBSan)
}

}  // namespace
}  // namespace tb
