// The command line as users, scripts and tools see it: every option, every refusal with
// its exit status and one-line reason, and runs that start from a player's own progress.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "app/run.h"
#include "engine/log/log.h"
#include "engine/storage/app_storage.h"
#include "engine/storage/preference_store.h"
#include "tests/support/temp_folder.h"

namespace tb {
namespace {

using testing::ReadText;
using testing::TempFolder;
using testing::WriteText;

namespace fs = std::filesystem;

const std::string kAssets = std::string(TB_SOURCE_DIR) + "/assets";

// What one call of RunCommandLine left behind. The status starts at -1, which no test here
// expects.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the program inside the test process with both output streams captured. The test library
// allows one capture per stream at a time, so each call has to collect both before the next one
// begins.
Outcome RunArgs(const std::vector<std::string>& args) {
  Outcome outcome;
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  outcome.status = RunCommandLine(args);
  outcome.out = ::testing::internal::GetCapturedStdout();
  outcome.err = ::testing::internal::GetCapturedStderr();
  return outcome;
}

nlohmann::json Summary(const std::string& out) {
  // The last occurrence counts, and everything behind it has to be the JSON; a closing newline is
  // only white space to the parser. The marker is 9 characters long, hence the offset below.
  // Output without a summary gives null.
  auto at = out.rfind("summary: ");
  if (at == std::string::npos) return {};
  return nlohmann::json::parse(out.substr(at + 9), nullptr, false);
}

nlohmann::json ReadJson(const fs::path& path) {
  // With exceptions off, broken or empty text gives a discarded value instead of ending the test
  // with an exception.
  return nlohmann::json::parse(ReadText(path), nullptr, false);
}

// Width and height from a PNG's header.
std::pair<int, int> PngSize(const fs::path& path) {
  std::string png = ReadText(path);
  // A PNG opens with an 8-byte signature, then the header chunk's length and type at 4 bytes each,
  // which puts the width at byte 16 and the height at byte 20. So 24 bytes are needed; anything
  // shorter or without the letters gives 0 by 0, a size no test expects.
  if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) return {0, 0};
  // PNG numbers are big-endian. The casts matter where char is signed: 720 is stored as 00 00 02
  // D0, and D0 would otherwise widen to a negative number and spoil the bytes above it. With the
  // casts it is 2 * 256 + 208 = 720.
  auto be = [&](size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) |
           (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  return {be(16), be(20)};
}

class RunContract : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    // A test that searches the log must not find lines left by the test before it.
    Log::Clear();
  }
  void TearDown() override { Log::SetEcho(true); }

  // A playable run: headless, the source assets, a data folder of its own.
  std::vector<std::string> Headless(std::vector<std::string> args) {
    // Since the data folder is the same on each call, runs within one test build on what earlier
    // ones saved there.
    args.insert(args.end(),
                {"--headless", "--assets", kAssets, "--data-dir", (dir / "data").string()});
    return args;
  }
  std::string Path(const std::string& name) { return (dir / name).string(); }

  TempFolder dir;
};

// Writes the files that the rows name, then plays the rows in order, each as a run of its own. The
// rows share one data folder, so later ones start from what earlier ones left, and a new row must
// not count on empty progress.
TEST_F(RunContract, EveryOptionAndEveryRefusal) {
  const std::string recorded = Path("recorded.jsonl");
  // A small complete recording: a meta line with seed 4 and a start at level 2, then an end line
  // at frame 30, with no input between. The replay rows below look for these numbers.
  WriteText(recorded, R"({"event": "meta", "version": "0.1.0", "seed": 4, "window": [1280, 720], )"
                      R"("ads": "null", "start": ["--level", "2"], "prefs": {}})"
                      "\n{\"event\": \"end\", \"frame\": 30}\n");
  const std::string hugeFrame = Path("huge-frame.jsonl");
  WriteText(hugeFrame,
            "{\"frame\": 3, \"event\": \"key\", \"key\": \"Up\", \"down\": true}\n"
            "{\"frame\": 9223372036854775807, \"event\": \"key\", \"key\": \"Up\", "
            "\"down\": false}\n");
  // A folder under a recording's name: it exists, but is not a regular file.
  fs::create_directories(dir / "folder.jsonl");
  WriteText(dir / "empty.jsonl", "");
  // The length is given because a plain literal would end at its first zero byte.
  WriteText(dir / "nul.jsonl", std::string(4096, '\0'));
  // Asks for a window of a quarter of a billion pixels: refused, the run keeps its own.
  WriteText(dir / "huge-window.jsonl",
            "{\"event\": \"meta\", \"seed\": 4, \"window\": [16384, 16384]}\n"
            "{\"event\": \"end\", \"frame\": 3}\n");
  // A map that cannot be read: the battle of level 3 is refused.
  fs::copy(kAssets, dir / "assets", fs::copy_options::recursive);
  // The maps are damaged in a copy, so other runs can go on using the source assets. This one
  // breaks off in the middle of its JSON.
  WriteText(dir / "assets/Maps/Map3.json", "{\"height\": 56, \"width\":");
  // This map is well-formed JSON, but its layer holds 2 codes where 56 * 56 = 3136 are due, so it
  // can only be refused by counting them.
  WriteText(dir / "assets/Maps/Map4.json",
            R"({"height": 56, "width": 56, "layers": [{"name": "Terrain", "data": [9, 9]}]})");

  struct Row {
    std::vector<std::string> args;
    int status;
    // Empty text is found in any output; such a row tests the status and whatever its check looks
    // at.
    std::string says;  // in stdout for status 0, in stderr otherwise
    // Called after the checks common to all rows; left empty where those are enough.
    std::function<void(const Outcome&)> check = nullptr;
  };
  // The --seconds rows count on 60 frames a second: 0.5 gives 30 frames, 0.25 gives 15, and 1.01,
  // which comes to 60.6, gives 61. An option may also be valid alone and refused beside another,
  // so the conflicts have rows of their own.
  const std::vector<Row> rows = {
      // Answers without running.
      {{"--help"}, 0, "usage: tank-bastion [options]"},
      {{"--version"}, 0, "tank-bastion 0.1.0"},
      // Bad arguments: exit 2 and one line.
      {{"--bogus"}, 2, "unknown option: --bogus (try --help)"},
      {{"--frames"}, 2, "--frames needs a value: F"},
      {{"--headless=1"}, 2, "--headless takes no value"},
      {{"--data-dir="}, 2, "--data-dir needs a folder"},
      {{"--assets="}, 2, "--assets needs a folder"},
      {{"--replay="}, 2, "--replay needs a file"},
      {{"--record="}, 2, "--record needs a file"},
      {{"--screenshot="}, 2, "--screenshot needs a file"},
      {{"--state-out="}, 2, "--state-out needs a file"},
      {{"--frame-times="}, 2, "--frame-times needs a file"},
      {{"--headless", "--frame-times", "f.txt"}, 2, "--frame-times times a window's frames"},
      {{"--window", "800"}, 2, "--window takes WxH, for example 1280x720"},
      {{"--window", "100x50"}, 2, "--window takes WxH between 160x90 and 16384x16384"},
      {{"--window", "16385x900"}, 2, "--window takes WxH between"},
      {{"--level", "0"}, 2, "--level takes a level from 1 to 99"},
      {{"--level", "100"}, 2, "--level takes a level from 1 to 99"},
      {{"--level", "2x"}, 2, "--level takes a level from 1 to 99"},
      {{"--seed", "-3"}, 2, "--seed takes a whole number"},
      {{"--frames", "-1"}, 2, "--frames takes a whole number of frames from 0 to 600000000"},
      {{"--frames", "600000001"}, 2, "--frames takes a whole number of frames"},
      {{"--seconds", "nan"}, 2, "--seconds takes a number of seconds from 0 to 10000000"},
      {{"--seconds", "-0.5"}, 2, "--seconds takes a number of seconds"},
      {{"--seconds", "1e8"}, 2, "--seconds takes a number of seconds"},
      // The conflicts.
      {{"--frames", "1", "--seconds", "1"}, 2, "--frames and --seconds cannot be used together"},
      {{"--window", "800x600", "--fullscreen"},
       2,
       "--window and --fullscreen cannot be used together"},
      {{"--level", "1", "--editor"}, 2, "--level and --editor cannot be used together"},
      {{"--replay", recorded, "--autoplay"}, 2, "--replay carries the bot's input"},
      {{"--novice", "--level", "1"}, 2, "--novice sets how the bot of --autoplay plays"},
      {Headless({"--replay", recorded, "--level", "2"}), 2, "--replay restores the recorded"},
      {Headless({"--replay", recorded, "--editor"}), 2, "--replay restores the recorded"},
      {Headless({"--replay", recorded, "--seed", "4"}), 2, "--replay restores the recorded"},
      // Runtime errors: exit 1 with a message.
      {Headless({"--replay", "/dev/zero"}), 1, "/dev/zero: not a regular file"},
      {Headless({"--replay", Path("folder.jsonl")}), 1, "folder.jsonl: not a regular file"},
      {Headless({"--replay", Path("missing.jsonl")}), 1, "missing.jsonl: no such file"},
      {Headless({"--replay", Path("empty.jsonl")}), 1, "empty.jsonl: not a recording"},
      {Headless({"--replay", Path("nul.jsonl")}), 1, "nul.jsonl: not a recording"},
      {Headless({"--replay", hugeFrame}), 1,
       "huge-frame.jsonl line 2: frame 9223372036854775807 is not a whole number"},
      {Headless({"--frames", "1", "--screenshot", Path("no/such/folder/x.png")}), 1,
       "cannot write " + Path("no/such/folder/x.png")},
      {Headless({"--frames", "1", "--state-out", Path("no/such/folder/s.json")}), 1,
       "cannot write " + Path("no/such/folder/s.json")},
      {Headless({"--frames", "1", "--record", Path("no/such/folder/r.jsonl")}), 1,
       "cannot write the recording " + Path("no/such/folder/r.jsonl")},
      {{"--headless", "--assets", Path("assets"), "--data-dir", Path("data"), "--level", "3",
        "--frames", "600"},
       1,
       "Map3"},
      {{"--headless", "--assets", Path("assets"), "--data-dir", Path("data"), "--level", "4"},
       1,
       "map Maps/Map4 layer \"Terrain\" holds 2 codes; a 56 x 56 map holds 3136"},
      // Runs: exit 0 and a summary line last.
      {Headless({"--frames", "45", "--state-out", Path("home.json")}), 0, "summary: ",
       [&](const Outcome& o) {
         EXPECT_EQ(Summary(o.out)["frames"], 45);
         // Without --level or --editor a run starts on the home screen.
         EXPECT_EQ(ReadJson(dir / "home.json")["scene"], "Home");
         EXPECT_TRUE(fs::exists(dir / "data" / AppStorage::kPreferenceFile)) << "--data-dir";
       }},
      {Headless({"--seconds", "0.5"}), 0,
       "summary: ", [](const Outcome& o) { EXPECT_EQ(Summary(o.out)["frames"], 30); }},
      {Headless({"--seconds", "1.01"}), 0,
       "summary: ", [](const Outcome& o) { EXPECT_EQ(Summary(o.out)["frames"], 61); }},
      {Headless({"--frames", "0"}), 0,
       "summary: ", [](const Outcome& o) { EXPECT_EQ(Summary(o.out)["frames"], 0); }},
      {Headless({"--level", "7", "--seed", "12", "--frames", "5", "--state-out", Path("l7.json")}),
       0, "summary: ",
       [&](const Outcome& o) {
         EXPECT_EQ(Summary(o.out)["seed"], 12);
         nlohmann::json state = ReadJson(dir / "l7.json");
         EXPECT_EQ(state["scene"], "GameScene");
         EXPECT_EQ(state["gameMode"], "level");
         // Opened once the run has returned, to read what it saved: the level asked for is stored
         // under "State" as well as played.
         PreferenceStore prefs(dir / "data" / AppStorage::kPreferenceFile);
         EXPECT_EQ(prefs.GetInt("State"), 7);
       }},
      {Headless({"--editor", "--frames", "5", "--state-out", Path("editor.json")}), 0, "summary: ",
       [&](const Outcome&) {
         nlohmann::json state = ReadJson(dir / "editor.json");
         EXPECT_EQ(state["scene"], "GameScene");
         // The editor reports the same scene name as a battle, so the mode is what tells the two
         // apart.
         EXPECT_EQ(state["gameMode"], "contruct");
       }},
      {Headless({"--level", "3", "--frames", "3", "--screenshot", Path("shot.png")}), 0,
       "summary: ",
       [&](const Outcome&) { EXPECT_EQ(PngSize(dir / "shot.png"), std::make_pair(1280, 720)); }},
      {Headless({"--replay", recorded, "--state-out", Path("replayed.json")}), 0, "summary: ",
       [&](const Outcome& o) {
         EXPECT_EQ(Summary(o.out)["frames"], 30) << "to the end line";
         EXPECT_EQ(Summary(o.out)["seed"], 4) << "the recorded seed";
         // No level is named on this command line; the battle scene comes from the recording's own
         // start arguments.
         EXPECT_EQ(ReadJson(dir / "replayed.json")["scene"], "GameScene");
       }},
      {Headless({"--replay", Path("huge-window.jsonl"), "--screenshot", Path("huge.png")}), 0,
       "summary: ",
       [&](const Outcome&) { EXPECT_EQ(PngSize(dir / "huge.png"), std::make_pair(1280, 720)); }},
      {Headless({"--replay", recorded, "--frames", "12"}), 0, "summary: ",
       [](const Outcome& o) { EXPECT_EQ(Summary(o.out)["frames"], 12) << "--frames wins"; }},
      {Headless({"--replay", recorded, "--seconds", "0.25"}), 0, "summary: ",
       [](const Outcome& o) { EXPECT_EQ(Summary(o.out)["frames"], 15) << "--seconds wins"; }},
      // A window, on SDL's dummy video driver: no summary, a screenshot of its size.
      {{"--window", "800x600", "--frames", "3", "--assets", kAssets, "--data-dir", Path("data"),
        "--screenshot", Path("window.png")},
       0,
       "",
       [&](const Outcome& o) {
         // The summary is printed for headless runs and for frame-time reports; a plain windowed
         // run has none.
         EXPECT_EQ(o.out.find("summary: "), std::string::npos);
         EXPECT_EQ(PngSize(dir / "window.png"), std::make_pair(800, 600));
       }},
      {{"--fullscreen", "--frames", "2", "--assets", kAssets, "--data-dir", Path("data")}, 0, ""},
      // The frame-time report: a line a drawn frame, and the figures in a summary line.
      {{"--window", "640x360", "--frames", "40", "--assets", kAssets, "--data-dir", Path("data"),
        "--frame-times", Path("frames.txt")},
       0,
       "summary: ",
       [&](const Outcome& o) {
         const nlohmann::json summary = Summary(o.out);
         EXPECT_EQ(summary["frames"], 40);
         // Fewer frames may be drawn than run, because one drawn frame can cover several steps.
         // The report's line count below is therefore held against this number and not against 40.
         const int drawn = summary["drawn_frames"];
         EXPECT_GT(drawn, 5);  // the first frame draws nothing, busy machines step several
         for (const char* figure : {"interval_ms", "work_ms"}) {
           // Real times differ between runs, so only what has to hold of such figures is checked:
           // a median above zero, and percentiles in rising order up to the maximum.
           const nlohmann::json f = summary[figure];
           EXPECT_GT(f["p50"].get<double>(), 0) << figure;
           EXPECT_LE(f["p50"].get<double>(), f["p99"].get<double>()) << figure;
           EXPECT_LE(f["p99"].get<double>(), f["max"].get<double>()) << figure;
         }
         const std::string lines = ReadText(dir / "frames.txt");
         // Searching backwards from position 0 can only match at the very start, so this tests how
         // the text begins.
         EXPECT_EQ(lines.rfind("frame interval_ms work_ms steps\n", 0), 0u);
         // One header line plus one line for each drawn frame: 20 drawn frames would make 21 line
         // ends.
         EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), drawn + 1);
       }},
      {{"--window", "640x360", "--frames", "1", "--assets", kAssets, "--data-dir", Path("data"),
        "--frame-times", Path("no/such/folder/f.txt")},
       1,
       "cannot write " + Path("no/such/folder/f.txt")},
  };
  for (const Row& row : rows) {
    std::string line;
    for (const auto& arg : row.args) line += arg + " ";
    // Puts the whole command line into each failure message; with this many rows the source line
    // alone would not tell which one failed.
    SCOPED_TRACE(line);
    // Whatever a row asks, a run that goes further than it should stays in the test's folder.
    std::vector<std::string> args = row.args;
    // The folder goes in front because behind a lone --frames the added words could be taken for
    // its value. Whole words are compared, so the row with "--data-dir=" gets the extra folder too
    // and still has to be refused.
    if (std::find(args.begin(), args.end(), "--data-dir") == args.end())
      args.insert(args.begin(), {"--data-dir", Path("data")});
    Outcome outcome = RunArgs(args);
    EXPECT_EQ(outcome.status, row.status) << outcome.err;
    const std::string& stream = row.status == 0 ? outcome.out : outcome.err;
    EXPECT_NE(stream.find(row.says), std::string::npos) << stream;
    if (row.status != 0) {
      // One line, named by the program.
      EXPECT_EQ(outcome.err.rfind("tank-bastion: ", 0), 0u) << outcome.err;
      // The first line end must also be the last character, which allows exactly one line. On
      // empty output both sides are npos and equal, so it is the check above that notices silence.
      EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
    }
    if (row.status == 2) {
      // Bad arguments have to be refused before a run begins, and a summary would show that one
      // took place.
      EXPECT_EQ(outcome.out.find("summary: "), std::string::npos) << "ran";
    }
    // The search for the line end starts two characters from the end to step over the closing one.
    // For "a\nb\n" it starts at 2, finds 1, and the last line begins at 2. If there is just one
    // line, npos + 1 wraps round to 0, its start. Rows such as --help print no summary and are
    // left out by the --headless condition.
    if (std::find(row.args.begin(), row.args.end(), "--headless") != row.args.end() &&
        row.status == 0) {
      // The summary is the last line.
      EXPECT_EQ(outcome.out.rfind("summary: "), outcome.out.rfind('\n', outcome.out.size() - 2) + 1)
          << outcome.out;
    }
    if (row.check) row.check(outcome);
  }
}

// The drawn seed is reported in three places that must agree: the summary, the log and the
// recording's meta line. Giving it back by hand must then lead to the same final state.
TEST_F(RunContract, EveryLaunchWithoutASeedPlaysAFreshBattleThatCanBeRepeated) {
  std::vector<uint64_t> seeds;
  for (int run = 0; run < 2; ++run) {
    // Otherwise the seed line searched for below could be one from the pass before.
    Log::Clear();
    const std::string record = Path("run" + std::to_string(run) + ".jsonl");
    Outcome o = RunArgs(Headless({"--level", "1", "--frames", "200", "--record", record,
                                  "--state-out", Path("first.json")}));
    ASSERT_EQ(o.status, 0) << o.err;
    nlohmann::json summary = Summary(o.out);
    // The type is checked first because get would throw on a missing seed and hide the output that
    // explains it.
    ASSERT_TRUE(summary["seed"].is_number_unsigned()) << o.out;
    const uint64_t seed = summary["seed"].get<uint64_t>();
    seeds.push_back(seed);
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "seed " + std::to_string(seed)));
    // The meta line comes first in a recording, so the text up to the first line end is parsed by
    // itself.
    auto meta = nlohmann::json::parse(ReadText(record).substr(0, ReadText(record).find('\n')));
    EXPECT_EQ(meta["seed"], seed) << "the recording can repeat the run";

    // The same seed by hand is the same battle.
    o = RunArgs(Headless({"--level", "1", "--frames", "200", "--seed", std::to_string(seed),
                          "--state-out", Path("again.json")}));
    ASSERT_EQ(o.status, 0) << o.err;
    // Both runs use the same data folder, so the repeat starts from what the first one left there
    // and must still end the same way.
    nlohmann::json first = ReadJson(dir / "first.json"), again = ReadJson(dir / "again.json");
    first.erase("sim_us_per_frame");
    again.erase("sim_us_per_frame");
    EXPECT_EQ(first, again);
  }
  EXPECT_NE(seeds[0], seeds[1]) << "two launches drew the same seed";
}

// A run recorded over a player's own progress replays from the recording alone, and the
// replay leaves the player's folder as it was.
TEST_F(RunContract, WithoutADataDirTheProgressIsFoundWhereEarlierBuildsSavedIt) {
  // Written out by hand, not taken from the code: a different folder would lose every
  // player's saved progress.
  const fs::path data = dir / "xdg/tank-bastion";
  // The folder has to be there before the store can make its file in it.
  fs::create_directories(data);
  {
    // The block ends the store's life before the run opens the same file.
    PreferenceStore prefs(data / AppStorage::kPreferenceFile);
    prefs.SetInt("HighScore", 4200);
    ASSERT_TRUE(prefs.Flush());
  }
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied because the pointer from getenv may no longer be good after setenv. Later on, the
  // pointer itself only tells whether the variable was set at all.
  const std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
  // Headless is not used here, since it would add the --data-dir that this test has to do without.
  Outcome o =
      RunArgs({"--headless", "--assets", kAssets, "--frames", "2", "--record", Path("run.jsonl")});
  // The environment belongs to the whole process, so it is put back before the first ASSERT, which
  // would leave the function on failure. A variable that was not set is removed again, not left
  // empty.
  if (old) {
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
  ASSERT_EQ(o.status, 0) << o.err;
  const std::string recording = ReadText(dir / "run.jsonl");
  auto meta = nlohmann::json::parse(recording.substr(0, recording.find('\n')), nullptr, false);
  // The meta line lists the progress the run began with, so this score shows that the folder above
  // was found and read.
  EXPECT_EQ(meta["prefs"]["HighScore"], 4200);
}

TEST_F(RunContract, ARecordingFromExistingProgressReplaysFromTheFileAlone) {
  const fs::path data = dir / "data";
  fs::create_directories(data);
  {
    // Flushed and closed within this block, so the file is complete before SQLite opens it
    // directly below.
    PreferenceStore prefs(data / AppStorage::kPreferenceFile);
    prefs.SetInt("State", 5);
    for (int n = 1; n <= 5; ++n) prefs.SetInt("UnlockLevel" + std::to_string(n), 1);
    prefs.SetInt("HighScore", 4200);
    prefs.SetInt("Save", 1);
    prefs.SetInt("CurrentLift", 6);
    prefs.SetInt("CurrentLevel", 3);
    prefs.SetInt("HasGun", 1);
    prefs.SetInt("OnSound", 1);
    ASSERT_TRUE(prefs.Flush());
  }
  // A cross-promotion list stored by an older build, not UTF-8: recording must not stop.
  {
    // Goes around the store and writes with SQL to get bytes into a text column that are not valid
    // UTF-8; the cast from a blob does not check them. The prefs table must exist by now, which is
    // why the store's block comes first.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((data / AppStorage::kPreferenceFile).c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db,
                           "INSERT INTO prefs(key, value) VALUES('moregame', "
                           "CAST(X'636166e920ff6c697374' AS TEXT))",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Closed before the run, so that no second connection is open on the file.
    sqlite3_close(db);
  }
  Outcome o = RunArgs(Headless({"--level", "5", "--autoplay", "--frames", "900", "--record",
                                Path("run.jsonl"), "--state-out", Path("recorded.json")}));
  ASSERT_EQ(o.status, 0) << o.err;
  // Taken after the recorded run, which may save progress of its own. From here on only the replay
  // could change the file.
  const std::string before = ReadText(data / AppStorage::kPreferenceFile);
  const std::string recording = ReadText(dir / "run.jsonl");
  auto meta = nlohmann::json::parse(recording.substr(0, recording.find('\n')), nullptr, false);
  ASSERT_TRUE(meta.is_object());
  // The bytes EF BF BD are U+FFFD, the Unicode replacement character: it stands in the recording
  // for each byte that was not valid, and the text around it is kept.
  EXPECT_EQ(meta["prefs"]["moregame"], "caf\xef\xbf\xbd \xef\xbf\xbdlist");
  // The progress the run started from, carried tank included, is in the file.
  EXPECT_EQ(meta["prefs"]["State"], 5);
  EXPECT_EQ(meta["prefs"]["UnlockLevel5"], 1);
  EXPECT_EQ(meta["prefs"]["HighScore"], 4200);
  EXPECT_EQ(meta["prefs"]["Save"], 1);
  EXPECT_EQ(meta["prefs"]["CurrentLift"], 6);
  EXPECT_EQ(meta["prefs"]["CurrentLevel"], 3);
  // Compared as text, spaces and line end included; the frame is the 900 given with --frames.
  EXPECT_NE(recording.find("{\"event\": \"end\", \"frame\": 900}\n"), std::string::npos);

  // Also called without Headless, so the replay is not pointed at the folder, and the progress has
  // to come from the recording's prefs.
  o = RunArgs({"--headless", "--assets", kAssets, "--replay", Path("run.jsonl"), "--state-out",
               Path("replayed.json")});
  ASSERT_EQ(o.status, 0) << o.err;
  nlohmann::json recorded = ReadJson(dir / "recorded.json");
  nlohmann::json replayed = ReadJson(dir / "replayed.json");
  recorded.erase("sim_us_per_frame");
  replayed.erase("sim_us_per_frame");
  EXPECT_EQ(replayed, recorded);
  EXPECT_EQ(recorded["frames"], 900);
  EXPECT_EQ(ReadText(data / AppStorage::kPreferenceFile), before) << "the replay wrote here";
}

// Every file of a folder, by name, with a hash of its bytes (a failure prints short).
std::map<std::string, size_t> Snapshot(const fs::path& folder) {
  // Keyed by the path below the folder, so a file that was added, removed or renamed makes two
  // snapshots differ just as changed bytes do. Folders themselves are not listed, so an empty one
  // goes unnoticed.
  std::map<std::string, size_t> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file())
      files[fs::relative(entry.path(), folder)] = std::hash<std::string>{}(ReadText(entry));
  }
  return files;
}

// A replay plays on a copy of the folder it is pointed at: whatever the recording starts
// from, the player's own progress is left byte for byte as it was.
TEST_F(RunContract, AReplayLeavesTheDataFolderItIsGivenAsItWas) {
  const fs::path data = dir / "data";
  // A real run first, so that the folder holds what the program itself writes and not only the
  // preferences set below.
  Outcome o = RunArgs(Headless({"--level", "1", "--autoplay", "--seed", "5", "--frames", "60"}));
  ASSERT_EQ(o.status, 0) << o.err;
  {
    PreferenceStore prefs(data / AppStorage::kPreferenceFile);
    prefs.SetInt("State", 3);
    for (int n = 1; n <= 3; ++n) prefs.SetInt("UnlockLevel" + std::to_string(n), 1);
    prefs.SetInt("HasGun", 1);
    prefs.SetInt("HighScore", 16400);
    prefs.SetInt("Save", 1);
    prefs.SetInt("CurrentLift", 6);
    ASSERT_TRUE(prefs.Flush());
  }
  // Taken after the store is closed, so that its own writing is not mistaken for the replay's.
  const auto before = Snapshot(data);
  // Two empty snapshots would be equal, so the comparison is only worth something if the
  // preference file is in it.
  ASSERT_TRUE(before.count(AppStorage::kPreferenceFile));

  // The prefs are empty while the folder's are not, so a replay that wrote its own progress back
  // would show in the snapshot.
  WriteText(dir / "empty-start.jsonl",
            R"({"event": "meta", "seed": 2, "start": ["--level", "1"], "prefs": {}})"
            "\n{\"event\": \"end\", \"frame\": 40}\n");
  // There is no recorded start to restore here, so --level is accepted beside --replay; for a
  // recording with a meta line the table of refusals expects it to be turned down.
  WriteText(dir / "no-meta.jsonl",
            "{\"frame\": 3, \"event\": \"key\", \"key\": \"Escape\", "
            "\"down\": true}\n{\"event\": \"end\", \"frame\": 40}\n");
  o = RunArgs(Headless({"--replay", Path("empty-start.jsonl")}));
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(Snapshot(data), before);
  // A script without a meta line plays on a copy of the folder's progress: the six tanks
  // carried over are there.
  o = RunArgs(Headless(
      {"--replay", Path("no-meta.jsonl"), "--level", "2", "--state-out", Path("copy.json")}));
  EXPECT_EQ(o.status, 0) << o.err;
  // The 6 is the "CurrentLift" stored above, so the replay did read the folder's progress; the
  // snapshot after it shows that nothing was written back.
  EXPECT_EQ(ReadJson(dir / "copy.json")["player"]["Life"], 6);
  EXPECT_EQ(Snapshot(data), before);
}

}  // namespace
}  // namespace tb
