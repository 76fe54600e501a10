// The wave table's text, split into waves of tank entries.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_reset.h"
#include "game/combat/enemy_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tb::fuzz::ResetClassWideState();
  const std::string table(reinterpret_cast<const char*>(data), size);
  const auto waves = tb::EnemyManager::ParseWaves(table);
  // Semicolons separate the lists, so n of them make n + 1 waves: "a;b;" must give 3 and an empty
  // table 1. Empty lists therefore count as waves too.
  const size_t expected = static_cast<size_t>(std::count(table.begin(), table.end(), ';')) + 1;
  if (waves.size() != expected) {
    std::fprintf(stderr, "fuzz_wave_table: %zu waves for %zu lists\n", waves.size(), expected);
    std::abort();
  }
  return 0;
}
