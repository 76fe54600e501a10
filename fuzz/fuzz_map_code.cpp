// The map code reader on arbitrary text: a code is refused with a reason or gives a map
// that writes back to a code reading as the same map and name.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_reset.h"
#include "game/editor/map_code.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz_map_code: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tb::fuzz::ResetClassWideState();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const tb::MapCodeResult read = tb::DecodeMapCode(text);
  if (!read) {
    if (read.error.empty()) Fail("a refused code came without a reason");
    return 0;
  }
  if (!read.error.empty()) Fail("an accepted code came with an error");
  const tb::TitleMap& map = *read.map;
  if (map.height != tb::kMapSize || map.width != tb::kMapSize || map.layers.size() != 3)
    Fail("a code gave a map the board cannot build");
  if (read.name != tb::CleanMapName(read.name)) Fail("a code gave a name no code may hold");

  const std::string again = tb::EncodeMapCode(map, read.name);
  if (again.empty()) Fail("a map read from a code could not be written as one");
  const tb::MapCodeResult back = tb::DecodeMapCode(again);
  if (!back) Fail("a written code was refused");
  if (back.name != read.name) Fail("the round trip changed the name");
  for (size_t i = 0; i < map.layers.size(); ++i) {
    if (back.map->layers[i].data != map.layers[i].data) Fail("the round trip changed a layer");
  }
  return 0;
}
