/*
 * Reads, replaces, deletes and moves whole files, turning failures into a false or empty result
 * with a worded reason. ReadWholeFile and FileExists first ask the running app's writer for a
 * queued save and turn to the disk when there is none; the functions that change files work on the
 * disk directly. A replacement goes through a temp file and a rename, with simulated faults
 * cutting in at fixed steps. Replacing, deleting and moving report to DataWrites once they have
 * succeeded.
 */
#include "engine/storage/files.h"

#include <fstream>
#include <system_error>

#include "engine/storage/app_storage.h"
#include "engine/storage/data_writes.h"
#include "engine/storage/durable_file.h"
#include "engine/storage/storage_fault.h"

namespace tb {
namespace fs = std::filesystem;
namespace {

// Returns false so that a bool function can end with `return Fail(...)`; functions returning an
// optional ignore it and return nullopt themselves.
bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

// What a save still queued on the running app's writer will leave at `path`.
std::optional<std::optional<std::string>> PendingSave(const fs::path& path) {
  const AppStorage* storage = AppStorage::CurrentOrNull();
  if (!storage) return std::nullopt;
  return storage->Files().Pending(path);
}

}  // namespace

// "a.json" becomes ".a.json.tmp" in the same folder, which keeps the later rename within one file
// system.
fs::path TempPathFor(const fs::path& path) {
  // Appended piece by piece: g++ 12 at -O3 misreads "." + a temporary string as an
  // overlapping copy (-Wrestrict).
  std::string name = ".";
  name += path.filename().string();
  name += ".tmp";
  return path.parent_path() / name;
}

std::optional<std::string> ReadWholeFile(const fs::path& path, std::string* error) {
  // A queued delete gives the same reason as a missing file, even while the old file is still on
  // disk.
  if (auto pending = PendingSave(path)) {
    if (!*pending) Fail(error, "cannot read " + path.string() + ": no such file");
    return *pending;
  }
  std::error_code ec;
  auto status = fs::status(path, ec);
  if (ec || !fs::exists(status)) {
    Fail(error, "cannot read " + path.string() + ": no such file");
    return std::nullopt;
  }
  if (!fs::is_regular_file(status)) {
    Fail(error, "cannot read " + path.string() + ": not a regular file");
    return std::nullopt;
  }
  auto size = fs::file_size(path, ec);
  if (ec) {
    Fail(error, "cannot read " + path.string() + ": " + ec.message());
    return std::nullopt;
  }
  // Checked before the buffer is allocated: 67108864 bytes still pass, one more is refused.
  if (size > kMaxReadBytes) {
    Fail(error, "cannot read " + path.string() + ": " + std::to_string(size) +
                    " bytes is more than any file the game keeps");
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Fail(error, "cannot open " + path.string() + " for reading");
    return std::nullopt;
  }
  std::string text(static_cast<size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(size));
  // After a short read, as when the file shrank since file_size, the end of the buffer is still
  // zero bytes, so none of it is returned.
  if (in.gcount() != static_cast<std::streamsize>(size)) {
    Fail(error, "cannot read " + path.string() + ": it changed while being read");
    return std::nullopt;
  }
  return text;
}

bool WriteFileAtomic(const fs::path& path, std::string_view data, std::string* error) {
  const fs::path temp = TempPathFor(path);
  const StorageFault fault = StorageFaults::Current();
  std::string reason;
  if (fault == StorageFault::ReadOnly) {
    return Fail(error, "cannot create " + temp.string() + ": read-only file system (simulated)");
  }
  if (fault == StorageFault::DiskFull) {
    // Like a real full disk: part of the text lands in the temp file, then writing fails.
    (void)durable_file::WriteAndSync(temp, data.substr(0, data.size() / 2), reason);
    std::error_code ec;
    fs::remove(temp, ec);
    return Fail(error, "cannot write " + temp.string() + ": no space left on device (simulated)");
  }
  if (!durable_file::WriteAndSync(temp, data, reason)) {
    std::error_code ec;
    fs::remove(temp, ec);
    return Fail(error, reason);
  }
  // The temp file is left behind here, as a real crash would leave it, while the target keeps its
  // old content.
  if (fault == StorageFault::CrashBeforeRename) {
    return Fail(error, "write of " + path.string() + " interrupted before the rename (simulated)");
  }
  if (!durable_file::ReplaceAndSync(temp, path, reason)) {
    std::error_code ec;
    fs::remove(temp, ec);
    return Fail(error, reason);
  }
  DataWrites::Note();
  return true;
}

bool FileExists(const fs::path& path) {
  if (auto pending = PendingSave(path)) return pending->has_value();
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool DeleteFile(const fs::path& path, std::string* error) {
  std::error_code ec;
  // Removing a missing file sets no error, so that case also returns true and is noted.
  fs::remove(path, ec);
  if (ec) return Fail(error, "cannot delete " + path.string() + ": " + ec.message());
  DataWrites::Note();
  return true;
}

bool CreateFolder(const fs::path& folder, std::string* error) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  // create_directories also returns false for a folder that already exists, so is_directory
  // decides.
  if (ec || !fs::is_directory(folder, ec)) {
    return Fail(error, "cannot create folder " + folder.string() + ": " +
                           (ec ? ec.message() : std::string("a file of that name is in the way")));
  }
  return true;
}

std::optional<fs::path> MoveAside(const fs::path& path, std::string_view suffix,
                                  std::string* error) {
  // Bounded so a folder full of old copies cannot stall the caller; the last name is
  // reused once all are taken.
  constexpr int kMaxCopies = 20;
  fs::path target;
  std::error_code ec;
  // With suffix ".corrupt", "a.db" tries "a.db.corrupt", then "a.db.corrupt.2" up to
  // "a.db.corrupt.20".
  for (int n = 1; n <= kMaxCopies; ++n) {
    target = path;
    target += std::string(suffix);
    if (n > 1) {
      target += ".";
      target += std::to_string(n);
    }
    if (!fs::exists(target, ec)) break;
  }
  fs::rename(path, target, ec);
  if (ec) {
    Fail(error, "cannot move " + path.string() + " aside: " + ec.message());
    return std::nullopt;
  }
  DataWrites::Note();
  return target;
}

}  // namespace tb
