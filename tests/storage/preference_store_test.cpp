/*
 * Runs the preference store against real SQLite files in a temporary folder and checks what
 * survives locks, full disks, damage and read-only folders. A store answers reads from memory and
 * queues its changes, and Flush commits them or, once a writer thread is on, hands them over for
 * Sync or destruction to wait on. The tests therefore look at two things separately: what the
 * store itself returns, and what a second store opened on the same path finds in the file.
 * Failures are provoked by a rival SQLite connection or a simulated storage fault, and are
 * recognised by the store's state and by the shared log.
 */
#include "engine/storage/preference_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/log/log.h"
#include "engine/storage/storage_fault.h"
#include "tests/support/temp_folder.h"

namespace tb {
namespace {

using testing::ReadText;
using testing::TempFolder;
using testing::WriteText;

class PreferenceStoreTest : public ::testing::Test {
 protected:
  // The log is shared by the whole process, so it is emptied here: Log::Contains must not match an
  // entry left by an earlier test. Echo is off because many of these tests cause errors on
  // purpose.
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
  }
  void TearDown() override { Log::SetEcho(true); }

  std::filesystem::path File() const { return _dir / "prefs.sqlite"; }

  // What a separate reader finds in the file right now.
  nlohmann::ordered_json OnDisk() const { return PreferenceStore(File()).Dump(); }

  TempFolder _dir;
};

// A second connection that holds the file's exclusive lock while it lives.
class ExclusiveLock {
 public:
  // BEGIN EXCLUSIVE takes the lock at once, where a plain BEGIN would wait for the first statement
  // that needs one. The check is an EXPECT because gtest's ASSERT macros return from the function,
  // which a constructor does not allow.
  explicit ExclusiveLock(const std::filesystem::path& file) {
    sqlite3_open(file.c_str(), &_db);
    EXPECT_EQ(sqlite3_exec(_db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  ~ExclusiveLock() {
    sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(_db);
  }

 private:
  sqlite3* _db = nullptr;
};

TEST_F(PreferenceStoreTest, KeysTypesDefaultsAndDeletes) {
  PreferenceStore store;
  EXPECT_EQ(store.GetInt("n"), 0);
  EXPECT_EQ(store.GetInt("n", 2), 2);
  EXPECT_EQ(store.GetString("s", "none"), "none");
  EXPECT_FALSE(store.HasKey("n"));

  store.SetInt("n", -7);
  store.SetString("s", "text");
  EXPECT_EQ(store.GetInt("n", 2), -7);
  EXPECT_EQ(store.GetString("s"), "text");
  // A key holding the other type reads as the default.
  EXPECT_EQ(store.GetString("n", "d"), "d");
  // No conversion is tried between the types: "text" asked for as an int gives 5, the caller's
  // default, just as -7 asked for as a string gave "d".
  EXPECT_EQ(store.GetInt("s", 5), 5);
  EXPECT_TRUE(store.HasKey("n"));
  EXPECT_FALSE(store.HasKey("N"));  // case-sensitive

  // A set replaces the type along with the value, so the key no longer answers as the int -7.
  store.SetString("n", "now a string");
  EXPECT_EQ(store.GetInt("n", 9), 9);
  store.DeleteKey("n");
  EXPECT_FALSE(store.HasKey("n"));
  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("s"));
  EXPECT_TRUE(store.Flush());
}

// A downloaded list may hold any bytes; what the store keeps reads back as UTF-8, so a
// recording or a label can use it as text.
TEST_F(PreferenceStoreTest, StringsAreKeptAsValidUtf8) {
  PreferenceStore store;
  // A stray byte becomes one replacement character, so two bad bytes give two, while a sequence
  // cut short gives one for both its bytes. The last case passes its length because a plain C
  // string would stop at the inner NUL; 11 counts the ten characters and the literal's own
  // terminator.
  const std::pair<std::string, std::string> cases[] = {
      {"plain \xc3\xa9t\xc3\xa9", "plain \xc3\xa9t\xc3\xa9"},
      {"caf\xe9", "caf\xef\xbf\xbd"},
      {"\xff\xfe", "\xef\xbf\xbd\xef\xbf\xbd"},
      {"cut \xe2\x82", "cut \xef\xbf\xbd"},
      {std::string("nul\0inside", 11), std::string("nul\0inside", 11)},
  };
  for (const auto& [stored, read] : cases) {
    store.SetString("moregame", stored);
    EXPECT_EQ(store.GetString("moregame"), read);
    // The JSON library throws when asked to serialise a string that is not valid UTF-8, so this
    // proves the stored text fit for a recording.
    EXPECT_NO_THROW((void)store.Dump().dump());
  }
}

TEST_F(PreferenceStoreTest, WritesReachTheFileOnlyAtFlush) {
  PreferenceStore store(File());
  ASSERT_TRUE(store.IsPersistent());
  store.SetInt("State", 4);
  store.SetString("moregame", "list");
  EXPECT_TRUE(store.HasPendingWrites());
  EXPECT_EQ(OnDisk(), nlohmann::ordered_json::object());
  ASSERT_TRUE(store.Flush());
  EXPECT_FALSE(store.HasPendingWrites());
  // Objects of this JSON type compare in order, so expected keys must be listed as Dump gives
  // them: by byte value, capitals before small letters.
  EXPECT_EQ(OnDisk(), (nlohmann::ordered_json{{"State", 4}, {"moregame", "list"}}));

  // Writing a value the store already holds queues nothing.
  store.SetInt("State", 4);
  EXPECT_FALSE(store.HasPendingWrites());

  // A wipe followed by writes in the same frame lands as exactly that.
  store.DeleteAll();
  // The file still holds State and moregame from the first flush, so the wipe has to reach the
  // disk, and before the new key does. OnSound is set and deleted within the batch and must leave
  // no row.
  store.SetInt("UnlockLevel1", 1);
  store.SetInt("OnSound", 1);
  store.DeleteKey("OnSound");
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(OnDisk(), (nlohmann::ordered_json{{"UnlockLevel1", 1}}));
}

TEST_F(PreferenceStoreTest, KeysAreBoundNeverSpliced) {
  // Pasted into a statement, the quote would close the string and the rest would run as SQL. The
  // second key, read back after reopening, shows the table is still there.
  const std::string hostile = "x'); DROP TABLE prefs; --";
  {
    PreferenceStore store(File());
    store.SetString(hostile, "it's \"quoted\"");
    store.SetInt("after", 1);
  }  // destruction flushes
  PreferenceStore reopened(File());
  EXPECT_EQ(reopened.GetString(hostile), "it's \"quoted\"");
  EXPECT_EQ(reopened.GetInt("after"), 1);
}

TEST_F(PreferenceStoreTest, DamagedFilesAreMovedAsideAndAFreshStoreStarts) {
  struct Case {
    const char* name;
    void (*damage)(const std::filesystem::path& file);
  };
  const Case cases[] = {
      {"not a database",
       [](const std::filesystem::path& file) { WriteText(file, std::string(9000, 'x')); }},
      {"clobbered page",
       [](const std::filesystem::path& file) {
         {
           PreferenceStore store(file);
           // Enough rows to spread the file over more than three 4096-byte blocks. The inner scope
           // closes the store before its bytes are read and changed.
           for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), "value");
         }
         std::string bytes = ReadText(file);
         // A failure here returns from the lambda only; the test itself goes on.
         ASSERT_GT(bytes.size(), 3u * 4096);
         // Bytes 4096 to 12287 are overwritten and the first 4096, with the SQLite header, stay
         // whole. The file still looks like a database at its start, so the damage shows only
         // further in.
         for (size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(0xA5 ^ i);
         WriteText(file, bytes);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the previous case's database and its .corrupt copy, which would otherwise be taken
    // for this case's result.
    std::filesystem::remove_all(_dir.Path());
    std::filesystem::create_directories(_dir.Path());
    Log::Clear();
    c.damage(File());
    // Read before the store opens, since opening moves the file away; the copy set aside must
    // match it byte for byte.
    const std::string damaged = ReadText(File());
    {
      PreferenceStore store(File());
      EXPECT_TRUE(store.IsPersistent());
      EXPECT_TRUE(Log::Contains(LogLevel::Error, "damaged"));
      EXPECT_EQ(store.Dump(), nlohmann::ordered_json::object());
      store.SetInt("State", 3);
    }
    EXPECT_EQ(ReadText(_dir / "prefs.sqlite.corrupt"), damaged);
    EXPECT_EQ(OnDisk(), (nlohmann::ordered_json{{"State", 3}}));
  }
}

TEST_F(PreferenceStoreTest, ALockedFileIsLeftAloneAndTheRunGoesOnInMemory) {
  {
    PreferenceStore seed(File());
    seed.SetInt("State", 5);
  }
  const std::string before = ReadText(File());
  {
    // Declared before the store, so it is released after it: the store's destructor also runs
    // against the lock and cannot slip State 9 into the file.
    ExclusiveLock lock(File());
    PreferenceStore store(File());
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "cannot open"));
    store.SetInt("State", 9);
    EXPECT_EQ(store.GetInt("State"), 9);
    EXPECT_FALSE(store.Flush());
  }
  EXPECT_EQ(ReadText(File()), before);
  EXPECT_FALSE(std::filesystem::exists(_dir / "prefs.sqlite.corrupt"));
  EXPECT_EQ(OnDisk(), (nlohmann::ordered_json{{"State", 5}}));
}

TEST_F(PreferenceStoreTest, FailedCommitsKeepTheOldFileAndRetryOnNewWrites) {
  // A lock taken by someone else, or a full disk, during the frame's commit.
  for (bool diskFull : {false, true}) {
    SCOPED_TRACE(diskFull ? "disk full" : "locked");
    // Each pass starts without a file, or the second would find the first one's keys.
    std::filesystem::remove(File());
    Log::Clear();
    PreferenceStore store(File());
    store.SetInt("HighScore", 100);
    ASSERT_TRUE(store.Flush());
    {
      // Optionals let one block hold either obstacle and drop it at the closing brace, while the
      // store lives on.
      std::optional<ExclusiveLock> lock;
      std::optional<ScopedStorageFault> fault;
      if (diskFull) {
        fault.emplace(StorageFault::DiskFull);
      } else {
        lock.emplace(File());
      }
      store.SetInt("HighScore", 250);
      store.SetString("moregame", std::string(20000, 'm'));  // needs new pages
      EXPECT_FALSE(store.Flush());
      EXPECT_EQ(store.GetInt("HighScore"), 250);
      EXPECT_TRUE(Log::Contains(LogLevel::Error, "cannot save"));
      // Not retried, nor logged again, until something changes.
      Log::Clear();
      EXPECT_FALSE(store.Flush());
      // A new change makes the next Flush try again. It fails too, but the log stays quiet: a run
      // of failures is reported once.
      store.SetInt("HiScore", 1);
      EXPECT_FALSE(store.Flush());
      EXPECT_FALSE(Log::Contains(LogLevel::Error, "cannot save"));
    }
    // The obstacle is gone, yet the file still has 100: the failed commit left no part of itself
    // behind, and nothing is retried without a new write.
    EXPECT_EQ(OnDisk(), (nlohmann::ordered_json{{"HighScore", 100}}));
    // This write only sets off the retry; the commit then carries everything kept from the failed
    // ones, 250 and the long string included.
    store.SetInt("State", 2);
    ASSERT_TRUE(store.Flush());
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "works again"));
    auto disk = OnDisk();
    EXPECT_EQ(disk["HighScore"], 250);
    EXPECT_EQ(disk["HiScore"], 1);
    EXPECT_EQ(disk["State"], 2);
    EXPECT_EQ(disk["moregame"].get<std::string>().size(), 20000u);
  }
}

// With a writer thread, a frame's Flush only hands the changes over: a commit stuck on
// someone's lock never holds the frame, the batches land in the order they were made,
// and destruction waits for the last.
TEST_F(PreferenceStoreTest, AWriterThreadCommitsInOrderAndTheEndWaitsForIt) {
  {
    PreferenceStore store(File());
    store.WriteInBackground();
    store.SetInt("State", 4);
    store.SetString("moregame", "list");
    EXPECT_TRUE(store.Flush());
    store.DeleteAll();
    store.SetInt("UnlockLevel1", 1);
    EXPECT_TRUE(store.Flush());
    store.SetInt("OnSound", 1);
    store.DeleteKey("UnlockLevel1");
    EXPECT_TRUE(store.Flush());
    // Flush returning true means only that the batch was handed over, so the file can be judged
    // only after Sync.
    store.Sync();
    EXPECT_FALSE(store.HasPendingWrites());
    EXPECT_EQ(OnDisk(), (nlohmann::ordered_json{{"OnSound", 1}}));
    {
      ExclusiveLock lock(File());
      store.SetInt("HighScore", 300);
      EXPECT_TRUE(store.Flush()) << "handed over: the lock is the writer's to wait for";
      store.Sync();
      EXPECT_TRUE(store.SavesFailing());
      EXPECT_TRUE(Log::Contains(LogLevel::Error, "cannot save"));
    }
    // No Flush is called here: Sync alone gets the batch that failed under the lock saved, and
    // HighScore 300 is in the final file.
    store.SetInt("HiScore", 7);
    store.Sync();
    EXPECT_FALSE(store.SavesFailing());
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "works again"));
    store.SetInt("State", 9);  // not flushed: the end does it
  }
  EXPECT_EQ(OnDisk(), (nlohmann::ordered_json{
                          {"HiScore", 7}, {"HighScore", 300}, {"OnSound", 1}, {"State", 9}}));
}

// A file locked by another program at start: the run plays on in memory, says saves are
// failing, and opens the file once the lock goes; the file's progress then joins memory,
// keys this run also wrote are settled by the merge rule, and this run's changes land.
TEST_F(PreferenceStoreTest, AFileLockedAtStartIsOpenedLaterAndNothingIsLost) {
  {
    PreferenceStore seed(File());
    seed.SetInt("UnlockLevel1", 1);
    seed.SetInt("UnlockLevel5", 1);
    seed.SetInt("HighScore", 16400);
    seed.SetInt("OnSound", 1);
  }
  // Called for a key that both the file and this run hold. HighScore keeps the larger, 16400 over
  // 500; for other keys this run wins, so OnSound ends as 0 over the file's 1. The key is tested
  // first so that std::get<int> is applied to HighScore alone, as it throws on a string.
  auto keepHigher = [](std::string_view key, const PreferenceStore::Value& onDisk,
                       const PreferenceStore::Value& thisRun) {
    if (key == "HighScore" && std::get<int>(onDisk) > std::get<int>(thisRun)) return onDisk;
    return thisRun;
  };
  {
    // An optional, so the lock can be let go while the store is still running.
    std::optional<ExclusiveLock> lock(File());
    PreferenceStore store(File());
    store.WriteInBackground(keepHigher, std::chrono::milliseconds(20));
    EXPECT_TRUE(store.SavesFailing());
    // The file could not be read, so its unlocked level is unknown to memory for now.
    EXPECT_EQ(store.GetInt("UnlockLevel5"), 0);
    store.SetInt("UnlockLevel2", 1);  // won level 1 again
    store.SetInt("HighScore", 500);
    store.SetInt("OnSound", 0);  // a setting changed this run stays changed
    store.Flush();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    store.Sync();
    EXPECT_TRUE(store.SavesFailing()) << "still locked";
    lock.reset();
    // The opening happens on another thread at a time the test cannot know, so it polls, giving up
    // after 200 rounds of 10 ms, about two seconds of sleep.
    for (int i = 0; i < 200 && store.SavesFailing(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      store.Sync();
    }
    EXPECT_FALSE(store.SavesFailing());
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "opened at last"));
    EXPECT_EQ(store.GetInt("UnlockLevel5"), 1);
    EXPECT_EQ(store.GetInt("HighScore"), 16400);
    EXPECT_EQ(store.GetInt("OnSound"), 0);
    EXPECT_EQ(OnDisk(), (nlohmann::ordered_json{{"HighScore", 16400},
                                                {"OnSound", 0},
                                                {"UnlockLevel1", 1},
                                                {"UnlockLevel2", 1},
                                                {"UnlockLevel5", 1}}));
  }
  // Held for the whole run: what the run did is lost, what the file held is not.
  const std::string before = ReadText(File());
  {
    // The lock outlives the store here, so destruction has to finish without ever getting the
    // file.
    ExclusiveLock lock(File());
    PreferenceStore store(File());
    store.WriteInBackground(keepHigher, std::chrono::milliseconds(20));
    store.SetInt("UnlockLevel9", 1);
  }
  EXPECT_EQ(ReadText(File()), before);
}

TEST_F(PreferenceStoreTest, AReadOnlyFolderOpensReadOnly) {
  {
    PreferenceStore seed(File());
    seed.SetInt("UnlockLevel1", 1);
    seed.SetString("moregame", "cached");
  }
  const std::string before = ReadText(File());
  // The real thing needs a user the permission bits apply to; root gets the
  // simulated folder.
  std::optional<ScopedStorageFault> fault;
  // Root passes permission checks, so the bits set below would not stop it.
  if (geteuid() == 0) {
    fault.emplace(StorageFault::ReadOnly);
  } else {
    std::filesystem::permissions(File(), std::filesystem::perms::owner_read);
    // The execute bit stays because without it files in the folder could not be reached at all.
    // Write is withheld because SQLite creates its journal beside the database.
    std::filesystem::permissions(
        _dir.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  }
  {
    PreferenceStore store(File());
    EXPECT_TRUE(store.IsReadOnly());
    EXPECT_EQ(store.GetInt("UnlockLevel1"), 1);
    EXPECT_EQ(store.GetString("moregame"), "cached");
    store.SetInt("UnlockLevel2", 1);
    EXPECT_EQ(store.GetInt("UnlockLevel2"), 1);
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "cannot save"));

    // A store that does not exist yet cannot be made there: memory only.
    PreferenceStore absent(_dir / "other.sqlite");
    EXPECT_FALSE(absent.IsPersistent());
    absent.SetInt("a", 1);
    EXPECT_EQ(absent.GetInt("a"), 1);
  }
  // Entries cannot be removed from a folder without write permission, so it is given back before
  // the fixture ends.
  std::filesystem::permissions(_dir.Path(), std::filesystem::perms::owner_all);
  EXPECT_EQ(ReadText(File()), before);
  EXPECT_FALSE(std::filesystem::exists(_dir / "other.sqlite"));
  EXPECT_FALSE(std::filesystem::exists(_dir / "prefs.sqlite.corrupt"));
}

TEST_F(PreferenceStoreTest, DumpAndLoadTheWholeStore) {
  PreferenceStore store(File());
  store.SetInt("b", 2);
  store.SetString("a", "x");
  store.SetInt("UnlockLevel10", 1);
  EXPECT_EQ(store.Dump().dump(), R"({"UnlockLevel10":1,"a":"x","b":2})");

  auto values = nlohmann::ordered_json::parse(
      R"({"State":2,"moregame":"m","bad1":1.5,"bad2":true,"bad3":4294967296,"bad4":null,
          "min":-2147483648})");
  // False reports that something was refused, but the good values still load and the old contents
  // go: a, b and UnlockLevel10 are gone. A fraction, a boolean, a null and 4294967296, too big for
  // an int, are dropped, while -2147483648 just fits.
  EXPECT_FALSE(store.Load(values));
  EXPECT_EQ(store.Dump().dump(), R"({"State":2,"min":-2147483648,"moregame":"m"})");
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "bad1"));
  EXPECT_TRUE(store.Load(nlohmann::ordered_json{{"only", 1}}));
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(OnDisk(), (nlohmann::ordered_json{{"only", 1}}));
  // An array has no keys to load, so it is refused before anything is cleared, and the earlier
  // value stays.
  EXPECT_FALSE(store.Load(nlohmann::ordered_json::array()));
  EXPECT_TRUE(store.HasKey("only"));
}

// Opening and closing a store creates the prefs table, so the raw connection can then insert rows
// that the store's own setters could not write.
TEST_F(PreferenceStoreTest, EditedValuesOfOtherKindsAreKeptInBounds) {
  { PreferenceStore seed(File()); }
  sqlite3* db = nullptr;
  sqlite3_open(File().c_str(), &db);
  ASSERT_EQ(sqlite3_exec(db,
                         "INSERT INTO prefs VALUES('big', 99999999999), ('neg', -99999999999),"
                         "('real', 1.5), ('blob', x'00'), ('ok', 3)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  PreferenceStore store(File());
  // Integers beyond 32 bits are clamped to the nearest limit, not wrapped: 99999999999 reads as
  // 2147483647. Reals and blobs have no matching type, so those keys count as absent and are
  // logged.
  EXPECT_EQ(store.GetInt("big"), INT32_MAX);
  EXPECT_EQ(store.GetInt("neg"), INT32_MIN);
  EXPECT_FALSE(store.HasKey("real"));
  EXPECT_FALSE(store.HasKey("blob"));
  EXPECT_EQ(store.GetInt("ok"), 3);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "real"));
}

}  // namespace
}  // namespace tb
