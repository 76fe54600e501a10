/*
 * Holds the one fault setting shared by the whole process, None until Set is called.
 */
#include "engine/storage/storage_fault.h"

namespace tb {
namespace {

StorageFault& Fault() {
  static StorageFault fault = StorageFault::None;
  return fault;
}

}  // namespace

StorageFault StorageFaults::Current() {
  return Fault();
}

void StorageFaults::Set(StorageFault fault) {
  Fault() = fault;
}

}  // namespace tb
