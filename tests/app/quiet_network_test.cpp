/*
 * Runs the whole app in a small window from inside the test process and looks at what its network
 * service did, then feeds the settings parser and loader good and broken text. VisitMenu drives a
 * run through RunHooks and copies counters, switch and scene name into a Seen, which the test
 * examines after the run has ended. A test that wants its own settings writes the file into the
 * data folder before that call. The log echo, the network switch and the current store settings
 * are shared by the whole process, so they are reset once a test is done.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/command_line.h"
#include "app/run.h"
#include "engine/frame/engine.h"
#include "engine/log/log.h"
#include "engine/net/net_service.h"
#include "engine/net/network.h"
#include "game/store/network_settings.h"
#include "game/store/store_settings.h"
#include "tests/support/loopback_server.h"
#include "tests/support/temp_folder.h"

namespace tb {
namespace {

using testing::ReadText;
using testing::TempFolder;
using testing::WriteText;

// A windowed run (the kind that may use the network) from the home screen into the menu
// and its promotion strip, watching the run's network service.
class QuietNetworkTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  void TearDown() override {
    // A windowed run leaves the switch on and its settings in place.
    Network::SetEnabled(false);
    StoreSettings::SetCurrent({});
    Log::SetEcho(true);
  }

  // Holds what the frame hook saw on its last call. The scene name is a copy, so it can be read
  // after the run is over.
  struct Seen {
    NetService::Counts counts;
    bool networkOn = false;
    std::string scene;
  };

  // 90 frames, unpaced, then on while `waiting` says so (a loopback answer takes wall time
  // that unpaced frames do not wait for), for a few seconds at most.
  Seen VisitMenu(const std::function<bool()>& waiting = {}) {
    Seen seen;
    RunHooks hooks;
    hooks.unpaced = true;
    // The clock starts before the run does, so start-up and the first 90 frames use up part of the
    // ten seconds.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Each call overwrites the last one's values. Returning true asks for another frame, false
    // ends the run.
    hooks.frame = [&](int64_t frames) {
      if (frames == 10) Engine::Current().LoadScene("State");
      seen.counts = NetService::Current().Count();
      seen.networkOn = Network::Enabled();
      seen.scene = Engine::Current().ActiveScene().Name();
      if (frames < 90) return true;
      // Without a condition the run ends at frame 90; with one it goes on until the condition
      // turns false or the deadline passes.
      if (!waiting || !waiting()) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return std::chrono::steady_clock::now() < giveUp;
    };
    auto parsed = ParseCommandLine({"--window", "640x360", "--data-dir", Data().string(),
                                    "--assets", std::string(TB_SOURCE_DIR) + "/assets"});
    // If the arguments were refused, std::get throws and the test fails before anything runs.
    EXPECT_EQ(tb::Run(std::get<Options>(parsed), hooks), 0);
    return seen;
  }
  std::filesystem::path Data() const { return dir.Path() / "data"; }

  TempFolder dir;
};

TEST_F(QuietNetworkTest, ByDefaultAMenuVisitOpensNoSocketAndSpellsOutTheSettings) {
  Seen seen = VisitMenu();
  EXPECT_EQ(seen.scene, "State");
  EXPECT_TRUE(seen.networkOn);  // quiet by its settings, not because the run was headless
  EXPECT_EQ(seen.counts.transfers, 0u);
  EXPECT_EQ(seen.counts.socketsOpened, 0u);
  // None refused as well as none opened: the run did not even try to connect.
  EXPECT_EQ(seen.counts.socketsRefused, 0u);

  std::string error;
  // The test wrote no settings file, so the one read here must come from the run itself.
  NetworkSettings written =
      ParseNetworkSettings(ReadText(Data() / NetworkSettings::kFileName), &error);
  EXPECT_TRUE(error.empty()) << error;
  EXPECT_FALSE(written.versionCheck);
  EXPECT_TRUE(written.moreGameFeed.empty());
  EXPECT_TRUE(written.moreGame2Feed.empty());
  EXPECT_EQ(written.storeAddress, "https://play.google.com");
}

TEST_F(QuietNetworkTest, WhatTheSettingsTurnOnIsAskedFor) {
  testing_support::LoopbackServer server;
  server.Http().Get("/store/apps/details", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<html>no version here</html>", "text/html");
  });
  server.Http().Get("/list", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"data":{"list_advertise":[]}})", "application/json");
  });
  // The run has not created its data folder yet, and the settings must be in it before the run
  // starts.
  std::filesystem::create_directories(Data());
  WriteText(Data() / NetworkSettings::kFileName,
            R"({"store_address": ")" + server.Origin() +
                R"(", "version_check": true, "more_game2_feed": ")" + server.Url("/list") +
                R"(", "allow_loopback": true})");
  // Two requests are due: the version check and the one feed named above. The other feed is left
  // out of the file.
  Seen seen = VisitMenu([&] { return server.Hits() < 2; });
  EXPECT_EQ(seen.counts.transfers, 2u);
  // Both requests go to the same server, so one connection may serve the two; the count of sockets
  // is only bounded from below.
  EXPECT_GE(seen.counts.socketsOpened, 1u);
  EXPECT_EQ(server.Hits(), 2);
}

TEST(NetworkSettings, BadValuesAreLoggedAndTheRestKept) {
  struct Case {
    std::string json;
    bool versionCheck;
    std::string feed;
    std::string error;
  };
  // A value of the wrong type costs only its own field: in the second row "yes" leaves the version
  // check off while the feed beside it is still taken. Text that is not an object leaves the
  // defaults.
  const Case cases[] = {
      {R"({"version_check": true, "more_game_feed": "https://p/x"})", true, "https://p/x", ""},
      {R"({"version_check": "yes", "more_game_feed": "https://p/x"})", false, "https://p/x",
       "\"version_check\" has the wrong type"},
      {R"({"more_game_feed": 7})", false, "", "\"more_game_feed\" has the wrong type"},
      {"[1, 2]", false, "", "not a JSON object"},
      {"{", false, "", "not a JSON object"},
      {"", false, "", "not a JSON object"},
  };
  for (const Case& c : cases) {
    std::string error;
    NetworkSettings s = ParseNetworkSettings(c.json, &error);
    EXPECT_EQ(s.versionCheck, c.versionCheck) << c.json;
    EXPECT_EQ(s.moreGameFeed, c.feed) << c.json;
    // An empty expected error is found in any text, so this check says nothing about the good row;
    // the next one requires an empty error there.
    EXPECT_NE(error.find(c.error), std::string::npos) << c.json << ": " << error;
    EXPECT_EQ(error.empty(), c.error.empty()) << c.json;
    EXPECT_FALSE(s.allowLoopback) << c.json;
  }
}

TEST(NetworkSettings, AnUnreadableFileIsLeftAloneAndTheNetworkStaysOff) {
  // There is no fixture here to mute the log, so the test switches the echo off and on itself.
  Log::SetEcho(false);
  TempFolder dir;
  const std::filesystem::path file = dir.Path() / NetworkSettings::kFileName;
  WriteText(file, R"({"version_check": tru)");
  NetworkSettings s = LoadNetworkSettings(file);
  EXPECT_FALSE(s.versionCheck);
  // The broken text must still be there unchanged, not replaced by a file of defaults.
  EXPECT_EQ(ReadText(file), R"({"version_check": tru)");
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "network settings"));
  Log::SetEcho(true);
}

}  // namespace
}  // namespace tb
