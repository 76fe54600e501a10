// Data files saved on the writer thread: read back at once, landing in order, failures
// told on the frame thread, and nothing left unsaved at the end.
#include "engine/storage/file_writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/log/log.h"
#include "engine/storage/app_storage.h"
#include "engine/storage/files.h"
#include "engine/storage/storage_fault.h"
#include "tests/support/temp_folder.h"

namespace tb {
namespace {

using testing::ReadText;
using testing::TempFolder;

class FileWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
    _storage = std::make_unique<AppStorage>(dir.Path(), dir.Path(), nullptr);
    AppStorage::SetCurrent(_storage.get());
    ASSERT_TRUE(files().Start());
  }
  void TearDown() override {
    AppStorage::SetCurrent(nullptr);
    _storage.reset();
    Log::SetEcho(true);
  }
  FileWriter& files() { return _storage->Files(); }
  AppStorage& storage() { return *_storage; }
  // Ends the run's storage as the app's exit does, with whatever is still queued.
  void CloseStorage() {
    AppStorage::SetCurrent(nullptr);
    _storage.reset();
  }

  TempFolder dir;

 private:
  std::unique_ptr<AppStorage> _storage;
};

TEST_F(FileWriterTest, ReadsSeeTheLastSaveAtOnceAndTheDiskEndsWithIt) {
  // Saves come faster than the disk takes them, so most reads here meet a queued save.
  const auto a = dir / "a.json";
  const auto b = dir / "b.json";
  std::string last;
  for (int n = 1; n <= 60; ++n) {
    last = std::string(static_cast<size_t>(n) * 37, static_cast<char>('a' + n % 26));
    files().Write(a, last, "test");
    files().Write(b, std::to_string(n), "test");
    ASSERT_EQ(ReadWholeFile(a), last) << n;
    ASSERT_EQ(ReadWholeFile(b), std::to_string(n)) << n;
    if (n % 10 == 5) {
      // A delete queued behind writes hides the file at once; a write after it brings it back.
      files().Delete(b, "test");
      ASSERT_FALSE(FileExists(b));
      ASSERT_FALSE(ReadWholeFile(b));
    }
  }
  files().Sync();
  EXPECT_EQ(ReadText(a), last);
  EXPECT_EQ(ReadText(b), "60");
  EXPECT_FALSE(files().Pending(a));
  EXPECT_EQ(files().Result(0, files().LastTicket()), FileWriter::Outcome::Saved);
  EXPECT_TRUE(storage().ProgressKept());
  EXPECT_FALSE(std::filesystem::exists(TempPathFor(a)));
}

TEST_F(FileWriterTest, AFailedSaveIsToldLaterAndTheOldFileStays) {
  const auto file = dir / "DataMap.json";
  files().Write(file, "old", "data file");
  files().Sync();
  FileWriter::Ticket before = files().LastTicket();
  {
    ScopedStorageFault full(StorageFault::DiskFull);
    files().Write(file, "new", "data file");
    files().Sync();
  }
  const FileWriter::Ticket failed = files().LastTicket();
  EXPECT_EQ(files().Result(failed), FileWriter::Outcome::Failed);
  EXPECT_EQ(files().Result(before, failed), FileWriter::Outcome::Failed);
  EXPECT_EQ(files().Result(before), FileWriter::Outcome::Saved);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "data file: cannot save"));
  EXPECT_EQ(ReadWholeFile(file), "old");
  EXPECT_FALSE(storage().ProgressKept());

  // The next save that lands clears it.
  before = files().LastTicket();
  files().Write(file, "newer", "data file");
  files().Sync();
  EXPECT_EQ(files().Result(before, files().LastTicket()), FileWriter::Outcome::Saved);
  EXPECT_EQ(ReadText(file), "newer");
  EXPECT_TRUE(storage().ProgressKept());
}

TEST_F(FileWriterTest, TheEndOfTheRunSavesEverythingQueued) {
  for (int n = 0; n < 20; ++n)
    files().Write(dir / ("f" + std::to_string(n)), "x" + std::to_string(n), "test");
  files().Write(dir / "f0", "last", "test");
  CloseStorage();
  EXPECT_EQ(ReadText(dir / "f0"), "last");
  for (int n = 1; n < 20; ++n)
    EXPECT_EQ(ReadText(dir / ("f" + std::to_string(n))), "x" + std::to_string(n));
}

}  // namespace
}  // namespace tb
