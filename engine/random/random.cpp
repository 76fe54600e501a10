/*
 * Expands a 64-bit seed into four state words, steps them with xoshiro256**, and maps the output
 * to integer ranges.
 */
#include "engine/random/random.h"

#include <utility>

namespace tb {
namespace {

uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}

}  // namespace

void Random::Seed(uint64_t seed) {
  // SplitMix advances `seed` on each call and maps different inputs to different outputs, so the
  // state cannot be all zero, where xoshiro would stick.
  for (auto& s : _s) s = SplitMix(seed);
}

// xoshiro256**
uint64_t Random::NextU64() {
  const uint64_t result = Rotl(_s[1] * 5, 7) * 9;
  const uint64_t t = _s[1] << 17;
  _s[2] ^= _s[0];
  _s[3] ^= _s[1];
  _s[1] ^= _s[2];
  _s[0] ^= _s[3];
  _s[2] ^= t;
  _s[3] = Rotl(_s[3], 45);
  return result;
}

int32_t Random::Range(int32_t lo, int32_t hi) {
  if (lo > hi) std::swap(lo, hi);
  // Widened so the full int32 range fits. For [1, 6] span is 6 and threshold 4: draws 0 to 3 are
  // rejected, and 10 gives 1 + 10 % 6 = 5.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
  // Rejection keeps every value equally likely; the threshold is 2^64 mod span.
  const uint64_t threshold = (0 - span) % span;
  uint64_t r = NextU64();
  while (r < threshold) r = NextU64();
  return static_cast<int32_t>(lo + static_cast<int64_t>(r % span));
}

Random& Random::Game() {
  static Random game(0);
  return game;
}

}  // namespace tb
