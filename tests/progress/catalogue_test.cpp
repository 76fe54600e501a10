/*
 * Checks the level catalogue in three layers: the records and their JSON form, the rules that open
 * the next level or stage, and the holder that loads and saves the catalogue file. Rule tests
 * mostly build a small catalogue in memory and compare it whole with an expected one. Holder tests
 * go through the fixture's scratch data folder, where the shipped starting copy is taken up on
 * first use. MapControl::Ins points at the fixture's holder for the length of a test, and
 * OpenNextMap moves that holder when it is given no other.
 */
#include <gtest/gtest.h>

#include "engine/storage/storage_fault.h"
#include "game/progress/config.h"
#include "game/progress/map_control.h"
#include "game/progress/utils.h"
#include "tests/progress/progress_fixture.h"

namespace tb {
namespace {

using testing::ReadText;

// Three stages of 3, 2 and 2 levels with only the first level open.
DataListMap SmallCatalogue() {
  // Ids run on across stages, so B starts at 4 and C at 6, and the comparison with 1 opens a
  // single level in the whole catalogue.
  auto levels = [](int first, int count) {
    std::vector<DataLevel> out;
    for (int i = 0; i < count; ++i) out.emplace_back(first + i, first + i == 1 ? 1 : 0);
    return out;
  };
  return DataListMap(
      {DataMap("A", 1, levels(1, 3)), DataMap("B", 0, levels(4, 2)), DataMap("C", 0, levels(6, 2))},
      0);
}

class Catalogue : public testing::ProgressTest {
 protected:
  // True selects the shipped assets folder, so first loads find the real starting copy; the data
  // folder is still a scratch one.
  Catalogue() : ProgressTest(true) {}
  void SetUp() override {
    ProgressTest::SetUp();
    MapControl::Ins = &_holder;
  }
  void TearDown() override {
    // The holder dies with the fixture, so the global pointer must be cleared first or it would
    // dangle.
    MapControl::Ins = nullptr;
    ProgressTest::TearDown();
  }
  std::string CatalogueFile() const { return ReadText(Data(std::string(Config::DATA_MAP))); }

  MapControl _holder;
};

TEST_F(Catalogue, TheShippedStartingCopy) {
  const std::string shipped = ReadText(Asset("Data/DataMapLevel.json"));
  // The ordered JSON type keeps keys in file order, which the byte-for-byte comparison of the dump
  // below depends on.
  DataListMap catalogue = nlohmann::ordered_json::parse(shipped).get<DataListMap>();
  ASSERT_EQ(catalogue.listStage.size(), 10u);
  // Ids must be consecutive over all stages: nine stages of 10 and one of 9 make 99 levels, so the
  // counter ends at 100.
  int id = 1;
  for (size_t s = 0; s < catalogue.listStage.size(); ++s) {
    const DataMap& stage = catalogue.listStage[s];
    EXPECT_FALSE(stage.nameMap.empty());
    EXPECT_EQ(stage.status, s == 0 ? 1 : 0);
    ASSERT_EQ(stage.listLevel.size(), s < 9 ? 10u : 9u) << s;
    for (const DataLevel& level : stage.listLevel) {
      EXPECT_EQ(level.id, id);
      EXPECT_EQ(level.status, id == 1 ? 1 : 0);
      EXPECT_FALSE(level.isReward);
      ++id;
    }
  }
  EXPECT_EQ(id, 100);
  // Stored exactly as the game itself writes records: compact, keys in field order.
  EXPECT_EQ(nlohmann::ordered_json(catalogue).dump(), shipped);
  // Searching backwards from position 0 can match only at the very start, so this is a starts-with
  // check.
  EXPECT_EQ(shipped.rfind(R"({"currentMapPlaying":0,"currentStage":0,"listStage":[{"nameMap":)", 0),
            0u);
}

TEST_F(Catalogue, RecordsAndTheirConstructors) {
  DataLevel level(5, 1);
  EXPECT_EQ(level.id, 5);
  EXPECT_EQ(level.status, 1);
  EXPECT_TRUE(level.typeItem.empty());
  level.typeItem = {"Shield", "Bomb"};
  level.coin = 30;
  EXPECT_EQ(nlohmann::ordered_json(level).dump(),
            R"({"id":5,"status":1,"coin":30,"isReward":false,"typeItem":["Shield","Bomb"]})");
  DataListMap catalogue({DataMap("S", 1, {level})}, 3);
  EXPECT_EQ(catalogue.currentMapPlaying, 3);
  EXPECT_EQ(catalogue.currentStage, 0);
  auto back =
      nlohmann::ordered_json::parse(nlohmann::ordered_json(catalogue).dump()).get<DataListMap>();
  EXPECT_EQ(back, catalogue);
}

TEST_F(Catalogue, LoadDataMapTakesTheStartingCopyOnFirstUse) {
  // With no file beforehand, the bytes compared below can only have been written by the load.
  EXPECT_FALSE(std::filesystem::exists(Data("DataMapLevel.json")));
  _holder.LoadDataMap();
  EXPECT_EQ(_holder.dataMap.listStage.size(), 10u);
  EXPECT_EQ(CatalogueFile(), ReadText(Asset("Data/DataMapLevel.json")));
}

TEST_F(Catalogue, OpenNextMap) {
  // Each case calls OpenNextMap on a fresh small catalogue, with the holder always starting at
  // stage 5, level 3. That start matches none of the positions passed in, so the expected 5/4 and
  // 6/0 show that the holder steps from its own place and not from the arguments.
  struct Case {
    const char* name;
    int stage, level;
    bool isHack;
    void (*expect)(DataListMap& c);  // the catalogue as it should become
    int holderStage, holderLevel;
    // Null means that nothing at all may be logged, not merely that no text is checked.
    const char* logged;
  };
  const Case cases[] = {
      {"inside a stage", 0, 0, false,
       [](DataListMap& c) {
         c.listStage[0].listLevel[0].status = 2;
         c.listStage[0].listLevel[0].isReward = true;
         c.listStage[0].listLevel[1].status = 1;
       },
       5, 4, nullptr},
      {"inside a stage, hack", 0, 1, true,
       [](DataListMap& c) {
         // With isHack the level still becomes 2 and the next one opens, but isReward stays false.
         c.listStage[0].listLevel[1].status = 2;
         c.listStage[0].listLevel[2].status = 1;
       },
       5, 4, nullptr},
      {"last level of a stage", 0, 2, false,
       [](DataListMap& c) {
         // The finished level's own entry does not change here; only the next stage and its first
         // level open. Marking the last level won is seen through SaveDataMap, in a later test.
         c.listStage[1].status = 1;
         c.listStage[1].listLevel[0].status = 1;
       },
       6, 0, nullptr},
      {"last level of the last stage", 2, 1, false, [](DataListMap&) {}, 5, 3, nullptr},
      {"stage beyond the list", 3, 0, false, [](DataListMap&) {}, 5, 3, "full map"},
      {"negative position", 1, -1, false, [](DataListMap&) {}, 5, 3, "OpenNextMap"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log::Clear();
    DataListMap catalogue = SmallCatalogue();
    DataListMap expected = SmallCatalogue();
    c.expect(expected);
    // The case before may have moved the holder, so both numbers are put back every round.
    _holder.stage = 5;
    _holder.level = 3;
    catalogue.OpenNextMap(c.stage, c.level, c.isHack);
    EXPECT_EQ(catalogue, expected);
    EXPECT_EQ(_holder.stage, c.holderStage);
    EXPECT_EQ(_holder.level, c.holderLevel);
    if (c.logged) {
      EXPECT_TRUE(Log::Contains(c.logged));
    } else {
      EXPECT_TRUE(Log::Lines().empty());
    }
  }
  // Only the holder it is given moves.
  MapControl other;
  DataListMap catalogue = SmallCatalogue();
  catalogue.OpenNextMap(0, 0, false, &other);
  EXPECT_EQ(other.level, 1);
  // A null holder is accepted: no holder is there to move, yet the catalogue still opens the level
  // at index 2.
  catalogue.OpenNextMap(0, 1, false, nullptr);
  EXPECT_EQ(catalogue.listStage[0].listLevel[2].status, 1);
}

TEST_F(Catalogue, SaveDataMapOpensTheNextLevelOrStageAndSaves) {
  // Nothing was loaded before this call, so the save itself has to start from the starting copy.
  // The result tells what opened: 1 for a level, 2 for a stage, 0 for nothing.
  EXPECT_EQ(_holder.SaveDataMap(0, 0), 1);
  DataListMap saved = nlohmann::ordered_json::parse(CatalogueFile()).get<DataListMap>();
  EXPECT_EQ(saved.listStage[0].listLevel[0].status, 2);
  EXPECT_TRUE(saved.listStage[0].listLevel[0].isReward);
  EXPECT_EQ(saved.listStage[0].listLevel[1].status, 1);
  EXPECT_EQ(saved.listStage[0].listLevel[2].status, 0);
  EXPECT_EQ(saved.listStage[1].status, 0);

  // The last level of a stage: marked won like any other; the next stage opens.
  EXPECT_EQ(_holder.SaveDataMap(0, 9), 2);
  saved = nlohmann::ordered_json::parse(CatalogueFile()).get<DataListMap>();
  EXPECT_EQ(saved.listStage[0].listLevel[9].status, 2);
  EXPECT_TRUE(saved.listStage[0].listLevel[9].isReward);
  EXPECT_EQ(saved.listStage[0].listLevel[0].status, 2);  // the first level stays won
  EXPECT_EQ(saved.listStage[1].status, 1);
  EXPECT_EQ(saved.listStage[1].listLevel[0].status, 1);
  EXPECT_EQ(saved.listStage[1].listLevel[1].status, 0);
  EXPECT_EQ(_holder.dataMap, saved);
}

TEST_F(Catalogue, SaveDataMapLeavesTheFileAloneOnTheLastStageAndOutsideTheCatalogue) {
  _holder.LoadDataMap();
  const std::string before = CatalogueFile();
  // Stage 9 is the last, and any level tried there gives 0 and no write, even index 0 with eight
  // more levels after it.
  for (int level : {0, 5, 8}) EXPECT_EQ(_holder.SaveDataMap(9, level), 0);
  // Stage 10 and level 10 lie just past the end, as both counts are 10; the other two positions
  // are negative.
  for (auto [stage, level] : {std::pair{10, 0}, {-1, 0}, {0, 10}, {0, -1}}) {
    EXPECT_EQ(_holder.SaveDataMap(stage, level), 0);
  }
  EXPECT_EQ(CatalogueFile(), before);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "no level 10 in stage 0"));
}

TEST_F(Catalogue, CurrentMapIsSavedAndReadFromMemory) {
  _holder.SetMapCurrent(3, 7);
  int stage = -1, level = -1;
  _holder.GetMapCurrent(stage, level);
  EXPECT_EQ(stage, 3);
  EXPECT_EQ(level, 7);
  // A second holder shares no memory with the first, so 3 and 7 can reach it only through the file
  // that SetMapCurrent wrote.
  MapControl later;
  later.LoadDataMap();
  later.GetMapCurrent(stage, level);
  EXPECT_EQ(stage, 3);
  EXPECT_EQ(level, 7);
  EXPECT_EQ(CatalogueFile().rfind(R"({"currentMapPlaying":7,"currentStage":3,)", 0), 0u);
}

TEST_F(Catalogue, FindingTheLastOpenLevel) {
  auto shipped = [] {
    MapControl m;
    m.LoadDataMap();
    return m.dataMap;
  };
  auto allOpen = [&] {
    DataListMap c = shipped();
    for (auto& stage : c.listStage) {
      // Odd ids become open and even ids won, so a search that accepted only one of the two states
      // would stop early.
      for (auto& level : stage.listLevel) level.status = level.id % 2 ? 1 : 2;
    }
    return c;
  };
  struct Case {
    const char* name;
    DataListMap catalogue;
    int last;
    // The pair {0, 0} comes back both when nothing is locked and when the very first level is, so
    // it cannot tell these apart; the single number can, with 99 against -1.
    std::array<int, 2> last2;
  };
  std::vector<Case> cases;
  cases.push_back({"fresh", shipped(), 0, {0, 1}});
  cases.push_back({"every level open or won", allOpen(), 99, {0, 0}});
  DataListMap firstLocked = allOpen();
  firstLocked.listStage[0].listLevel[0].status = 0;
  cases.push_back({"the very first locked", firstLocked, -1, {0, 0}});
  DataListMap midway = allOpen();
  // The first locked level decides, and the later one in stage 4 is ignored. Before stage 2, index
  // 5 lie 10 + 10 + 5 = 25 open levels, so the last open one has the running index 24, while the
  // pair names the locked level itself.
  midway.listStage[2].listLevel[5].status = 0;
  midway.listStage[4].listLevel[0].status = 0;
  cases.push_back({"locked midway", midway, 24, {2, 5}});
  cases.push_back({"small", SmallCatalogue(), 0, {0, 1}});
  cases.push_back({"empty", DataListMap(), -1, {0, 0}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.catalogue.FindMissionLast(), c.last);
    EXPECT_EQ(c.catalogue.FindMissionLast2(), c.last2);
  }

  DataListMap mixed = shipped();
  // Indexes 0, 3 and 9 are set with gaps between them, so the expected 3 is a count and not the
  // position of the last open level.
  mixed.listStage[1].listLevel[0].status = 2;
  mixed.listStage[1].listLevel[3].status = 1;
  mixed.listStage[1].listLevel[9].status = 2;
  EXPECT_EQ(mixed.FindPassMissionInStage(0), 1);
  EXPECT_EQ(mixed.FindPassMissionInStage(1), 3);  // open and won alike
  EXPECT_EQ(mixed.FindPassMissionInStage(2), 0);
  EXPECT_EQ(mixed.FindPassMissionInStage(10), 0);
  EXPECT_EQ(mixed.FindPassMissionInStage(-1), 0);
  EXPECT_EQ(allOpen().FindPassMissionInStage(9), 9);
}

TEST_F(Catalogue, ABrokenCatalogueFileFallsBackToTheStartingCopy) {
  _holder.SaveDataMap(0, 0);
  // This parses as JSON but lacks the other keys of the record, which is enough to make the file
  // unusable.
  testing::WriteText(Data("DataMapLevel.json"), R"({"currentMapPlaying":0})");
  // The holder still has the first win in memory, but the save goes by the file: level 0 ends as 1
  // below, not as 2.
  EXPECT_EQ(_holder.SaveDataMap(0, 1), 1);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "unusable"));
  EXPECT_EQ(ReadText(Data("DataMapLevel.json.broken")), R"({"currentMapPlaying":0})");
  // Progress in the broken file is gone; the starting copy took its place.
  auto saved = nlohmann::ordered_json::parse(CatalogueFile()).get<DataListMap>();
  EXPECT_EQ(saved.listStage[0].listLevel[0].status, 1);
  EXPECT_EQ(saved.listStage[0].listLevel[1].status, 2);
  EXPECT_EQ(saved.listStage[0].listLevel[2].status, 1);

  // A save that cannot land leaves the last good file.
  const std::string before = CatalogueFile();
  {
    ScopedStorageFault full(StorageFault::DiskFull);
    // The result is still 1 with the disk full: it tells what opened, not whether the file was
    // written.
    EXPECT_EQ(_holder.SaveDataMap(0, 2), 1);
  }
  EXPECT_EQ(CatalogueFile(), before);
}

}  // namespace
}  // namespace tb
