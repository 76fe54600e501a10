#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json_fwd.hpp>

struct sqlite3;

namespace tb {

// Integers and strings by key, kept across runs in an SQLite file.
//
// Every read is served from memory. Writes change memory at once and are queued; Flush()
// commits the queue in one transaction (the engine calls it at the end of every frame;
// with nothing queued it returns at once). The file uses a rollback journal, so a store
// in a read-only folder still opens, read-only.
//
// Failures never stop the run and never damage the file:
// - a file SQLite reports as corrupt or not a database is renamed aside
//   (".corrupt" suffix), the error logged, and a fresh store started in its place;
// - any other failure to open (permissions, a lock, an unreadable folder) leaves the
//   file untouched and the store works in memory only for the run;
// - a failed commit (full disk, lock, read-only) is rolled back by SQLite, logged once,
//   and the queued writes stay in memory; the commit is tried again when more writes
//   come, and at destruction.
class PreferenceStore {
 public:
  using Value = std::variant<int, std::string>;

  // A store that lives in memory only (tests, or when no data folder exists).
  PreferenceStore();
  // A store backed by the SQLite file at `file`, created when missing.
  explicit PreferenceStore(std::filesystem::path file);
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  int GetInt(std::string_view key, int defaultValue = 0) const;
  void SetInt(std::string_view key, int value);
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Commits the queued writes. True when nothing was left to write.
  bool Flush();
  bool HasPendingWrites() const { return _generation != _savedGeneration; }

  // Every key and value, keys in byte order, integers as numbers and strings as strings.
  nlohmann::ordered_json Dump() const;
  // Replaces the whole store with `values` (an object of integers and strings, as
  // Dump() gives). Entries of other kinds are logged and skipped; false when any was.
  bool Load(const nlohmann::ordered_json& values);

  // Whether writes can reach a file at all (false for memory-only and failed opens).
  bool IsPersistent() const { return _db != nullptr && !_readOnly; }
  bool IsReadOnly() const { return _readOnly; }
  const std::filesystem::path& File() const { return _file; }

 private:
  enum class OpenResult { Ok, Corrupt, Failed };

  void Set(std::string_view key, Value value);
  void OpenFile();
  using ValueMap = std::map<std::string, Value, std::less<>>;

  // Opens the file and reads every row into `loaded`.
  OpenResult TryOpen(std::string& error, ValueMap& loaded);
  bool MoveCorruptAside();
  void CloseDb();
  // One attempt at committing the queue; the SQLite result code.
  int Commit(std::string& error);

  std::filesystem::path _file;
  sqlite3* _db = nullptr;
  bool _readOnly = false;
  ValueMap _values;
  // The queue: the last write of each key since the last commit (nullopt: deleted),
  // after wiping the whole table first when _pendingDeleteAll.
  std::map<std::string, std::optional<Value>, std::less<>> _pending;
  bool _pendingDeleteAll = false;
  // Bumped by every change; equal to _savedGeneration when the file is up to date.
  uint64_t _generation = 0;
  uint64_t _savedGeneration = 0;
  // The generation whose commit last failed: not retried until something changes.
  std::optional<uint64_t> _failedGeneration;
};

}  // namespace tb
