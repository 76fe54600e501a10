/*
 * Keeps a process-wide tally in one plain integer, starting at zero.
 */
#include "engine/storage/data_writes.h"

namespace tb {
namespace {
uint64_t gWrites = 0;
}  // namespace

void DataWrites::Note() {
  ++gWrites;
}

uint64_t DataWrites::Count() {
  return gWrites;
}

}  // namespace tb
