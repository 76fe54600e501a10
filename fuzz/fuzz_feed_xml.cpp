// The XML feed of promoted games, as a hostile server might send it.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz/fuzz_reset.h"
#include "game/store/more_game_feed.h"

// Runs the parser on the raw bytes and aborts if its result contradicts itself; an incomplete feed
// is a normal outcome and returns 0.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tb::fuzz::ResetClassWideState();
  const tb::MoreGameFeed feed =
      tb::ParseMoreGameFeed(std::string_view(reinterpret_cast<const char*>(data), size));
  // A complete feed has exactly kMoreGameTiles entries and no error. An incomplete one may still
  // hold some entries, but fewer than that, and must say why.
  const bool consistent = feed.complete
                              ? feed.entries.size() == tb::kMoreGameTiles && feed.error.empty()
                              : feed.entries.size() < tb::kMoreGameTiles && !feed.error.empty();
  if (!consistent) {
    std::fprintf(stderr, "fuzz_feed_xml: %zu entries, complete %d, error \"%s\"\n",
                 feed.entries.size(), feed.complete ? 1 : 0, feed.error.c_str());
    std::abort();
  }
  return 0;
}
