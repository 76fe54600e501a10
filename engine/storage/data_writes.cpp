#include "engine/storage/data_writes.h"

#include <atomic>

namespace tb {
namespace {
// Moved by the data files' writer thread too.
std::atomic<uint64_t> gWrites{0};
}  // namespace

void DataWrites::Note() {
  ++gWrites;
}

uint64_t DataWrites::Count() {
  return gWrites.load();
}

}  // namespace tb
