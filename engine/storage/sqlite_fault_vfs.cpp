/*
 * Puts a thin layer in front of SQLite's default file layer and registers it under its own name.
 * Open sets up a file object with the default layer's object directly behind it; from then on
 * SQLite calls the functions in kMethods, which unwrap the handle and pass the call down. The
 * current StorageFault is looked up on every open, write and access check, so a fault set while a
 * database is open acts from the next such call. FaultVfsName does the registration, so it has to
 * run before a connection can ask for the layer.
 */
#include "engine/storage/sqlite_fault_vfs.h"

#include <sqlite3.h>

#include <mutex>

#include "engine/storage/storage_fault.h"

namespace tb {
namespace {

constexpr const char* kVfsName = "tb-fault";

// SQLite allocates szOsFile bytes per open file; ours is this header followed by the
// default layer's own file object.
struct FaultFile {
  // Must stay the first member: SQLite holds a plain sqlite3_file pointer, and the casts in Real
  // and Open need both to share one address.
  sqlite3_file base;
  // Points into the same allocation, just past this header, so it is never freed separately.
  sqlite3_file* real;
};

// pAppData is filled in at registration with the default layer. Calls must pass that layer on as
// their own vfs argument, not ours.
sqlite3_vfs* RealVfs(sqlite3_vfs* vfs) {
  return static_cast<sqlite3_vfs*>(vfs->pAppData);
}
sqlite3_file* Real(sqlite3_file* file) {
  return reinterpret_cast<FaultFile*>(file)->real;
}
bool Is(StorageFault fault) {
  return StorageFaults::Current() == fault;
}

// Closes the inner file only; the memory of both objects belongs to SQLite.
int Close(sqlite3_file* f) {
  return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
  return Real(f)->pMethods->xRead(Real(f), buffer, amount, offset);
}
// The faults answer before the inner write, so no byte reaches the file. CrashBeforeRename is not
// handled here and writes normally.
int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
  if (Is(StorageFault::DiskFull)) return SQLITE_FULL;
  if (Is(StorageFault::ReadOnly)) return SQLITE_READONLY;
  return Real(f)->pMethods->xWrite(Real(f), buffer, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
  return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
  return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
  return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
  return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
  return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
  return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
  return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
  return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
  // kMethods claims version 3 whatever the inner file supports, so SQLite may call methods the
  // inner table does not have. The shared-memory ones exist from version 2, and Fetch and Unfetch
  // from version 3.
  if (Real(f)->pMethods->iVersion < 2) return SQLITE_IOERR;
  return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  if (Real(f)->pMethods->iVersion < 2) return SQLITE_IOERR;
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
  if (Real(f)->pMethods->iVersion >= 2) Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
  if (Real(f)->pMethods->iVersion < 2) return SQLITE_IOERR;
  return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  // A null pointer with SQLITE_OK tells SQLite that no mapping is available, and it falls back to
  // xRead.
  if (Real(f)->pMethods->iVersion < 3) {
    *out = nullptr;
    return SQLITE_OK;
  }
  return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) {
  // Below version 3 Fetch handed out no mapping, so there is nothing to give back.
  if (Real(f)->pMethods->iVersion < 3) return SQLITE_OK;
  return Real(f)->pMethods->xUnfetch(Real(f), offset, p);
}

// The initializers are positional and must follow the member order of sqlite3_io_methods, starting
// with its version.
const sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  auto* f = reinterpret_cast<FaultFile*>(file);
  // SQLite calls xClose after a failed open unless pMethods is null, so it is cleared before the
  // early return below.
  f->base.pMethods = nullptr;
  // f + 1 is the first byte after the header, where szOsFile reserved room for the inner object.
  f->real = reinterpret_cast<sqlite3_file*>(f + 1);
  if (Is(StorageFault::ReadOnly)) {
    // A read-only folder: the database file opens for reading only, and no journal or
    // other side file can be made.
    if ((flags & SQLITE_OPEN_MAIN_DB) == 0 && (flags & SQLITE_OPEN_CREATE) != 0) {
      return SQLITE_CANTOPEN;
    }
    // The main database normally arrives with READWRITE and CREATE. Both are dropped for READONLY,
    // while the other bits, such as the file type, still reach the inner layer.
    flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
  }
  int rc = RealVfs(vfs)->xOpen(RealVfs(vfs), name, f->real, flags, outFlags);
  // Follows the inner layer even when rc is an error: if it left its methods set, it expects a
  // close, and SQLite sends one only when ours are set too.
  if (f->real->pMethods != nullptr) f->base.pMethods = &kMethods;
  return rc;
}

int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
  return RealVfs(vfs)->xDelete(RealVfs(vfs), name, syncDir);
}
int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
  int rc = RealVfs(vfs)->xAccess(RealVfs(vfs), name, flags, out);
  // Only the question whether the file is writable is overridden; existence checks keep the real
  // answer.
  if (rc == SQLITE_OK && flags == SQLITE_ACCESS_READWRITE && Is(StorageFault::ReadOnly)) *out = 0;
  return rc;
}
int FullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
  return RealVfs(vfs)->xFullPathname(RealVfs(vfs), name, size, out);
}
void* DlOpen(sqlite3_vfs* vfs, const char* name) {
  return RealVfs(vfs)->xDlOpen(RealVfs(vfs), name);
}
void DlError(sqlite3_vfs* vfs, int size, char* out) {
  RealVfs(vfs)->xDlError(RealVfs(vfs), size, out);
}
void (*DlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
  return RealVfs(vfs)->xDlSym(RealVfs(vfs), handle, symbol);
}
void DlClose(sqlite3_vfs* vfs, void* handle) {
  RealVfs(vfs)->xDlClose(RealVfs(vfs), handle);
}
int Randomness(sqlite3_vfs* vfs, int size, char* out) {
  return RealVfs(vfs)->xRandomness(RealVfs(vfs), size, out);
}
int Sleep(sqlite3_vfs* vfs, int micros) {
  return RealVfs(vfs)->xSleep(RealVfs(vfs), micros);
}
int CurrentTime(sqlite3_vfs* vfs, double* out) {
  return RealVfs(vfs)->xCurrentTime(RealVfs(vfs), out);
}
int GetLastError(sqlite3_vfs* vfs, int size, char* out) {
  return RealVfs(vfs)->xGetLastError(RealVfs(vfs), size, out);
}
int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
  return RealVfs(vfs)->xCurrentTimeInt64(RealVfs(vfs), out);
}

}  // namespace

const char* FaultVfsName() {
  static std::once_flag once;
  static sqlite3_vfs vfs{};
  // SQLite keeps the pointer it is given, so the struct is static, and call_once makes concurrent
  // first callers wait until it is registered.
  std::call_once(once, [] {
    sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
    // Version 2 is all we forward: the system-call hooks of version 3 are for SQLite's
    // own test harness.
    vfs.iVersion = 2;
    // One allocation has to hold our header and the inner file object, which Open places back to
    // back.
    vfs.szOsFile = static_cast<int>(sizeof(FaultFile)) + real->szOsFile;
    vfs.mxPathname = real->mxPathname;
    vfs.zName = kVfsName;
    vfs.pAppData = real;
    vfs.xOpen = Open;
    vfs.xDelete = Delete;
    vfs.xAccess = Access;
    vfs.xFullPathname = FullPathname;
    vfs.xDlOpen = DlOpen;
    vfs.xDlError = DlError;
    vfs.xDlSym = DlSym;
    vfs.xDlClose = DlClose;
    vfs.xRandomness = Randomness;
    vfs.xSleep = Sleep;
    vfs.xCurrentTime = CurrentTime;
    vfs.xGetLastError = GetLastError;
    vfs.xCurrentTimeInt64 = CurrentTimeInt64;
    // Zero means not the default, so only connections that name this layer go through it.
    sqlite3_vfs_register(&vfs, 0);
  });
  return kVfsName;
}

}  // namespace tb
