#include "engine/storage/storage_fault.h"

#include <atomic>

namespace tb {
namespace {

// Read by the data files' writer thread too.
std::atomic<StorageFault>& Fault() {
  static std::atomic<StorageFault> fault{StorageFault::None};
  return fault;
}

}  // namespace

StorageFault StorageFaults::Current() {
  return Fault().load();
}

void StorageFaults::Set(StorageFault fault) {
  Fault().store(fault);
}

}  // namespace tb
