// The JSON feed of promotion pictures, as a hostile server might send it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz/fuzz_reset.h"
#include "game/store/more_game2_feed.h"

// Hands the raw bytes to the parser and aborts, which libFuzzer records as a crash, when the
// result contradicts itself.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tb::fuzz::ResetClassWideState();
  const tb::MoreGame2Feed feed =
      tb::ParseMoreGame2Feed(std::string_view(reinterpret_cast<const char*>(data), size));
  // An accepted feed carries no error and holds the smaller of listSize and kMoreGame2Pictures
  // entries; a refused one carries an error and no entries at all.
  const bool consistent =
      feed.ok ? feed.error.empty() &&
                    feed.entries.size() == std::min(feed.listSize, tb::kMoreGame2Pictures)
              : !feed.error.empty() && feed.entries.empty();
  if (!consistent) {
    std::fprintf(stderr, "fuzz_feed_json: ok %d, %zu of %zu entries, error \"%s\"\n",
                 feed.ok ? 1 : 0, feed.entries.size(), feed.listSize, feed.error.c_str());
    std::abort();
  }
  return 0;
}
