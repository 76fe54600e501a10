#pragma once

#include <cstdint>

namespace tb {

// A seeded stream of uniform integers. The mapping from the generator's output to a range
// is our own, so a seed gives the same draws with every standard library.
class Random {
 public:
  explicit Random(uint64_t seed = 0) { Seed(seed); }
  void Seed(uint64_t seed);
  // Uniform over [lo, hi], both ends included; lo > hi is treated as [hi, lo].
  int32_t Range(int32_t lo, int32_t hi);
  uint64_t NextU64();

  // The game's shared stream, seeded by --seed. The bot keeps a stream of its own.
  static Random& Game();

 private:
  uint64_t _s[4] = {};
};

}  // namespace tb
