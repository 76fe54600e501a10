#pragma once

namespace tb {

// Faults the storage layer can be told to fake, so tests can show that a failed or
// interrupted write never costs data that was already saved.
enum class StorageFault {
  None,
  // Every write fails part-way, as on a full disk: whole-file writes leave a partial
  // temp file behind them (then remove it), store writes fail with "disk full".
  DiskFull,
  // A whole-file write stops after the temp file is on disk and before the rename, as
  // if the process died there: the temp file stays, the target is untouched.
  CrashBeforeRename,
  // The data folder behaves as read-only: the preference store opens read-only and
  // cannot create its journal; whole-file writes fail.
  ReadOnly,
};

class StorageFaults {
 public:
  static StorageFault Current();
  static void Set(StorageFault fault);
};

// Sets a fault for the lifetime of the scope and clears it afterwards.
class ScopedStorageFault {
 public:
  explicit ScopedStorageFault(StorageFault fault) { StorageFaults::Set(fault); }
  ~ScopedStorageFault() { StorageFaults::Set(StorageFault::None); }
  ScopedStorageFault(const ScopedStorageFault&) = delete;
  ScopedStorageFault& operator=(const ScopedStorageFault&) = delete;
};

}  // namespace tb
