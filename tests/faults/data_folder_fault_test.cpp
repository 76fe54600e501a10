// A data folder that is full or read-only: every save that fails says so clearly in the
// log, what was saved before stays as it was, and the game plays on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "app/run.h"
#include "engine/log/log.h"
#include "engine/storage/app_storage.h"
#include "engine/storage/files.h"
#include "engine/storage/preference_store.h"
#include "engine/storage/storage_fault.h"
#include "game/progress/aes.h"
#include "game/progress/config.h"
#include "game/progress/map_control.h"
#include "game/progress/prefs.h"
#include "game/progress/utils.h"
#include "tests/support/temp_folder.h"

namespace tb {
namespace {

using testing::ReadText;
using testing::TempFolder;
using testing::WriteText;

struct Case {
  const char* name;
  StorageFault fault;
};
constexpr Case kCases[] = {{"disk full", StorageFault::DiskFull},
                           {"read-only", StorageFault::ReadOnly}};

class DataFolderFaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
  }
  void TearDown() override {
    AppStorage::SetCurrent(nullptr);
    Log::SetEcho(true);
  }

  // A data folder as a player's game leaves it: progress in the preferences, the level
  // catalogue and a map of their own.
  void SeedDataFolder(const std::filesystem::path& data) {
    std::filesystem::create_directories(data);
    {
      PreferenceStore prefs(data / AppStorage::kPreferenceFile);
      prefs.SetInt("State", 5);
      for (int n = 1; n <= 5; ++n) prefs.SetInt("UnlockLevel" + std::to_string(n), 1);
      prefs.SetInt("HighScore", 4200);
      ASSERT_TRUE(prefs.Flush());
    }
    WriteText(data / "MapCreate.json", R"({"height":56,"width":56,"layers":[]})");
    WriteText(data / std::string(Config::DATA_MAP),
              ReadText(std::filesystem::path(TB_SOURCE_DIR) / "assets/Data/DataMapLevel.json"));
  }
  // Every file of the folder, by name.
  static std::vector<std::pair<std::string, std::string>> Files(const std::filesystem::path& dir) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      files.push_back({entry.path().filename().string(), ReadText(entry.path())});
    }
    std::sort(files.begin(), files.end());
    return files;
  }
};

TEST_F(DataFolderFaultTest, TheGamePlaysOnAndSavesNothingOverWhatWasThere) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Log::Clear();
    TempFolder dir;
    const auto data = dir / "data";
    SeedDataFolder(data);
    const auto before = Files(data);

    // The bot wins the first level (which stores the next level as unlocked and the
    // carry-over) and goes on into the second; the run ends ten seconds into it, however
    // long the first took to win.
    auto parsed =
        ParseCommandLine({"--headless", "--autoplay", "--level", "1", "--seed", "2", "--frames",
                          "12000", "--assets", std::string(TB_SOURCE_DIR) + "/assets", "--data-dir",
                          data.string(), "--state-out", (dir / "state.json").string()});
    ASSERT_TRUE(std::holds_alternative<Options>(parsed));
    int status = -1;
    int furthest = 0;
    int64_t ran = 0, secondBegun = -1;
    RunHooks hooks;
    hooks.frame = [&](int64_t frames) {
      ran = frames;
      furthest = std::max(furthest, Prefs::Current().GetState());
      if (furthest == 2 && secondBegun < 0) secondBegun = frames;
      return secondBegun < 0 || frames - secondBegun < 600;
    };
    {
      ScopedStorageFault fault(c.fault);
      status = tb::Run(std::get<Options>(parsed), hooks);
    }
    EXPECT_EQ(furthest, 2) << "the first level won, the second begun";
    EXPECT_EQ(status, 0);
    auto state = nlohmann::json::parse(ReadText(dir / "state.json"), nullptr, false);
    ASSERT_TRUE(state.is_object());
    EXPECT_EQ(state["frames"], ran) << "every frame ran";
    EXPECT_EQ(state["scene"], "GameScene");
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "cannot save")) << "a clear error";

    EXPECT_EQ(Files(data), before) << "nothing saved earlier changed";
    PreferenceStore prefs(data / AppStorage::kPreferenceFile);
    EXPECT_EQ(prefs.GetInt("State"), 5);
    EXPECT_EQ(prefs.GetInt("HighScore"), 4200);
  }
}

TEST_F(DataFolderFaultTest, DataFileSavesFailWithTheirReasonAndKeepTheOldContent) {
  const Case cases[] = {
      kCases[0], kCases[1], {"killed before the rename", StorageFault::CrashBeforeRename}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log::Clear();
    TempFolder dir;
    SeedDataFolder(dir / "data");
    StorageOptions options;
    options.dataDir = (dir / "data").string();
    options.assetsDir = std::string(TB_SOURCE_DIR) + "/assets";
    options.memoryPrefs = true;
    AppStorage storage(options);
    AppStorage::SetCurrent(&storage);
    const std::string catalogue = ReadText(dir / "data" / std::string(Config::DATA_MAP));
    const std::string map = ReadText(dir / "data/MapCreate.json");

    MapControl control;
    {
      ScopedStorageFault fault(c.fault);
      // Level 1 won: the catalogue opens level 2 in memory, and cannot save it.
      EXPECT_EQ(control.SaveDataMap(0, 0), 1);
      EXPECT_EQ(control.dataMap.listStage[0].listLevel[1].status, 1);
      EXPECT_TRUE(Log::Contains(LogLevel::Error, "DataMapLevel.json"));
      EXPECT_TRUE(Log::Contains(LogLevel::Error, "keeps its earlier content"));
      std::string error;
      EXPECT_FALSE(WriteFileAtomic(storage.DataFile("MapCreate.json"), "{}", &error));
      EXPECT_NE(error.find("MapCreate.json"), std::string::npos) << error;
    }
    EXPECT_EQ(ReadText(dir / "data" / std::string(Config::DATA_MAP)), catalogue);
    EXPECT_EQ(ReadText(dir / "data/MapCreate.json"), map);

    // Once the folder takes writes again, the next save goes through (it starts from the
    // file, which never saw the first win); anything a failed write left behind is no
    // trouble.
    EXPECT_EQ(control.SaveDataMap(0, 1), 1);
    DataListMap read;
    ASSERT_TRUE(
        extension::Utils::LoadGameData(Config::DATA_MAP, read, AES::Settings().plainPassword));
    EXPECT_EQ(read.listStage[0].listLevel[0].status, 1);
    EXPECT_EQ(read.listStage[0].listLevel[1].status, 2);
    EXPECT_EQ(read.listStage[0].listLevel[2].status, 1);
    AppStorage::SetCurrent(nullptr);
  }
}

TEST_F(DataFolderFaultTest, AReallyReadOnlyFolderIsReadAndNotWritten) {
  // Permission bits do not hold root back; the simulated folder above covers that case.
  if (geteuid() == 0) GTEST_SKIP() << "running as root";
  TempFolder dir;
  const auto data = dir / "data";
  SeedDataFolder(data);
  const auto before = Files(data);
  for (const auto& entry : std::filesystem::directory_iterator(data)) {
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_read);
  }
  std::filesystem::permissions(
      data, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  auto parsed =
      ParseCommandLine({"--headless", "--level", "1", "--frames", "300", "--assets",
                        std::string(TB_SOURCE_DIR) + "/assets", "--data-dir", data.string()});
  ASSERT_TRUE(std::holds_alternative<Options>(parsed));
  EXPECT_EQ(tb::Run(std::get<Options>(parsed)), 0);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "cannot save"));
  std::filesystem::permissions(data, std::filesystem::perms::owner_all);
  EXPECT_EQ(Files(data), before);
}

}  // namespace
}  // namespace tb
