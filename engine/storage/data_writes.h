#pragma once

#include <cstdint>

namespace tb {

// Counts the changes committed to the data folder (a store transaction, a file written,
// deleted or moved aside). A platform whose files live in memory until copied to lasting
// storage (the browser) copies them whenever the count moves.
class DataWrites {
 public:
  static void Note();
  static uint64_t Count();
};

}  // namespace tb
