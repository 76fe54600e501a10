/*
 * Checks the file layer against real temporary folders: whole-file reads and atomic writes, moving
 * a bad file aside, choosing the data and assets folders, and loading assets by name. Failed calls
 * give a false result and, where the test passes one, fill an error string, so several cases look
 * at both. ScopedStorageFault makes a write fail on demand and ScopedEnv swaps environment
 * variables; both undo themselves at the end of their block, so the extent of each block matters.
 */
#include "engine/storage/files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/storage/resources.h"
#include "engine/storage/storage_fault.h"
#include "engine/storage/storage_paths.h"
#include "tests/support/temp_folder.h"

namespace tb {
namespace {

using testing::ReadText;
using testing::TempFolder;
using testing::WriteText;

TEST(StorageFiles, AtomicWriteCreatesReplacesAndLeavesNoTemp) {
  TempFolder dir;
  auto file = dir / "data.json";
  ASSERT_TRUE(WriteFileAtomic(file, "first"));
  ASSERT_TRUE(WriteFileAtomic(file, "second, longer"));
  EXPECT_EQ(ReadWholeFile(file), "second, longer");
  ASSERT_TRUE(WriteFileAtomic(file, ""));
  // An empty file reads as an empty string, which stays distinct from the false result of a failed
  // read.
  EXPECT_EQ(ReadWholeFile(file), "");
  EXPECT_FALSE(std::filesystem::exists(TempPathFor(file)));
  // The default-constructed iterator is the end, so this counts the folder's entries and would
  // notice a leftover under any name.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(StorageFiles, FailedWritesLeaveTheOldFileWhole) {
  struct Case {
    StorageFault fault;
    bool tempLeft;  // a crash leaves its temp file, a clean failure removes it
  };
  for (Case c : {Case{StorageFault::DiskFull, false}, Case{StorageFault::CrashBeforeRename, true},
                 Case{StorageFault::ReadOnly, false}}) {
    TempFolder dir;
    auto file = dir / "data.json";
    ASSERT_TRUE(WriteFileAtomic(file, "old content"));
    std::string error;
    {
      ScopedStorageFault fault(c.fault);
      EXPECT_FALSE(WriteFileAtomic(file, "new content that never lands", &error));
    }
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadText(file), "old content");
    EXPECT_EQ(std::filesystem::exists(TempPathFor(file)), c.tempLeft);
    // The next write works and takes a leftover temp file with it.
    ASSERT_TRUE(WriteFileAtomic(file, "next"));
    EXPECT_EQ(ReadText(file), "next");
    EXPECT_FALSE(std::filesystem::exists(TempPathFor(file)));
  }
}

TEST(StorageFiles, ReadExistsDeleteAndTheirFailures) {
  TempFolder dir;
  std::string error;
  EXPECT_FALSE(ReadWholeFile(dir / "missing", &error));
  EXPECT_NE(error.find("missing"), std::string::npos);
  EXPECT_FALSE(ReadWholeFile(dir.Path(), &error));  // a folder
  EXPECT_FALSE(FileExists(dir.Path()));

  // The explicit length keeps the null byte, at which a plain literal would be cut to "a"; the
  // read must return the bytes unchanged.
  WriteText(dir / "a.bin", std::string("a\0b\n", 4));
  EXPECT_TRUE(FileExists(dir / "a.bin"));
  EXPECT_EQ(ReadWholeFile(dir / "a.bin"), std::string("a\0b\n", 4));
  EXPECT_TRUE(DeleteFile(dir / "a.bin"));
  EXPECT_FALSE(FileExists(dir / "a.bin"));
  EXPECT_TRUE(DeleteFile(dir / "a.bin"));  // already gone

  // Missing parent folders are an error here, not something the write creates.
  EXPECT_FALSE(WriteFileAtomic(dir / "no" / "such" / "folder.json", "x", &error));
  EXPECT_FALSE(error.empty());
}

TEST(StorageFiles, MoveAsideNumbersLaterCopies) {
  TempFolder dir;
  auto file = dir / "x.json";
  for (int i = 1; i <= 3; ++i) {
    // Each round puts a new x.json in place, so the earlier copies are what a later move must not
    // overwrite: the suffix is followed by .2, then .3.
    WriteText(file, "copy " + std::to_string(i));
    auto aside = MoveAside(file, ".broken");
    ASSERT_TRUE(aside);
    EXPECT_FALSE(FileExists(file));
    EXPECT_EQ(ReadText(*aside), "copy " + std::to_string(i));
  }
  EXPECT_EQ(ReadText(dir / "x.json.broken"), "copy 1");
  EXPECT_EQ(ReadText(dir / "x.json.broken.2"), "copy 2");
  EXPECT_EQ(ReadText(dir / "x.json.broken.3"), "copy 3");
  EXPECT_FALSE(MoveAside(dir / "absent.json", ".broken"));
}

// Sets an environment variable for the scope and restores it afterwards.
class ScopedEnv {
 public:
  // A null value removes the variable. The name is kept as a pointer, so it must outlive the
  // object, as a string literal does.
  ScopedEnv(const char* name, const char* value) : _name(name) {
    // Copied at once, since the pointer from getenv can go stale when the environment changes.
    if (const char* old = std::getenv(name)) _old = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (_old) {
      setenv(_name, _old->c_str(), 1);
    } else {
      unsetenv(_name);
    }
  }

 private:
  const char* _name;
  // Empty means the variable was not set, which the destructor restores by unsetting it, not by
  // setting an empty string.
  std::optional<std::string> _old;
};

TEST(StoragePaths, DataFolderChoiceAndCreation) {
  TempFolder dir;
  std::string explicitDir = (dir / "given/deep").string();
  std::string xdg = (dir / "xdg").string();
  std::string home = (dir / "home").string();
  {
    ScopedEnv x("XDG_DATA_HOME", xdg.c_str());
    // A given folder wins over XDG_DATA_HOME and is used as it is, without the game's name added.
    EXPECT_EQ(ResolveDataFolder(explicitDir, "game"), dir / "given/deep");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "given/deep"));
    EXPECT_EQ(ResolveDataFolder("", "game"), dir / "xdg/game");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "xdg/game"));
    // Without a name the data home itself would take the app's files: refused.
    std::string error;
    EXPECT_FALSE(ResolveDataFolder("", "", &error));
    EXPECT_NE(error.find("folder name"), std::string::npos);
    EXPECT_EQ(ResolveDataFolder(explicitDir, ""), dir / "given/deep");
  }
  {
    ScopedEnv x("XDG_DATA_HOME", "relative/ignored");
    ScopedEnv h("HOME", home.c_str());
    // A relative XDG_DATA_HOME is passed over and the choice falls back to .local/share under
    // HOME.
    EXPECT_EQ(ResolveDataFolder("", "game"), dir / "home/.local/share/game");
  }
  {
    ScopedEnv x("XDG_DATA_HOME", nullptr);
    ScopedEnv h("HOME", nullptr);
    std::string error;
    EXPECT_FALSE(ResolveDataFolder("", "game", &error));
    EXPECT_FALSE(error.empty());
  }
  WriteText(dir / "file", "in the way");
  std::string error;
  EXPECT_FALSE(ResolveDataFolder((dir / "file").string(), "game", &error));
  EXPECT_FALSE(error.empty());
}

TEST(StoragePaths, AssetsFolderSearchOrder) {
  TempFolder dir;
  auto bin = dir / "bin";
  std::filesystem::create_directories(bin);
  EXPECT_EQ(ResolveAssetsFolder("", bin, "game"), bin / "assets");  // nothing found: named anyway
  std::filesystem::create_directories(dir / "share/game");
  EXPECT_EQ(ResolveAssetsFolder("", bin, "game"), dir / "share/game");
  EXPECT_EQ(ResolveAssetsFolder("", bin, ""), bin / "assets") << "never share/ itself";
  std::filesystem::create_directories(bin / "assets");
  // share/game still exists, so this shows that the assets folder beside the program comes first.
  EXPECT_EQ(ResolveAssetsFolder("", bin, "game"), bin / "assets");
  EXPECT_EQ(ResolveAssetsFolder("/given", bin, "game"), "/given");
}

TEST(StorageResources, LoadsByNameAndRefusesEscapes) {
  TempFolder dir;
  WriteText(dir / "assets/Data/Catalogue.json", "{\"a\":1}");
  WriteText(dir / "assets/Notes.txt", "hello");
  // Lies just outside the assets folder, so "../secret" would find a real file if the name were
  // not refused.
  WriteText(dir / "secret.json", "outside");
  Resources resources(dir / "assets");
  // Names go without their extension: the same lookup finds .json and .txt, and a full file name
  // works as well.
  EXPECT_EQ(resources.LoadText("Data/Catalogue"), "{\"a\":1}");
  EXPECT_EQ(resources.LoadText("Notes"), "hello");
  EXPECT_EQ(resources.LoadText("Notes.txt"), "hello");
  EXPECT_TRUE(resources.Has("Data/Catalogue"));
  std::string error;
  EXPECT_FALSE(resources.LoadText("Data/Missing", &error));
  EXPECT_NE(error.find("Data/Missing"), std::string::npos);
  for (const char* bad : {"../secret", "Data/../../secret", "/etc/hostname", "", "Data\\x"}) {
    EXPECT_FALSE(resources.LoadText(bad)) << bad;
    EXPECT_FALSE(resources.Has(bad)) << bad;
  }
}

}  // namespace
}  // namespace tb
