// A process killed while it saves leaves every file it keeps readable, with either the
// content before that save or the content after it. Each test forks a child that saves
// new versions as fast as it can and reports each save it finished, kills it at once
// (SIGKILL) after a while, and reads what is left with the game's own readers.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/log/log.h"
#include "engine/storage/app_storage.h"
#include "engine/storage/files.h"
#include "engine/storage/preference_store.h"
#include "game/board/map_load.h"
#include "game/board/title_map.h"
#include "game/progress/aes.h"
#include "game/progress/config.h"
#include "game/progress/map_control.h"
#include "game/progress/utils.h"
#include "tests/support/temp_folder.h"

namespace tb {
namespace {

using testing::TempFolder;

// Kill times, in microseconds after the child starts: some land before its first save
// is done, most in the middle of one (a save waits for the disk).
constexpr int kKillAfter[] = {300, 1500, 4000, 9000, 17000, 31000};

// Runs save(1), save(2), ... in a child process until it is killed `after` from now;
// returns how many saves the child reported finished. The one under way when the kill
// came is save(finished + 1).
int KillDuringSaves(std::chrono::microseconds after, const std::function<bool(int)>& save) {
  int fds[2];
  if (pipe(fds) != 0) {
    ADD_FAILURE() << "pipe";
    return -1;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    for (int n = 1;; ++n) {
      if (!save(n)) {
        // Nothing more to save: wait for the kill.
        for (;;) pause();
      }
      if (write(fds[1], &n, sizeof n) != sizeof n) _exit(3);
    }
  }
  close(fds[1]);
  std::this_thread::sleep_for(after);
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended by itself";
  int finished = 0;
  for (int n = 0; read(fds[0], &n, sizeof n) == sizeof n;) finished = n;
  close(fds[0]);
  return finished;
}

class KillMidSaveTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  void TearDown() override {
    AppStorage::SetCurrent(nullptr);
    Log::SetEcho(true);
  }
  // The game's storage over a data folder of its own and the shipped text resources,
  // with the preferences in memory (the child's saves are the files under test).
  std::unique_ptr<AppStorage> Storage(const std::filesystem::path& data) {
    StorageOptions options;
    options.dataDir = data.string();
    options.assetsDir = std::string(TB_SOURCE_DIR) + "/assets";
    options.memoryPrefs = true;
    auto storage = std::make_unique<AppStorage>(options);
    AppStorage::SetCurrent(storage.get());
    return storage;
  }
  // Nothing was moved aside as damaged, which a reader does with a file it cannot read.
  static void ExpectNothingMovedAside(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      EXPECT_EQ(name.find(".corrupt"), std::string::npos) << name;
      EXPECT_EQ(name.find(".broken"), std::string::npos) << name;
    }
  }
};

TEST_F(KillMidSaveTest, PreferencesKeepOneWholeCommit) {
  // On the frame thread, or on the store's writer thread, where a finished Flush only
  // means handed over: the file may lag behind it, but holds one whole commit.
  for (bool background : {false, true})
    for (int after : kKillAfter) {
      SCOPED_TRACE(std::string(background ? "writer thread, " : "") + "killed after " +
                   std::to_string(after) + " us");
      TempFolder dir;
      const auto file = dir / "preferences.sqlite";
      // Version n: three keys written in one frame's commit, the string growing so that
      // commits need new pages.
      auto version = [](PreferenceStore& store, int n) {
        store.SetInt("State", n);
        store.SetInt("HighScore", n * 100);
        store.SetString("moregame", std::string(static_cast<size_t>(n % 40) * 400, 'm'));
        return store.Flush();
      };
      {
        PreferenceStore first(file);
        ASSERT_TRUE(version(first, 0));
      }
      std::unique_ptr<PreferenceStore> store;  // opened in the child
      const int finished = KillDuringSaves(std::chrono::microseconds(after), [&](int n) {
        if (!store) {
          store = std::make_unique<PreferenceStore>(file);
          if (background) store->WriteInBackground();
        }
        version(*store, n);
        return true;
      });

      PreferenceStore reader(file);
      EXPECT_TRUE(reader.IsPersistent());
      const int n = reader.GetInt("State");
      if (background) {
        EXPECT_LE(n, finished + 1) << n << " after " << finished << " saves";
      } else {
        EXPECT_TRUE(n == finished || n == finished + 1) << n << " after " << finished << " saves";
      }
      EXPECT_EQ(reader.GetInt("HighScore"), n * 100);
      EXPECT_EQ(reader.GetString("moregame").size(), static_cast<size_t>(n % 40) * 400);
      ExpectNothingMovedAside(dir.Path());
    }
}

TEST_F(KillMidSaveTest, ThePlayersMapIsTheOldOrTheNewMap) {
  // Saved in the call, or on the data files' writer thread, where a save returns once it
  // is queued: the file may lag behind, but holds one whole map.
  for (bool background : {false, true})
    for (int after : kKillAfter) {
      SCOPED_TRACE(std::string(background ? "writer thread, " : "") + "killed after " +
                   std::to_string(after) + " us");
      TempFolder dir;
      auto storage = Storage(dir / "data");
      const auto file = storage->DataFile("MapCreate.json");
      // Version n: a map with n brick tiles, in the map format the editor saves.
      auto text = [&](int n) {
        TitleMap map;
        map.width = kMapSize;
        map.height = kMapSize;
        Layer terrain;
        terrain.name = "Terrain";
        terrain.data.assign(kMapTiles, 0);
        for (int k = 0; k < n && k < 40 * kMapSize; ++k) terrain.data[static_cast<size_t>(k)] = 9;
        map.layers.push_back(terrain);
        return WriteTitleMap(map);
      };
      ASSERT_TRUE(WriteFileAtomic(file, text(0)));
      const int finished = KillDuringSaves(std::chrono::microseconds(after), [&](int n) {
        if (!background) return WriteFileAtomic(file, text(n));
        // The thread is started in the child, which a fork leaves with only its caller.
        if (n == 1) storage->Files().Start();
        storage->Files().Write(file, text(n), "my maps");
        // About as fast as a player can press SAVE, and still far faster than the disk.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        return true;
      });

      const MapLoad load = LoadBoardMap(ReadWholeFile(file), "MapCreate.json");
      ASSERT_TRUE(load) << load.error;
      int bricks = 0;
      for (const Layer& layer : load.map->layers) {
        for (int code : layer.data) bricks += code == 9;
      }
      if (background) {
        EXPECT_LE(bricks, finished + 1) << bricks << " after " << finished << " saves";
      } else {
        EXPECT_TRUE(bricks == finished || bricks == finished + 1)
            << bricks << " after " << finished << " saves";
      }
    }
}

TEST_F(KillMidSaveTest, TheLevelCatalogueIsTheOldOrTheNewCatalogue) {
  for (int after : kKillAfter) {
    SCOPED_TRACE("killed after " + std::to_string(after) + " us");
    TempFolder dir;
    auto storage = Storage(dir / "data");
    // The levels in catalogue order; the n-th save records the n-th as won, which opens
    // the one after it.
    MapControl control;
    control.LoadDataMap();
    std::vector<std::pair<int, int>> levels;
    for (int s = 0; s < static_cast<int>(control.dataMap.listStage.size()) - 1; ++s) {
      for (int l = 0; l < static_cast<int>(control.dataMap.listStage[s].listLevel.size()); ++l)
        levels.push_back({s, l});
    }
    ASSERT_GT(levels.size(), 20u);
    const int finished = KillDuringSaves(std::chrono::microseconds(after), [&](int n) {
      if (n > static_cast<int>(levels.size())) return false;
      control.SaveDataMap(levels[n - 1].first, levels[n - 1].second);
      return true;
    });

    DataListMap read;
    ASSERT_TRUE(
        extension::Utils::LoadGameData(Config::DATA_MAP, read, AES::Settings().plainPassword));
    int won = 0;
    for (const DataMap& stage : read.listStage) {
      for (const DataLevel& level : stage.listLevel) won += level.status == 2;
    }
    EXPECT_TRUE(won == finished || won == finished + 1) << won << " after " << finished << " saves";
    ExpectNothingMovedAside(dir / "data");
  }
}

}  // namespace
}  // namespace tb
