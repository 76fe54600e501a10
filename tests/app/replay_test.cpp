/*
 * Plays whole headless battles, records them, replays each recording and compares the two final
 * states as JSON. RecordAndReplay makes both runs and leaves the recording and the state files in
 * the test's temporary folder, where Events then counts the recorded lines, so it has to be called
 * second. Input comes from the bots or from scripted steps that a frame hook queues on the engine.
 * The hooks go to the recorded run only, which leaves the replay nothing but the file. Each test
 * also checks that input was recorded and had an effect, because two runs in which nothing
 * happened would compare equal too.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "app/run.h"
#include "engine/frame/engine.h"
#include "engine/input/input_state.h"
#include "engine/log/log.h"
#include "tests/support/temp_folder.h"

namespace tb {
namespace {

using testing::ReadText;
using testing::TempFolder;

// Whole runs through the app's own run loop: recorded, then replayed from the recording
// alone, must end in the same state (timing aside).
class ReplayTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  void TearDown() override { Log::SetEcho(true); }

  static Options Parse(std::vector<std::string> args) {
    // Added here so that the recorded run and its replay are both headless and use the same
    // assets.
    args.insert(args.end(), {"--headless", "--assets", std::string(TB_SOURCE_DIR) + "/assets"});
    auto parsed = ParseCommandLine(args);
    // Refused arguments are reported as a failure with their message, and the caller goes on with
    // default options instead of meeting an exception.
    if (auto* error = std::get_if<CommandLineError>(&parsed)) {
      ADD_FAILURE() << error->message;
      return {};
    }
    return std::get<Options>(parsed);
  }
  nlohmann::json State(const std::string& name) {
    // With exceptions off, broken text gives a discarded value, which the object check below
    // reports under the file's name.
    nlohmann::json state = nlohmann::json::parse(ReadText(dir / name), nullptr, false);
    EXPECT_TRUE(state.is_object()) << name;
    // This figure is measured in real time and differs between two otherwise equal runs.
    if (state.is_object()) state.erase("sim_us_per_frame");
    return state;
  }
  // Recorded lines by event kind.
  std::map<std::string, int> Events() {
    std::map<std::string, int> count;
    std::ifstream in(dir / "run.jsonl");
    for (std::string line; std::getline(in, line);) {
      auto j = nlohmann::json::parse(line, nullptr, false);
      // Lines that do not parse to an object are skipped, and an object without an event kind is
      // counted under the empty name. A kind that never occurred reads as 0 through the map's
      // operator[].
      if (j.is_object()) ++count[j.value("event", std::string())];
    }
    return count;
  }
  // Records a run, replays it, and returns the recorded run's final state.
  nlohmann::json RecordAndReplay(std::vector<std::string> args, const std::string& frames,
                                 const RunHooks& hooks = {}) {
    args.insert(args.end(),
                {"--frames", frames, "--data-dir", (dir / "data").string(), "--record",
                 (dir / "run.jsonl").string(), "--state-out", (dir / "recorded.json").string()});
    EXPECT_EQ(tb::Run(Parse(args), hooks), 0);
    // Level, seed, players and hooks are not passed again; the recording has to supply them. The
    // frame count is, so that both runs stop at the same point.
    EXPECT_EQ(tb::Run(Parse({"--replay", (dir / "run.jsonl").string(), "--frames", frames,
                             "--state-out", (dir / "replayed.json").string()})),
              0);
    nlohmann::json recorded = State("recorded.json");
    EXPECT_EQ(recorded, State("replayed.json"));
    return recorded;
  }

  TempFolder dir;
};

TEST_F(ReplayTest, ABotsRunReplaysWithoutTheBot) {
  // At 60 frames a second, 2400 frames are the 40 seconds named below.
  nlohmann::json state = RecordAndReplay({"--autoplay", "--level", "1", "--seed", "11"}, "2400");
  // The bot played: its fingers are in the file, and it hit something.
  std::map<std::string, int> events = Events();
  EXPECT_EQ(events["meta"], 1);
  EXPECT_GT(events["pointer"], 100);
  EXPECT_EQ(events["key"], 0);
  EXPECT_GT(state["Score"].get<int>(), 0);
  EXPECT_EQ(state["GameState"], 0) << "still fighting after 40 s";
}

TEST_F(ReplayTest, APersonsHandWrittenInputReplaysTheSameWay) {
  // Events queued after a frame are applied at the start of the next, as a device's are.
  struct Step {
    // Compared for equality with the number of frames run so far, so a step acts once; steps on
    // the same frame act in script order.
    int64_t frame;
    std::function<void(InputState&)> act;
  };
  // The captures are copies because the returned function is called long after the arguments are
  // gone.
  auto key = [](Key k, bool down) { return [=](InputState& s) { s.QueueKey(k, down); }; };
  auto touch = [](int id, PointerPhase phase, float x, float y) {
    return [=](InputState& s) { s.QueuePointer({id, phase, {x, y}}); };
  };
  // The battle starts after the curtain (about 2.5 s): drive up with the arrow key, fire
  // with Space, then steer left on the stick while tapping the fire button.
  std::vector<Step> script = {
      {180, key(Key::Up, true)},
      {200, key(Key::Space, true)},
      {203, key(Key::Space, false)},
      {230, key(Key::Up, false)},
      {260, touch(0, PointerPhase::Down, 170, 550)},
      {262, touch(0, PointerPhase::Move, 150, 550)},
      {264, touch(0, PointerPhase::Move, 120, 552)},
      {266, touch(0, PointerPhase::Move, 100, 553)},
      {270, touch(1, PointerPhase::Down, 1140, 580)},
      {272, touch(1, PointerPhase::Up, 1140, 580)},
      {300, touch(0, PointerPhase::Up, 100, 553)},
      {320, key(Key::Right, true)},
      {333, key(Key::Right, false)},
  };
  // Set by the started hook and used by the frame hook, which reaches the input state through it.
  Engine* engine = nullptr;
  RunHooks hooks;
  hooks.started = [&](Engine& e) { engine = &e; };
  hooks.frame = [&](int64_t ran) {
    for (const Step& step : script) {
      if (step.frame == ran) step.act(engine->GetInput());
    }
    // The hook never ends the run; --frames does.
    return true;
  };
  nlohmann::json state = RecordAndReplay({"--level", "1", "--seed", "3"}, "420", hooks);

  std::map<std::string, int> events = Events();
  // Three keys, each pressed and released, make 6.
  EXPECT_EQ(events["key"], 6);
  // The first finger gives a down, three moves and an up, the second a down and an up: 5 + 2 = 7.
  EXPECT_EQ(events["pointer"], 7);
  // The input moved the tank off its start.
  EXPECT_NE(state["player"]["y"].get<double>(), -2.88);
  EXPECT_NE(state["player"]["x"].get<double>(), -0.72);
}

TEST_F(ReplayTest, BothKeySetsDriveTheirOwnTankWithTwoPlayersAndTheOneTankWithOne) {
  // W for player one, then the arrow Right for player two (into its start's clear cells),
  // and player two's gamepad fires.
  auto key = [](Key k, bool down) { return [=](InputState& s) { s.QueueKey(k, down); }; };
  // A gamepad event carries its slot besides the key. Slot 1 is the one that fires for player two
  // here.
  auto pad = [](int slot, Key k, bool down) {
    return [=](InputState& s) {
      InputEvent e;
      e.kind = InputEvent::Kind::Pad;
      e.pad = slot;
      e.key = k;
      e.down = down;
      s.Queue(e);
    };
  };
  const std::vector<std::pair<int64_t, std::function<void(InputState&)>>> script = {
      {180, key(Key::W, true)},        {200, key(Key::W, false)},
      {220, key(Key::Right, true)},    {232, key(Key::Right, false)},
      {250, pad(1, Key::Space, true)}, {252, pad(1, Key::Space, false)},
  };
  for (const std::string players : {"1", "2"}) {
    SCOPED_TRACE(players + " player(s)");
    // Both passes record into the same folder. Without this the second would start from the
    // progress the first one saved.
    std::filesystem::remove_all(dir / "data");
    Engine* engine = nullptr;
    RunHooks hooks;
    hooks.started = [&](Engine& e) { engine = &e; };
    hooks.frame = [&](int64_t ran) {
      for (const auto& [frame, act] : script) {
        if (frame == ran) act(engine->GetInput());
      }
      return true;
    };
    nlohmann::json state =
        RecordAndReplay({"--level", "1", "--seed", "3", "--players", players}, "300", hooks);
    std::map<std::string, int> events = Events();
    // W and Right, each pressed and released, make 4 key events; the gamepad's press and release
    // are counted apart as 2.
    EXPECT_EQ(events["key"], 4);
    EXPECT_EQ(events["pad"], 2);
    const nlohmann::json& one = state["players"][0];
    EXPECT_GT(one["y"].get<double>(), -2.88) << "W drives player one";
    if (players == "1") {
      ASSERT_EQ(state["players"].size(), 1u);
      // The tank starts at x -0.72, so a larger x means that Right moved it.
      EXPECT_GT(one["x"].get<double>(), -0.72) << "so do the arrows, alone";
      continue;
    }
    ASSERT_EQ(state["players"].size(), 2u);
    const nlohmann::json& two = state["players"][1];
    // An exact comparison works because a tank that was never driven sideways still has its start
    // value. Player two starts at x 0.72 and y -2.88 and was only driven to the right.
    EXPECT_EQ(one["x"].get<double>(), -0.72) << "the arrows are not player one's";
    EXPECT_GT(two["x"].get<double>(), 0.72);
    EXPECT_EQ(two["y"].get<double>(), -2.88);
    // The single "player" object has the same fields as the first entry of "players" except these
    // extras, so they are removed from a copy before comparing. Erasing a key that is absent does
    // nothing.
    EXPECT_EQ(state["player"], [&] {
      nlohmann::json first = one;
      for (const char* extra : {"Out", "Stunned", "Score", "Kills", "Gifts", "bot"})
        first.erase(extra);
      return first;
    }()) << "\"player\" stays player one";
  }
}

TEST_F(ReplayTest, TwoBotsReplayWithoutEitherBot) {
  nlohmann::json state = RecordAndReplay(
      {"--autoplay", "--players", "2", "--partner", "bot", "--level", "1", "--seed", "5"}, "2400");
  std::map<std::string, int> events = Events();
  // The two bots leave different kinds of events, which shows in the recording that both of them
  // played.
  EXPECT_GT(events["pointer"], 100) << "player one's fingers";
  EXPECT_GT(events["key"], 50) << "player two's keys";
  ASSERT_EQ(state["players"].size(), 2u);
  EXPECT_TRUE(state["players"][1]["bot"].get<bool>());
  // The battle's score has to be the sum of the two players' own scores.
  EXPECT_EQ(state["players"][0]["Score"].get<int>() + state["players"][1]["Score"].get<int>(),
            state["Score"].get<int>());
  EXPECT_GT(state["players"][1]["Score"].get<int>(), 0) << "the partner fought too";
}

}  // namespace
}  // namespace tb
