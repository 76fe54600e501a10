/*
 * Keeps int and string values in memory and saves their changes to a SQLite table. Setters change
 * the map, queue the change per key and raise a generation number; Flush compares generations and
 * either commits the queue itself or hands it as a batch to a writer thread. Once that thread
 * runs, it owns the database, the uncommitted changes and a mirror of the whole store, while
 * batches, log notes and late rows cross between the threads under the mutex. A file that opens
 * late sends its rows back to be merged before anything is committed. A damaged file is moved
 * aside and a fresh one is filled from memory.
 */
#include "engine/storage/preference_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/log/log.h"
#include "engine/storage/data_writes.h"
#include "engine/storage/files.h"
#include "engine/storage/sqlite_fault_vfs.h"
#include "engine/text/utf8.h"

namespace tb {
namespace {

constexpr int kBusyTimeoutMs = 100;

// Extended codes keep the primary code in the low byte: SQLITE_IOERR_WRITE is 778, and 778 & 0xff
// is 10, SQLITE_IOERR.
int Primary(int rc) {
  return rc & 0xff;
}

bool IsCorruption(int rc) {
  return Primary(rc) == SQLITE_CORRUPT || Primary(rc) == SQLITE_NOTADB;
}

// sqlite3_errmsg tells of the latest call on the connection, so this has to run before any further
// call on `db`.
std::string Describe(sqlite3* db, int rc) {
  std::string text = sqlite3_errstr(rc);
  if (db != nullptr) {
    const char* detail = sqlite3_errmsg(db);
    if (detail != nullptr && text != detail) text += std::string(" (") + detail + ")";
  }
  return text;
}

// A prepared statement that finalizes itself.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    _rc = sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr);
  }
  // After a failed prepare the statement is null, which sqlite3_finalize accepts.
  ~Statement() { sqlite3_finalize(_stmt); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  int PrepareResult() const { return _rc; }
  sqlite3_stmt* get() const { return _stmt; }

 private:
  sqlite3_stmt* _stmt = nullptr;
  int _rc = SQLITE_OK;
};

int Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Set on a store's writer thread, which leaves its log lines for the frame thread.
thread_local bool tOnWriter = false;

}  // namespace

PreferenceStore::PreferenceStore() = default;

PreferenceStore::PreferenceStore(std::filesystem::path file) : _file(std::move(file)) {
  OpenFile();
}

// The last changes are handed over before `_stop` is set, so the writer still commits them on its
// way out. `_stop` changes under the mutex because the writer could otherwise test its condition,
// miss the notify and sleep on. The database is closed only after the join, as the writer uses it
// until then.
PreferenceStore::~PreferenceStore() {
  if (_writer.joinable()) {
    Flush();
    {
      std::lock_guard<std::mutex> lock(_mutex);
      _stop = true;
    }
    _wake.notify_one();
    _writer.join();
    FinishAfterWriter();
  } else {
    Flush();
  }
  CloseDb();
}

// Does nothing when a writer already runs or the store has no file. The writer's state is filled
// in before the thread starts, so this needs no lock.
void PreferenceStore::WriteInBackground(MergeRule lateOpenMerge,
                                        std::chrono::milliseconds retryOpen) {
#ifndef __EMSCRIPTEN__
  if (_writer.joinable() || _file.empty()) return;
  _merge = std::move(lateOpenMerge);
  _retryOpen = retryOpen;
  Flush();
  // The writer starts from what the file holds now: everything in memory, less what is
  // still queued (handed over as its first batch).
  _mirror = _values;
  // The generation of a failed commit goes along, so the writer does not repeat that commit, or
  // its log line, before something changes.
  _carryFailed = _failedGeneration;
  _writerSaved = _savedGeneration;
  _carry = std::move(_pending);
  _carryDeleteAll = _pendingDeleteAll;
  _pending.clear();
  _pendingDeleteAll = false;
  _carryGeneration = _generation;
  // With both generations equal, Flush sends no batch until the next change.
  _handedGeneration = _generation;
  try {
    _writer = std::thread([this] {
      tOnWriter = true;
      WriterLoop();
    });
  } catch (const std::system_error& e) {
    // No thread to be had: commits stay in Flush.
    _pending = std::move(_carry);
    _pendingDeleteAll = _carryDeleteAll;
    Log::Info(std::string("preference store: no writer thread (") + e.what() + ")");
  }
#else
  (void)lateOpenMerge;
  (void)retryOpen;
#endif
}

// One round is enough unless the writer opened the file late: then TakeWriterNews merges the rows,
// and the second round sends the merged answer and waits for its commit. Changes the writer cannot
// save yet do not hold this up; they stay in `_carry` and the writer goes idle.
void PreferenceStore::Sync() {
  for (int round = 0; round < 2; ++round) {
    Flush();
    if (!_writer.joinable()) return;
    {
      std::unique_lock<std::mutex> lock(_mutex);
      // An empty queue alone proves nothing, since the writer takes the batches out before it
      // works on them.
      _idle.wait(lock, [this] { return _batches.empty() && !_writerBusy; });
    }
    TakeWriterNews();
    // A late open's rows were merged just now: their answer goes out too.
    if (!_mergeToSend && _generation == _handedGeneration) return;
  }
}

// On the writer thread this locks `_mutex`, so it must not be called there with the mutex held.
void PreferenceStore::Note(bool error, std::string text) {
  if (tOnWriter) {
    std::lock_guard<std::mutex> lock(_mutex);
    _notes.emplace_back(error, std::move(text));
    _news = true;
    return;
  }
  if (error) {
    Log::Error(text);
  } else {
    Log::Info(text);
  }
}

// Only ever raises `_failing`; a successful commit or a writable late open clears it.
void PreferenceStore::UpdateFlags() {
  _persistent = _db != nullptr && !_readOnly;
  _readOnlyFlag = _readOnly;
  if (!_persistent && !_file.empty()) _failing = true;
}

void PreferenceStore::TakeWriterNews() {
  // Cleared before the notes are taken: news that arrives in between sets it again and is picked
  // up next time, where clearing it afterwards would lose the signal.
  _news = false;
  std::vector<std::pair<bool, std::string>> notes;
  std::optional<ValueMap> rows;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    notes.swap(_notes);
    rows.swap(_lateRows);
  }
  // Logging and the merge rule run after the lock is released, so they do not hold up the writer.
  for (auto& [error, text] : notes) Note(error, std::move(text));
  _savedGeneration = _writerSaved.load();
  if (!rows) return;
  // The file opened late: what it holds joins memory, except where this run wrote the
  // key, which the merge rule settles (this run's value when there is none).
  for (auto& [key, onDisk] : *rows) {
    auto it = _values.find(key);
    // An untouched row goes straight into `_values`, since the file already has it. For a touched
    // key, take 9 on disk, 5 in memory and a rule that keeps the larger: Set queues 9. Had the
    // rule kept 5, nothing more would be queued, as the writer already carries the 5. A key this
    // run deleted stays deleted.
    if (!_touched.contains(key)) {
      _values.insert_or_assign(key, onDisk);
    } else if (it != _values.end() && _merge) {
      Value keep = _merge(key, onDisk, it->second);
      if (keep != it->second) Set(key, std::move(keep));
    }
  }
  // Set even when the merge changed nothing, because the writer commits nothing until a batch
  // marked as merged arrives.
  _mergeToSend = true;
}

// Each pass takes all waiting batches, folds them into `_carry` and `_mirror`, tries a late open
// if one is due, then commits. The lock is dropped for the work, so Flush does not wait for the
// disk.
void PreferenceStore::WriterLoop() {
  std::unique_lock<std::mutex> lock(_mutex);
  auto nextOpen = std::chrono::steady_clock::now() + _retryOpen;
  for (;;) {
    auto ready = [this] { return _stop || !_batches.empty(); };
    // Only a failed first open needs the timed wait; otherwise the thread sleeps until a batch or
    // the stop.
    if (_openFailed && _db == nullptr) {
      _wake.wait_until(lock, nextOpen, ready);
    } else {
      _wake.wait(lock, ready);
    }
    std::deque<Batch> batches;
    batches.swap(_batches);
    const bool stopping = _stop;
    // Set under the same lock as the swap, so Sync cannot see an empty queue and an idle writer
    // while batches are in hand.
    _writerBusy = true;
    lock.unlock();

    for (Batch& batch : batches) {
      // A wipe cancels what earlier batches left. The entries of its own batch were set after the
      // wipe, so they are applied on top.
      if (batch.deleteAll) {
        _carry.clear();
        _carryDeleteAll = true;
        _mirror.clear();
      }
      // The last value per key wins: 1 in one batch and 2 in the next leave a single row of 2 to
      // write. The mirror is updated first because `value` is moved into `_carry`.
      for (auto& [key, value] : batch.entries) {
        if (value) {
          _mirror.insert_or_assign(key, *value);
        } else {
          _mirror.erase(key);
        }
        _carry.insert_or_assign(key, std::move(value));
      }
      if (batch.merged) _awaitingMerge = false;
      _carryGeneration = batch.generation;
    }
    if (_openFailed && _db == nullptr && std::chrono::steady_clock::now() >= nextOpen) {
      TryLateOpen();
      // Counted from the end of the attempt, so a slow open is not followed at once by another.
      nextOpen = std::chrono::steady_clock::now() + _retryOpen;
    }
    if (_db != nullptr && !_awaitingMerge) {
      // A failed commit waits for something new, or the end, before it is tried again.
      if (stopping) _carryFailed.reset();
      // Nothing to write still moves the saved generation on, as after a merge that kept this
      // run's values.
      if (!_carryDeleteAll && _carry.empty()) {
        _writerSaved = _carryGeneration;
      } else if (CommitQueue(_carryDeleteAll, _carry, _mirror, _carryFailed, _carryGeneration)) {
        _writerSaved = _carryGeneration;
      }
      _news = true;
    }

    lock.lock();
    _writerBusy = false;
    _idle.notify_all();
    // `stopping` is the value read before the work. A stop that arrives during the work leads to
    // one more pass, which makes the last commit attempt.
    if (stopping && _batches.empty()) return;
  }
}

// Runs on the writer thread while the first open has not succeeded. It ends in one of three ways:
// still no file, an open file with a wipe to commit at once, or an open file whose rows wait for
// the frame thread's merge.
void PreferenceStore::TryLateOpen() {
  std::string error;
  ValueMap rows;
  OpenResult result = TryOpen(error, rows);
  if (result == OpenResult::Corrupt) {
    Note(true, "preference store: " + _file.string() + " is damaged (" + error + ")");
    CloseDb();
    result = MoveCorruptAside() ? TryOpen(error, rows) : OpenResult::Failed;
  }
  if (result != OpenResult::Ok) {
    CloseDb();
    return;  // still held: tried again in a while
  }
  _openFailed = false;
  UpdateFlags();
  // UpdateFlags does not clear the flag; a file that opened read-only leaves it raised.
  if (_persistent) _failing = false;
  Note(false,
       "preference store: " + _file.string() + " opened at last; this run's changes go to it");
  // A store wiped this run keeps nothing of the file; otherwise the frame thread merges
  // the file's rows before anything of this run is written over them.
  if (_carryDeleteAll) return;
  // The mirror has to match the whole store, as a damaged file is rebuilt from it. File rows a=1
  // and b=2 with a carried delete of a and b=3 give just b=3.
  ValueMap mirror = rows;
  for (const auto& [key, value] : _carry) {
    if (value) {
      mirror.insert_or_assign(key, *value);
    } else {
      mirror.erase(key);
    }
  }
  _mirror = std::move(mirror);
  _awaitingMerge = true;
  std::lock_guard<std::mutex> lock(_mutex);
  _lateRows = std::move(rows);
  _news = true;
}

// Folds whatever is left on this thread into the carried changes, as WriterLoop does with a batch.
// TakeWriterNews comes first because merging late rows can queue more changes.
void PreferenceStore::FinishAfterWriter() {
  // The writer is gone: its side of the store is this thread's now.
  TakeWriterNews();
  _writer = std::thread();
  if (_pendingDeleteAll) {
    _carry.clear();
    _carryDeleteAll = true;
    _mirror.clear();
  }
  for (auto& [key, value] : _pending) {
    if (value) {
      _mirror.insert_or_assign(key, *value);
    } else {
      _mirror.erase(key);
    }
    _carry.insert_or_assign(key, std::move(value));
  }
  _pending.clear();
  _pendingDeleteAll = false;
  if (_db != nullptr && (_carryDeleteAll || !_carry.empty())) {
    // Lets this last attempt through even when the same generation has already failed.
    _carryFailed.reset();
    CommitQueue(_carryDeleteAll, _carry, _mirror, _carryFailed, _generation);
  }
}

// A key that holds a string gives the default too; "7" is not converted to 7.
int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  auto it = _values.find(key);
  if (it == _values.end()) return defaultValue;
  if (const int* value = std::get_if<int>(&it->second)) return *value;
  return defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = _values.find(key);
  if (it == _values.end()) return std::string(defaultValue);
  if (const auto* value = std::get_if<std::string>(&it->second)) return *value;
  return std::string(defaultValue);
}

bool PreferenceStore::HasKey(std::string_view key) const {
  return _values.find(key) != _values.end();
}

void PreferenceStore::SetInt(std::string_view key, int value) {
  Set(key, Value(value));
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  // Stored strings come from outside (a downloaded feed); whatever reads them back, a
  // JSON recording or a label, can count on UTF-8.
  Set(key, Value(ValidUtf8(value)));
}

// Setting an equal value queues nothing and leaves the generation alone, so Flush has no work. The
// type counts in the comparison: the int 1 and the string "1" differ. `_touched` records that this
// run wrote the key, which a late merge respects.
void PreferenceStore::Set(std::string_view key, Value value) {
  auto it = _values.find(key);
  if (it != _values.end() && it->second == value) return;
  if (it == _values.end()) {
    it = _values.emplace(std::string(key), value).first;
  } else {
    it->second = value;
  }
  _pending.insert_or_assign(std::string(key), std::optional<Value>(std::move(value)));
  _touched.emplace(key);
  ++_generation;
}

void PreferenceStore::DeleteKey(std::string_view key) {
  auto it = _values.find(key);
  if (it == _values.end()) return;
  _values.erase(it);
  // An empty optional stands for removing the row, and replaces a write of the same key still
  // queued.
  _pending.insert_or_assign(std::string(key), std::optional<Value>());
  _touched.emplace(key);
  ++_generation;
}

// The queued changes can be dropped because the wipe covers them; values set afterwards queue up
// again and are written after it.
void PreferenceStore::DeleteAll() {
  _values.clear();
  _pending.clear();
  _pendingDeleteAll = true;
  ++_generation;
}

nlohmann::ordered_json PreferenceStore::Dump() const {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const auto& [key, value] : _values) {
    if (const int* number = std::get_if<int>(&value)) {
      out[key] = *number;
    } else {
      out[key] = std::get<std::string>(value);
    }
  }
  return out;
}

// Replaces the whole store. Anything but an object is refused before DeleteAll, so the present
// values survive; an entry of the wrong kind is skipped while the others are still taken, and the
// result is then false.
bool PreferenceStore::Load(const nlohmann::ordered_json& values) {
  if (!values.is_object()) {
    Log::Error("preference store: refused to load " + std::string(values.type_name()) +
               ", expected an object of keys");
    return false;
  }
  DeleteAll();
  bool allTaken = true;
  for (const auto& [key, value] : values.items()) {
    if (value.is_string()) {
      SetString(key, value.get<std::string>());
      continue;
    }
    if (value.is_number_integer()) {
      // Unsigned and signed 64-bit readings both have to fit an int.
      bool fits = value.is_number_unsigned()
                      ? value.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX)
                      : value.get<int64_t>() >= INT32_MIN && value.get<int64_t>() <= INT32_MAX;
      // 2147483647 is taken and 2147483648 is skipped. A number such as 1.0 counts as a float and
      // does not get this far.
      if (fits) {
        SetInt(key, static_cast<int>(value.get<int64_t>()));
        continue;
      }
    }
    Log::Error("preference store: skipped \"" + key + "\" = " + value.dump() +
               ", not an int or a string");
    allTaken = false;
  }
  return allTaken;
}

// Without a writer, true means that everything is saved or, for a store without a file, that there
// is nothing to save. With one, the changes are only handed over, and the result says whether
// saving is failing as far as is known now.
bool PreferenceStore::Flush() {
  if (_writer.joinable()) {
    // Comes before the comparison, so changes made by a merge go out in this same batch.
    if (_news.load()) TakeWriterNews();
    if (_generation != _handedGeneration || _mergeToSend) {
      Batch batch{_pendingDeleteAll, std::move(_pending), _generation, _mergeToSend};
      // A moved-from map has no guaranteed content, so it is emptied explicitly.
      _pending.clear();
      _pendingDeleteAll = false;
      _mergeToSend = false;
      _handedGeneration = _generation;
      {
        std::lock_guard<std::mutex> lock(_mutex);
        _batches.push_back(std::move(batch));
      }
      _wake.notify_one();
    }
    return !_failing.load();
  }
  if (_generation == _savedGeneration) return true;
  if (_file.empty()) {
    // Memory only: there is nowhere to write, so the queue is simply done.
    _pending.clear();
    _pendingDeleteAll = false;
    _savedGeneration = _generation;
    return true;
  }
  if (_db == nullptr) return false;  // the failed open was logged
  if (!CommitQueue(_pendingDeleteAll, _pending, _values, _failedGeneration, _generation)) {
    return false;
  }
  _savedGeneration = _generation;
  return true;
}

// Empties `pending` and `deleteAll` on success and keeps them on a failed save, so the next
// attempt includes them. `all` is the complete store, needed when a damaged file has to be
// replaced.
bool PreferenceStore::CommitQueue(bool& deleteAll, PendingMap& pending, const ValueMap& all,
                                  std::optional<uint64_t>& failedAt, uint64_t generation) {
  // A commit that failed at generation 7 is not repeated until a change makes it 8. An empty
  // `failedAt` equals no generation.
  if (failedAt == generation) return false;
  std::string error;
  int rc = Commit(deleteAll, pending, error);
  if (IsCorruption(rc)) {
    Note(true, "preference store: " + _file.string() + " is damaged (" + error + ")");
    CloseDb();
    ValueMap fresh;
    // The rows of the new file are not used; memory is what gets written. The result of the second
    // Commit then goes through the same checks below as any other.
    if (MoveCorruptAside() && TryOpen(error, fresh) == OpenResult::Ok) {
      // The fresh file gets the whole store, not only the latest changes.
      deleteAll = true;
      pending.clear();
      for (const auto& [key, value] : all) pending.emplace(key, value);
      rc = Commit(deleteAll, pending, error);
    } else {
      CloseDb();
      UpdateFlags();
      Note(true, "preference store: no usable file, going on in memory: " + error);
      return false;
    }
  }
  if (Primary(rc) == SQLITE_OK) {
    DataWrites::Note();
    pending.clear();
    deleteAll = false;
    if (failedAt) {
      Note(false, "preference store: saving to " + _file.string() + " works again");
      failedAt.reset();
    }
    _failing = false;
    return true;
  }
  // Only the first failure in a row is logged; later ones just move `failedAt` on.
  if (!failedAt) {
    Note(true, "preference store: cannot save to " + _file.string() + ": " + error +
                   "; the changes stay in memory for this run");
  }
  failedAt = generation;
  _failing = true;
  return false;
}

// One transaction, so either the whole queue reaches the file or none of it does.
int PreferenceStore::Commit(bool deleteAll, const PendingMap& pending, std::string& error) {
  if (_readOnly) {
    error = "it was opened read-only";
    return SQLITE_READONLY;
  }
  // The message is read before ROLLBACK, which would replace it. Autocommit is on when BEGIN
  // failed or SQLite has already rolled back by itself, and then there is nothing to roll back.
  auto fail = [&](int rc) {
    error = Describe(_db, rc);
    if (!sqlite3_get_autocommit(_db)) Exec(_db, "ROLLBACK");
    return rc;
  };
  // IMMEDIATE takes the write lock now, so another connection's lock shows up here, after the busy
  // timeout, and not halfway through the rows.
  int rc = Exec(_db, "BEGIN IMMEDIATE");
  if (rc != SQLITE_OK) return fail(rc);
  // The wipe goes first, or it would remove the rows written below.
  if (deleteAll) {
    rc = Exec(_db, "DELETE FROM prefs");
    if (rc != SQLITE_OK) return fail(rc);
  }
  Statement upsert(_db, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)");
  Statement remove(_db, "DELETE FROM prefs WHERE key = ?1");
  if (upsert.PrepareResult() != SQLITE_OK) return fail(upsert.PrepareResult());
  if (remove.PrepareResult() != SQLITE_OK) return fail(remove.PrepareResult());
  for (const auto& [key, value] : pending) {
    sqlite3_stmt* stmt = value ? upsert.get() : remove.get();
    // A statement that has been stepped must be reset before new values can be bound to it.
    sqlite3_reset(stmt);
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (value) {
      if (const int* number = std::get_if<int>(&*value)) {
        sqlite3_bind_int(stmt, 2, *number);
      } else {
        const auto& text = std::get<std::string>(*value);
        sqlite3_bind_text(stmt, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
      }
    }
    rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) return fail(rc);
  }
  // A COMMIT that fails as busy leaves the transaction open; `fail` rolls it back.
  rc = Exec(_db, "COMMIT");
  if (rc != SQLITE_OK) return fail(rc);
  return SQLITE_OK;
}

void PreferenceStore::OpenFile() {
  std::string error;
  ValueMap loaded;
  OpenResult result = TryOpen(error, loaded);
  if (result == OpenResult::Corrupt) {
    Log::Error("preference store: " + _file.string() + " is damaged (" + error + ")");
    CloseDb();
    if (MoveCorruptAside()) {
      result = TryOpen(error, loaded);
    } else {
      result = OpenResult::Failed;
      error = "the damaged file could not be moved aside";
    }
  }
  if (result != OpenResult::Ok) {
    CloseDb();
    // Makes the writer thread, once started, keep trying to open the file.
    _openFailed = true;
    UpdateFlags();
    Log::Error("preference store: cannot open " + _file.string() + ": " + error +
               "; going on in memory, the file is left as it is");
    return;
  }
  UpdateFlags();
  _values = std::move(loaded);
  if (_readOnly) {
    Log::Info("preference store: " + _file.string() +
              " opened read-only; changes this run are not saved");
  }
}

// Opens, checks and reads the file. `loaded` counts only when the result is Ok, since an error
// during the reading leaves part of the rows in it. On any other result the handle may still be
// open, and the callers close it.
PreferenceStore::OpenResult PreferenceStore::TryOpen(std::string& error, ValueMap& loaded) {
  CloseDb();
  loaded.clear();
  _readOnly = false;
  auto classify = [&](int rc) {
    error = Describe(_db, rc);
    return IsCorruption(rc) ? OpenResult::Corrupt : OpenResult::Failed;
  };
  // SQLite usually hands out a handle even when opening fails, which `classify` needs for the
  // message. A write-protected file may open read-only in spite of the flags, so that is asked
  // below.
  int rc = sqlite3_open_v2(_file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           FaultVfsName());
  if (rc != SQLITE_OK) return classify(rc);
  sqlite3_extended_result_codes(_db, 1);
  sqlite3_busy_timeout(_db, kBusyTimeoutMs);

  {
    // Reading every page once is cheap for a store this small and finds damage now,
    // not in the middle of some later write.
    Statement check(_db, "PRAGMA quick_check");
    if (check.PrepareResult() != SQLITE_OK) return classify(check.PrepareResult());
    rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return classify(rc);
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    // A sound file gives the single row "ok"; otherwise the text lists problems, put on one line
    // for the log.
    if (verdict == nullptr || std::string_view(verdict) != "ok") {
      std::string text = verdict ? verdict : "no answer";
      std::replace(text.begin(), text.end(), '\n', ' ');
      error = "integrity check: " + text;
      return OpenResult::Corrupt;
    }
  }
  _readOnly = sqlite3_db_readonly(_db, "main") == 1;

  bool hasTable = false;
  {
    Statement find(_db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'");
    if (find.PrepareResult() != SQLITE_OK) return classify(find.PrepareResult());
    rc = sqlite3_step(find.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return classify(rc);
    hasTable = rc == SQLITE_ROW;
  }
  // These steps write to the file or prepare for writing, so a read-only file skips them; without
  // the table it simply loads as empty.
  if (!_readOnly) {
    rc = Exec(_db, "PRAGMA journal_mode = DELETE");
    if (rc != SQLITE_OK) return classify(rc);
    rc = Exec(_db, "PRAGMA synchronous = FULL");
    if (rc != SQLITE_OK) return classify(rc);
    if (!hasTable) {
      rc = Exec(_db, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)");
      if (rc != SQLITE_OK) return classify(rc);
      hasTable = true;
    }
  }
  if (hasTable) {
    Statement select(_db, "SELECT key, value FROM prefs");
    if (select.PrepareResult() != SQLITE_OK) return classify(select.PrepareResult());
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
      const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
      if (keyText == nullptr) continue;
      // The byte count is asked for after the text, so it is the length of the UTF-8 form.
      std::string key(keyText, static_cast<size_t>(sqlite3_column_bytes(select.get(), 0)));
      switch (sqlite3_column_type(select.get(), 1)) {
        case SQLITE_INTEGER: {
          sqlite3_int64 number = sqlite3_column_int64(select.get(), 1);
          if (number < INT32_MIN || number > INT32_MAX) {
            Note(true, "preference store: \"" + key + "\" = " + std::to_string(number) +
                           " does not fit an int; kept at the nearest end");
            // 3000000000 becomes 2147483647, and -3000000000 becomes -2147483648.
            number = number < 0 ? INT32_MIN : INT32_MAX;
          }
          loaded.emplace(std::move(key), Value(static_cast<int>(number)));
          break;
        }
        case SQLITE_TEXT: {
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 1));
          loaded.emplace(
              std::move(key),
              Value(std::string(text, static_cast<size_t>(sqlite3_column_bytes(select.get(), 1)))));
          break;
        }
        default:
          Note(true, "preference store: skipped \"" + key + "\", neither an int nor a string");
          break;
      }
    }
    // The loop also ends on an error, which must not pass for the end of the rows.
    if (rc != SQLITE_DONE) return classify(rc);
  }
  return OpenResult::Ok;
}

// The callers close the database first. False means that no fresh file may be opened in its place.
bool PreferenceStore::MoveCorruptAside() {
  std::string error;
  auto aside = MoveAside(_file, ".corrupt", &error);
  if (!aside) {
    Note(true, "preference store: " + error);
    return false;
  }
  // A journal beside a damaged file belongs to it; left here it would be replayed into
  // the fresh store.
  std::filesystem::path journal = _file;
  journal += "-journal";
  if (FileExists(journal)) {
    // The journal keeps its pairing by name: "a.db.corrupt" gets "a.db.corrupt-journal".
    std::filesystem::path asideJournal = *aside;
    asideJournal += "-journal";
    std::error_code ec;
    std::filesystem::rename(journal, asideJournal, ec);
    if (ec) {
      Note(true, "preference store: cannot move " + journal.string() + " aside: " + ec.message());
      return false;
    }
  }
  Note(true, "preference store: moved the damaged file to " + aside->string() +
                 " and started a fresh one");
  return true;
}

// Can be called repeatedly, and also after an open that failed.
void PreferenceStore::CloseDb() {
  if (_db != nullptr) sqlite3_close_v2(_db);
  _db = nullptr;
}

}  // namespace tb
