#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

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
//
// WriteInBackground() moves the commits to a writer thread of the store's own: Flush()
// then hands the queue over and returns at once, batches are committed in the order they
// were handed over, and destruction waits for the last one. A file that could not be
// opened at start (another program held its lock) is tried again every couple of seconds
// there; once it opens, what it holds joins memory (MergeRule settles keys this run also
// wrote) and this run's changes are written to it.
class PreferenceStore {
 public:
  using Value = std::variant<int, std::string>;
  // For a key both the late-opened file and this run hold: the value to keep.
  using MergeRule =
      std::function<Value(std::string_view key, const Value& onDisk, const Value& thisRun)>;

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

  // Commits the queued writes (hands them to the writer thread when there is one). True
  // when nothing was left to write, or, with a writer, when none of its commits fails.
  bool Flush();
  bool HasPendingWrites() const { return _generation != _savedGeneration; }

  // Starts the writer thread (a platform without threads keeps committing in Flush).
  void WriteInBackground(MergeRule lateOpenMerge = nullptr,
                         std::chrono::milliseconds retryOpen = std::chrono::seconds(2));
  // Flushes, then waits until the writer has tried every change handed to it.
  void Sync();
  // True while changes meant for the file cannot reach it: its open failed, it is
  // read-only, or the last commit failed. A store that lives in memory by design says
  // false.
  bool SavesFailing() const { return _failing.load(); }

  // Every key and value, keys in byte order, integers as numbers and strings as strings.
  nlohmann::ordered_json Dump() const;
  // Replaces the whole store with `values` (an object of integers and strings, as
  // Dump() gives). Entries of other kinds are logged and skipped; false when any was.
  bool Load(const nlohmann::ordered_json& values);

  // Whether writes can reach a file at all (false for memory-only and failed opens).
  bool IsPersistent() const { return _persistent.load(); }
  bool IsReadOnly() const { return _readOnlyFlag.load(); }
  const std::filesystem::path& File() const { return _file; }

 private:
  enum class OpenResult { Ok, Corrupt, Failed };
  using ValueMap = std::map<std::string, Value, std::less<>>;
  using PendingMap = std::map<std::string, std::optional<Value>, std::less<>>;
  struct Batch {
    bool deleteAll = false;
    PendingMap entries;
    uint64_t generation = 0;
    bool merged = false;  // answers the rows of a late open
  };

  void Set(std::string_view key, Value value);
  void OpenFile();
  // Commits `deleteAll` + `pending` (emptied on success), with `all` as the whole store
  // for a fresh file after damage. The calling thread's side of the store.
  bool CommitQueue(bool& deleteAll, PendingMap& pending, const ValueMap& all,
                   std::optional<uint64_t>& failedAt, uint64_t generation);
  void WriterLoop();
  void TryLateOpen();
  // On the frame thread: logs what the writer said and merges a late open's rows.
  void TakeWriterNews();
  // The writer thread may not log (the log is the frame thread's): it leaves lines here.
  void Note(bool error, std::string text);
  void UpdateFlags();

  // Opens the file and reads every row into `loaded`.
  OpenResult TryOpen(std::string& error, ValueMap& loaded);
  bool MoveCorruptAside();
  void CloseDb();
  // One attempt at committing the queue; the SQLite result code.
  int Commit(bool deleteAll, const PendingMap& pending, std::string& error);
  // After the writer has stopped: what it left undone, committed here.
  void FinishAfterWriter();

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

  std::atomic<bool> _persistent{false};
  std::atomic<bool> _readOnlyFlag{false};
  std::atomic<bool> _failing{false};
  bool _openFailed = false;  // the start's open failed for a reason other than damage
  // Keys this run wrote: what a late open must not undo.
  std::set<std::string, std::less<>> _touched;
  MergeRule _merge;

  // The writer thread and what it shares with the frame thread (under _mutex).
  std::thread _writer;
  std::mutex _mutex;
  std::condition_variable _wake;
  std::condition_variable _idle;
  std::deque<Batch> _batches;
  bool _writerBusy = false;
  bool _stop = false;
  std::vector<std::pair<bool, std::string>> _notes;
  std::optional<ValueMap> _lateRows;
  std::atomic<bool> _news{false};
  std::atomic<uint64_t> _writerSaved{0};
  std::chrono::milliseconds _retryOpen{2000};
  uint64_t _handedGeneration = 0;
  bool _mergeToSend = false;
  // The writer's own side: what it has yet to commit, and the whole store as it knows it.
  bool _carryDeleteAll = false;
  PendingMap _carry;
  ValueMap _mirror;
  std::optional<uint64_t> _carryFailed;
  uint64_t _carryGeneration = 0;
  bool _awaitingMerge = false;
};

}  // namespace tb
