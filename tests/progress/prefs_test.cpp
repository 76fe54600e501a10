/*
 * Checks the typed layer over the stored preferences: its key names, its defaults, the ranges it
 * forces on stored numbers, and which value wins when a file on disk meets values from the current
 * run. Most tests share a fixture that pairs a store with the layer under test, so a value can be
 * written on one side and read on the other. One test instead plays a headless session and
 * inspects the file it leaves behind. The merge rule is a plain function of a key and two values,
 * so it needs no fixture.
 */
#include "game/progress/prefs.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "app/run.h"
#include "engine/log/log.h"
#include "engine/storage/app_storage.h"
#include "game/ads/ad_keys.h"
#include "tests/support/temp_folder.h"

namespace tb {
namespace {

// The store is declared before the wrapper because members are built in declaration order and the
// wrapper is constructed from the store. GoogleTest builds a new fixture for each test, so no
// values carry over.
class PrefsTest : public ::testing::Test {
 protected:
  // The log is reached through static calls and outlives a test, so it is emptied here. Otherwise
  // an earlier test's error could satisfy or break a check on logged errors.
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
  }
  void TearDown() override { Log::SetEcho(true); }

  PreferenceStore _store;
  Prefs _prefs{_store};
};

// A battle won by the bot and the next one begun write the progress keys; every key found
// in the store afterwards is one the table names (or the advertising layer's own).
TEST_F(PrefsTest, EveryKeyAPlayedSessionWritesIsInTheTable) {
  // Insertion reports whether the name was new, so this loop also fails when two table entries
  // share one name.
  std::set<std::string_view> names;
  for (const PrefKey& key : PrefKeys::All) EXPECT_TRUE(names.insert(key.name).second) << key.name;
  for (const PrefKey& key : {AdKeys::InterstitialRequests, AdKeys::InterstitialsToday,
                             AdKeys::RewardedToday, AdKeys::CounterDay})
    EXPECT_TRUE(names.insert(key.name).second) << key.name;

  testing::TempFolder dir;
  auto parsed = ParseCommandLine(
      {"--headless", "--autoplay", "--level", "1", "--seed", "2", "--frames", "7200", "--assets",
       std::string(TB_SOURCE_DIR) + "/assets", "--data-dir", (dir / "data").string()});
  // This must stop the test on failure, since std::get below throws if parsing gave the other
  // alternative.
  ASSERT_TRUE(std::holds_alternative<Options>(parsed));
  ASSERT_EQ(tb::Run(std::get<Options>(parsed)), 0);
  // Opened only after the run has returned, on the same data directory, so it reads what the
  // session left on disk.
  PreferenceStore played(dir / "data" / AppStorage::kPreferenceFile);
  const nlohmann::ordered_json stored = played.Dump();
  // The fallbacks here and on the next check differ from the expected values, so a missing key
  // fails too: an absent "Save" would read -1, not 0.
  EXPECT_EQ(stored.value("UnlockLevel2", 0), 1) << "the first level was won";
  EXPECT_EQ(stored.value("Save", -1), 0) << "and its carry-over taken by the second";
  for (const auto& [key, value] : stored.items()) {
    // Unlock keys carry a level number after the name, so they can't be matched whole.
    // "UnlockLevel2" passes; the bare name or a suffix with a non-digit does not.
    const bool unlock =
        key.rfind(PrefKeys::UnlockLevel.name, 0) == 0 &&
        key.size() > PrefKeys::UnlockLevel.name.size() &&
        key.find_first_not_of("0123456789", PrefKeys::UnlockLevel.name.size()) == std::string::npos;
    EXPECT_TRUE(unlock || names.count(key)) << key << " is in no table";
  }
}

TEST_F(PrefsTest, AFreshStoreReadsTheDefaults) {
  EXPECT_EQ(_prefs.GetState(), 0);
  EXPECT_EQ(_prefs.GetJoytick(), 2);
  EXPECT_EQ(_prefs.GetSave(), 0);
  EXPECT_EQ(_prefs.GetHasGun(), 0);
  EXPECT_TRUE(_prefs.IsSoundOn());
  EXPECT_EQ(_prefs.GetMoreGame(), "");
  EXPECT_FALSE(_prefs.IsLevelUnlocked(1));
  EXPECT_FALSE(_prefs.HasShowUpdatePopupTime());
  EXPECT_FALSE(Log::Contains(LogLevel::Error, ""));
}

TEST_F(PrefsTest, TheThreeBestScoresAreThreeKeys) {
  _prefs.SetHighScore(100);
  _prefs.SetHighScorePlayer(200);
  _prefs.SetHiScore(300);
  EXPECT_EQ(_prefs.GetHighScore(), 100);
  EXPECT_EQ(_prefs.GetHighScorePlayer(), 200);
  EXPECT_EQ(_prefs.GetHiScore(), 300);
  EXPECT_EQ(_store.Dump().size(), 3u);
}

TEST_F(PrefsTest, FlagsMeanWhatTheirValuesSay) {
  // "OnSound" mutes: only 0 is sound on.
  for (auto [value, on] : {std::pair{0, true}, {1, false}, {7, false}, {-1, false}}) {
    _prefs.SetOnSound(value);
    EXPECT_EQ(_prefs.IsSoundOn(), on) << value;
  }
  // A level is open exactly when its flag reads 1.
  _prefs.SetUnlockLevel(6, 1);
  // A 2 shows that the test is equality with 1, not merely non-zero.
  _prefs.SetUnlockLevel(7, 2);
  EXPECT_TRUE(_prefs.IsLevelUnlocked(6));
  EXPECT_FALSE(_prefs.IsLevelUnlocked(7));
  EXPECT_FALSE(_prefs.IsLevelUnlocked(5));
  EXPECT_EQ(_store.GetInt("UnlockLevel6"), 1);

  _store.SetString("SHOW_UPDATEPOPUP_TIME", "2024-01-01");
  EXPECT_TRUE(_prefs.HasShowUpdatePopupTime());
  _prefs.DeleteShowUpdatePopupTime();
  EXPECT_FALSE(_prefs.HasShowUpdatePopupTime());

  _prefs.SetMoreGame("[list]");
  _prefs.SetState(12);
  _prefs.DeleteAll();
  EXPECT_EQ(_store.Dump(), nlohmann::ordered_json::object());
  // After the wipe the default of 2 is back, not zero.
  EXPECT_EQ(_prefs.GetJoytick(), 2);
}

// Out-of-range values are handled in two ways. State and the stick keys fall back to a default:
// State 100 reads 0, not 99, and Joytick 4 reads 2. Level, lives and scores go to the nearest
// bound: CurrentLevel 9 reads 4, CurrentLift 100 reads 99, and a negative score reads 0.
TEST_F(PrefsTest, ValuesThatIndexTablesAreKeptToTheirRanges) {
  struct Case {
    const PrefKey& key;
    std::optional<int> stored;  // nullopt: absent
    int read;
    bool logged;
  };
  const Case cases[] = {
      {PrefKeys::State, 0, 0, false},
      {PrefKeys::State, 99, 99, false},
      {PrefKeys::State, 100, 0, true},
      {PrefKeys::State, -3, 0, true},
      {PrefKeys::CurrentLevel, std::nullopt, 1, false},
      {PrefKeys::CurrentLevel, 4, 4, false},
      {PrefKeys::CurrentLevel, 0, 1, true},
      {PrefKeys::CurrentLevel, 9, 4, true},
      {PrefKeys::Joytick, std::nullopt, 2, false},
      {PrefKeys::Joytick, 0, 0, false},
      {PrefKeys::Joytick, 3, 3, false},
      {PrefKeys::Joytick, 4, 2, true},
      {PrefKeys::Joytick, -1, 2, true},
      {PrefKeys::StickMode, 0, 0, false},
      {PrefKeys::StickMode, 3, 3, false},
      {PrefKeys::StickMode, 5, 2, true},
      // Numbers the game counts with: lives and scores.
      {PrefKeys::CurrentLift, std::nullopt, 1, false},
      {PrefKeys::CurrentLift, 1, 1, false},
      {PrefKeys::CurrentLift, 99, 99, false},
      {PrefKeys::CurrentLift, 0, 1, true},
      {PrefKeys::CurrentLift, -3, 1, true},
      {PrefKeys::CurrentLift, std::numeric_limits<int>::min(), 1, true},
      {PrefKeys::CurrentLift, 100, 99, true},
      {PrefKeys::HighScore, std::numeric_limits<int>::max(), std::numeric_limits<int>::max(),
       false},
      {PrefKeys::HighScore, -5, 0, true},
      {PrefKeys::HighScorePlayer, -1, 0, true},
      {PrefKeys::HiScore, std::numeric_limits<int>::min(), 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key.name) + " " + (c.stored ? std::to_string(*c.stored) : "absent"));
    // Both resets keep rows independent. Without this one, State -3 could pass on the error logged
    // for State 100.
    Log::Clear();
    _store.DeleteAll();
    // Absent rows write nothing, which separates a missing key from a stored zero: Joytick reads 2
    // when absent but 0 when 0 is stored.
    if (c.stored) _store.SetInt(c.key.name, *c.stored);
    const std::string_view name = c.key.name;
    // The last branch takes any name not listed above it as Joytick, so a new key in the table
    // needs its own branch here.
    int read = name == "State"             ? _prefs.GetState()
               : name == "CurrentLevel"    ? _prefs.GetCurrentLevel()
               : name == "CurrentLift"     ? _prefs.GetCurrentLift()
               : name == "HighScore"       ? _prefs.GetHighScore()
               : name == "HighScorePlayer" ? _prefs.GetHighScorePlayer()
               : name == "HiScore"         ? _prefs.GetHiScore()
               : name == "StickMode"       ? _prefs.GetStickMode()
                                           : _prefs.GetJoytick();
    EXPECT_EQ(read, c.read);
    EXPECT_EQ(Log::Contains(LogLevel::Error, c.key.name), c.logged);
  }
}

TEST_F(PrefsTest, TheStickStartsInThePlayersPickElseInTheBuildsMode) {
  EXPECT_EQ(_prefs.GetStickMode(), 2);
  _prefs.SetJoytick(1);
  // With no StickMode stored, the read follows Joytick.
  EXPECT_EQ(_prefs.GetStickMode(), 1);
  _prefs.SetStickMode(0);
  // A stored 0 counts as a pick; only absence leads to Joytick.
  EXPECT_EQ(_prefs.GetStickMode(), 0);
  EXPECT_EQ(_prefs.GetJoytick(), 1) << "the pick leaves the build's key alone";
}

}  // namespace
}  // namespace tb

namespace tb {
namespace {

// Best scores keep the larger value and an unlocked level stays unlocked, whichever side holds it.
// Other keys take this run's value even when it is smaller: State 30 on disk yields to 1. A score
// on disk that is text can't be compared, so this run's 3 is kept.
TEST(PrefsMerge, AFileOpenedLateNeverHasItsProgressTakenBack) {
  using V = PreferenceStore::Value;
  struct Case {
    const char* key;
    V onDisk, thisRun, kept;
  };
  const Case cases[] = {
      {"HighScore", V(16400), V(500), V(16400)},
      {"HighScore", V(100), V(500), V(500)},
      {"HiScore", V(9), V(3), V(9)},
      {"HighScorePlayer", V(9), V(3), V(9)},
      {"UnlockLevel7", V(1), V(0), V(1)},
      {"State", V(30), V(1), V(1)},       // the level picked this run
      {"OnSound", V(1), V(0), V(0)},      // a setting changed this run
      {"CurrentLift", V(5), V(2), V(2)},  // the tank this run carries
      {"HighScore", V(std::string("x")), V(3), V(3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(Prefs::KeepProgress(c.key, c.onDisk, c.thisRun), c.kept);
  }
}

}  // namespace
}  // namespace tb
