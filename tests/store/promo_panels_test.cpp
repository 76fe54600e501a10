/*
 * Drives the two promotion panels and the menu's version check against an HTTP server on loopback,
 * stepping the engine frame by frame. A test first registers canned answers, then points the store
 * settings at them, then shows the panel or loads the menu scene, and runs frames until the
 * requests have settled. The outcome is read from tiles, log lines, preferences, opened links and
 * the requests the server recorded. The store settings, the network switch and the default picture
 * decoder are process-wide, so the fixture installs them before a test and puts them back after
 * it.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "engine/net/network.h"
#include "engine/net/sdl/sdl_picture_decoder.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "game/menus/state_menu.h"
#include "game/store/app_info.h"
#include "game/store/more_game.h"
#include "game/store/more_game2.h"
#include "game/store/more_game_item.h"
#include "game/store/store_settings.h"
#include "game/store/version_check.h"
#include "game/store/web_pictures.h"
#include "scenes/menu_scenes.h"
#include "scenes/scene_list.h"
#include "tests/menus/scene_fixture.h"
#include "tests/support/loopback_server.h"
#include "tests/support/temp_folder.h"

namespace tb {
namespace {

using testing_support::LoopbackServer;
using testing_support::SilentServer;

// A w x h PNG in one colour, as a promotion service would serve it.
std::string Png(const std::filesystem::path& folder, int w, int h) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(surface, nullptr, 0xFF20A040u);
  // Calls with the same folder overwrite one file, which is harmless because the bytes are read
  // back before returning.
  const std::string path = (folder / "picture.png").string();
  IMG_SavePNG(surface, path.c_str());
  SDL_FreeSurface(surface);
  return tb::testing::ReadText(path);
}

std::string XmlFeed(int items, const std::string& origin) {
  std::string xml = "<?xml version=\"1.0\"?><root><games>";
  for (int i = 0; i < items; ++i) {
    const std::string n = std::to_string(i);
    xml += "<item><game>Game " + n + "</game><link>https://games.example/" + n + "</link><image>" +
           origin + "/pic" + n + ".png</image></item>";
  }
  return xml + "</games></root>";
}

// Member order matters here: members are destroyed in reverse, so the network client goes first,
// then the server with its thread, and last the request list and mutex that this thread writes
// through.
class PromoTest : public testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    net.AttachTo(engine());
    Network::SetEnabled(true);
    HttpClient::SetDefaultPictureDecoder(&DecodePictureWithSdl);
    // The untouched copy is what TearDown restores; the second copy becomes the base that
    // Endpoints builds on.
    _original = StoreSettings::Current();
    _settings = _original;
    // The menu's version check asks the loopback server, never the real store.
    _settings.storeWebAddress = server.Origin();
    _settings.versionCheck = true;
    StoreSettings::SetCurrent(_settings);
    MoreGame::SetTemplateBuilder(BuildMoreGameTemplate);
  }
  // Detaching comes first and clears the engine pointer held by the network helper, so its
  // destructor cannot later call into an engine that the base has let go.
  void TearDown() override {
    net.Detach();
    SceneTest::TearDown();
    StoreSettings::SetCurrent(_original);
    HttpClient::SetDefaultPictureDecoder({});
    Network::SetEnabled(false);
  }

  // The body and status are captured by value because the handler runs on the server's thread long
  // after this call has returned.
  void Serve(const std::string& path, std::string body, int status = 200) {
    server.Http().Get(path, [body, status](const httplib::Request&, httplib::Response& res) {
      res.status = status;
      res.set_content(body, "application/octet-stream");
    });
  }
  // Builds on the fixture's settings, not the current ones, so a second call replaces both feed
  // addresses while the loopback store address and the version check stay in force.
  void Endpoints(std::string feed1, std::string feed2) {
    StoreSettings settings = _settings;
    settings.moreGameFeed = std::move(feed1);
    settings.moreGame2Feed = std::move(feed2);
    StoreSettings::SetCurrent(settings);
  }
  // Frames a millisecond apart, as a window would run them, until `done`.
  template <typename Done>
  void RunUntil(Done done) {
    // The sleep gives the server's thread real time to answer; without it 5000 frames could pass
    // before a reply arrives. The limit therefore amounts to at least five seconds.
    for (int i = 0; i < 5000 && !done(); ++i) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A fatal assertion returns only from this helper, so after a timeout the calling test is
    // marked failed but carries on with its next line.
    ASSERT_TRUE(done());
  }
  // Needs a live panel and an index within its tile list; neither is checked.
  MoreGameItem& Tile(int i) { return *MoreGame::Instance->Moregames[static_cast<size_t>(i)]; }
  UiImage& TileImage(int i) { return *Tile(i).Owner().GetComponent<UiImage>(); }
  // True once neither the feed nor a tile is loading. Failure settles a panel as well as success
  // does, so tests that expect pictures also wait for HasPicture. With no panel yet the answer is
  // false, which keeps a wait going.
  bool PanelSettled() {
    MoreGame* panel = MoreGame::Instance.Get();
    if (!panel) return false;
    if (panel->Loading()) return false;
    for (auto& tile : panel->Moregames)
      if (tile && tile->Loading()) return false;
    return true;
  }
  // Compares the path without its query, so a request for /store/apps/details?id=x counts as
  // /store/apps/details.
  int Hits(const std::string& path) {
    int n = 0;
    for (const std::string& p : Requested())
      if (p == path) ++n;
    return n;
  }
  // Call it before the requests of interest, since earlier ones are not recorded. The logger runs
  // on the server's thread, hence the lock.
  void Count() {
    server.Http().set_logger([this](const httplib::Request& req, const httplib::Response&) {
      std::lock_guard<std::mutex> lock(_mutex);
      requested.push_back(req.path);
    });
  }
  // Returns a copy made under the lock, so the caller can walk it while the server goes on
  // logging.
  std::vector<std::string> Requested() {
    std::lock_guard<std::mutex> lock(_mutex);
    return requested;
  }

  // What the server's logger writes to outlives the server, whose thread may still be
  // answering a request as the test ends.
  std::mutex _mutex;
  std::vector<std::string> requested;
  LoopbackServer server;
  testing_support::TestNet net;
  testing::TempFolder scratch;

 private:
  StoreSettings _original;
  StoreSettings _settings;
};

TEST_F(PromoTest, FeedOfFiveItemsFillsTheTwoTilesWithFittedPictures) {
  Count();
  Serve("/feed", XmlFeed(5, server.Origin()));
  Serve("/pic0.png", Png(scratch.Path(), 100, 60));    // fits its 140 x 140 slot
  Serve("/pic1.png", Png(scratch.Path(), 1024, 256));  // would cover the screen
  for (int i = 2; i < 5; ++i) Serve("/pic" + std::to_string(i) + ".png", "never asked");
  Endpoints(server.Url("/feed"), "");
  Time::SetTimeScale(0);  // a paused game still shows the tiles

  MoreGame::ShowMoreGame();
  ASSERT_TRUE(MoreGame::Instance);
  RunUntil([&] { return PanelSettled() && Tile(1).HasPicture(); });
  Frames(30);  // 0.3 s of unscaled time and a little more

  EXPECT_TRUE(MoreGame::Instance->IsDone);
  EXPECT_TRUE(Log::Contains("Load moregame Successed"));
  EXPECT_TRUE(Log::Contains("Moregame link: " + server.Origin() + "/pic1.png"));
  EXPECT_EQ(Tile(0).GameName(), "Game 0");
  EXPECT_EQ(Tile(1).GameLink(), "https://games.example/1");
  // The first picture fits the slot and keeps its size. The second is scaled by 140 / 1024, which
  // gives a height of 256 * 140 / 1024 = 35.
  auto sizeOf = [&](int i) { return Tile(i).Owner().GetComponent<RectTransform>()->SizeDelta(); };
  EXPECT_EQ(sizeOf(0), (Vector2{100, 60}));
  EXPECT_EQ(sizeOf(1), (Vector2{140, 35}));  // scaled down, shape kept
  for (int i = 0; i < 2; ++i) {
    const Picture* picture = WebPictures::Find(TileImage(i).picture);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(TileImage(i).color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(Tile(i).Owner().LocalScale().x, 1);
  }
  // Kept small in memory whatever the feed serves.
  EXPECT_EQ(WebPictures::Find(TileImage(1).picture)->width, WebPictures::kMaxSide);
  // The source is 1024 x 256, four to one, so capping the long side leaves a quarter of the cap
  // for the short one.
  EXPECT_EQ(WebPictures::Find(TileImage(1).picture)->height, WebPictures::kMaxSide / 4);
  std::vector<std::string> asked = Requested();
  EXPECT_EQ(asked.size(), 3u);  // the feed and two pictures, nothing of items 3 to 5

  Tap(&Tile(1).Owner());
  ASSERT_EQ(opener.Opened().size(), 1u);
  EXPECT_EQ(opener.Opened()[0], "https://games.example/1");

  // Hidden in the battle, where it would take the taps meant for the controls; back with
  // its animation in the menu.
  RegisterScenes();
  engine().LoadScene("GameScene");
  Frames(1);
  EXPECT_FALSE(Tile(0).Owner().ActiveSelf());
  EXPECT_FALSE(Tile(1).Owner().ActiveSelf());
  // The tap lands where the tile was; the count of opened links staying at 1 shows that a hidden
  // tile does not react.
  Tap(&Tile(1).Owner());
  EXPECT_EQ(opener.Opened().size(), 1u);
  engine().LoadScene("State");
  Frames(1);
  EXPECT_EQ(Requested().size(), 3u);  // the same panel, not loaded again
  EXPECT_TRUE(Tile(0).Owner().ActiveSelf());
  // Showing the tile restarts its animation: one frame after the return it is still at the
  // starting scale, and 20 frames later it is at full size.
  EXPECT_EQ(Tile(0).Owner().LocalScale().x, MoreGameItem::kStartScale);
  Frames(20);
  EXPECT_EQ(Tile(0).Owner().LocalScale().x, 1);
}

TEST_F(PromoTest, ShortOrBrokenFeedsLeaveTheTilesEmpty) {
  Serve("/one", XmlFeed(1, server.Origin()));
  Serve("/pic0.png", Png(scratch.Path(), 8, 8));
  Endpoints(server.Url("/one"), "");
  MoreGame::ShowMoreGame();
  RunUntil([&] { return PanelSettled() && Tile(0).HasPicture(); });
  // One item for two tiles: the first tile gets its picture, yet the panel does not count as done
  // although nothing is loading any more.
  EXPECT_FALSE(MoreGame::Instance->IsDone);
  EXPECT_FALSE(Tile(1).HasPicture());
  EXPECT_FALSE(TileImage(1).raycastTarget);  // an empty tile takes no taps
  // Not filled: showing again does nothing.
  MoreGame::HideMoreGame();
  MoreGame::ShowMoreGame();
  EXPECT_FALSE(Tile(0).Owner().ActiveSelf());
}

TEST_F(PromoTest, FeedFailuresHideThePanelQuietly) {
  std::string huge = Png(scratch.Path(), 2, 2);
  // A PNG keeps its width as a big-endian 32-bit number at offset 16, after the 8-byte signature
  // and the length and type of the first chunk. The bytes 00 00 C3 50 read as 50000.
  huge[16] = huge[17] = 0;  // claims 50000 pixels across
  huge[18] = static_cast<char>(0xC3);
  huge[19] = 0x50;
  Serve("/huge.png", huge);
  Serve("/500", "down", 500);
  // The feed itself parses, so the panel stays shown while its pictures and links are refused one
  // by one. The outer elements are named r and l, unlike those of XmlFeed, and the items must
  // still be found.
  Serve("/hostile",
        "<r><l><item><game>x</game><link>javascript:alert(1)</link><image>" + server.Origin() +
            "/huge.png</image></item><item><game>y</game><link>file:///etc/passwd</link>"
            "<image>ftp://127.0.0.1/a.png</image></item></l></r>");
  struct Case {
    std::string feed;
    bool shown;
    std::string log;
  };
  for (const Case& c :
       {Case{"", false, "no feed address"}, Case{server.Url("/500"), false, "Load moregame failed"},
        Case{server.Url("/hostile"), true, "Moregame picture failed"}}) {
    // Gives each case a newly set up fixture. TearDown has to come first: SetUp saves the current
    // settings as the originals, and would otherwise save those of the previous case. The server
    // is a member, so its handlers survive the round.
    TearDown();
    SetUp();
    Endpoints(c.feed, "");
    MoreGame::ShowMoreGame();
    Frames(1);
    RunUntil([&] { return PanelSettled(); });
    MoreGame* panel = MoreGame::Instance.Get();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Owner().ActiveSelf(), c.shown) << c.feed;
    EXPECT_TRUE(Log::Contains(c.log)) << c.feed;
    if (!c.shown) continue;
    // Refused pictures leave the tiles empty; refused links open nothing.
    for (int i = 0; i < 2; ++i) {
      EXPECT_FALSE(Tile(i).HasPicture());
      // Calls the handler directly, because an empty tile takes no taps and a simulated one would
      // never reach the link check.
      Tile(i).OnPointerClick({});
    }
    EXPECT_TRUE(opener.Opened().empty());
  }
}

// Both feeds point at a server that takes the connection and stays mute, so a blocking call
// anywhere in the frame loop would hang this test.
TEST_F(PromoTest, FramesRunOnWhileAFeedNeverAnswers) {
  SilentServer silent;
  Endpoints(silent.Url("/feed"), silent.Url("/list"));
  engine().RegisterScene("State", BuildStateScene);
  engine().LoadScene("State");
  const int64_t start = Time::FrameCount();
  Frames(120);
  EXPECT_EQ(Time::FrameCount() - start, 120);
  ASSERT_TRUE(MoreGame::Instance);
  EXPECT_TRUE(MoreGame::Instance->Loading());
  EXPECT_TRUE(FindComponent<MoreGame2>("Canvas/MainMenu/MoreGame2")->Loading());
  // This text begins the success and failure lines of the first panel and the failure line of the
  // second, so its absence shows that neither has finished or given up.
  EXPECT_FALSE(Log::Contains("Load moregame"));
}

std::string JsonFeed(const std::string& origin, int elements) {
  std::string list;
  for (int i = 0; i < elements; ++i) {
    const std::string n = std::to_string(i);
    if (i) list += ",";
    list += "{\"link_advertise\":\"https://promo.example/" + n + "\",\"image_advertise\":\"" +
            origin + "/p" + n + ".png\",\"other\":1}";
  }
  return "{\"data\":{\"list_advertise\":[" + list + "]}}";
}

// Reaches the second panel through the real menu scene, so a test sets its endpoints before
// opening the menu. Pictures 0 to 2 are served for all tests here; the feed is left to each test.
class MoreGame2Test : public PromoTest {
 protected:
  void SetUp() override {
    PromoTest::SetUp();
    engine().RegisterScene("State", BuildStateScene);
    for (int i = 0; i < 3; ++i)
      Serve("/p" + std::to_string(i) + ".png", Png(scratch.Path(), 20, 10));
  }
  // Looked up by path at each call, because loading the scene again builds new objects; do not
  // keep the reference across OpenMenu.
  MoreGame2& Panel() { return *FindComponent<MoreGame2>("Canvas/MainMenu/MoreGame2"); }
  Button& PictureButton(int i) {
    return *Find("Canvas/MainMenu/MoreGame2/Picture" + std::to_string(i))->GetComponent<Button>();
  }
  void OpenMenu() {
    engine().LoadScene("State");
    Frames(2);
  }
  // The panel hidden and shown again, as leaving for the level pages and coming back does.
  void ShowAgain() {
    Tap("Canvas/MainMenu/Play");
    Tap("Canvas/MenuBar/Back");
  }
};

TEST_F(MoreGame2Test, ShownTwiceMakesOneRequestAndOneSetOfHandlers) {
  Count();
  Serve("/list", JsonFeed(server.Origin(), 2));  // fewer than three: fill what there is
  Endpoints("", server.Url("/list"));
  OpenMenu();
  RunUntil([&] { return Panel().IsLoaded() && !Panel().Loading(); });
  ShowAgain();
  RunUntil([&] { return !Panel().Loading(); });
  EXPECT_EQ(Hits("/list"), 1);
  EXPECT_EQ(Panel().MoregameInfor,
            (std::vector<std::string>{"https://promo.example/0", "https://promo.example/1"}));
  // The feed is stored as the text received, not as a rewritten form of what was parsed.
  EXPECT_EQ(prefs().GetMoreGame(), JsonFeed(server.Origin(), 2));
  EXPECT_TRUE(Find("Canvas/MainMenu/MoreGame2/Decor")->ActiveSelf());
  // The third button has no item behind it but still carries its one handler. Adding handlers at
  // each showing would make these counts 2.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(PictureButton(i).onClick.ListenerCount(), 1) << i;
  // No further wait is made for the picture, so the panel must report itself as loading until its
  // pictures are in, not just the feed.
  EXPECT_FALSE(FindComponent<UiImage>("Canvas/MainMenu/MoreGame2/Picture1")->picture.empty());
  EXPECT_TRUE(FindComponent<UiImage>("Canvas/MainMenu/MoreGame2/Picture2")->picture.empty());

  Tap("Canvas/MainMenu/MoreGame2/Picture1");
  Tap("Canvas/MainMenu/MoreGame2/Picture2");  // nothing behind it
  EXPECT_EQ(opener.Opened(), (std::vector<std::string>{"https://promo.example/1"}));
}

TEST_F(MoreGame2Test, AFailedOrMissingFeedIsTriedAgainAtTheNextShowing) {
  Count();
  Endpoints("", "");
  OpenMenu();
  EXPECT_FALSE(Panel().IsLoaded());
  EXPECT_TRUE(Requested().empty());

  // Makes the first request fail and later ones succeed at the same address, so only a new showing
  // separates failure from success.
  int answers = 0;
  server.Http().Get("/list", [&](const httplib::Request&, httplib::Response& res) {
    res.status = answers++ == 0 ? 500 : 200;
    res.set_content(JsonFeed(server.Origin(), 3), "application/json");
  });
  Endpoints("", server.Url("/list"));
  OpenMenu();
  RunUntil([&] { return !Panel().Loading(); });
  EXPECT_FALSE(Panel().IsLoaded());
  EXPECT_TRUE(Log::Contains("Load moregame2 failed"));
  ShowAgain();
  RunUntil([&] { return Panel().IsLoaded() && !Panel().Loading(); });
  // One request per showing: the failure is not retried by itself, and the second showing asks
  // exactly once more.
  EXPECT_EQ(Hits("/list"), 2);
  EXPECT_EQ(Panel().MoregameInfor.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(PictureButton(i).onClick.ListenerCount(), 1) << i;
}

TEST_F(MoreGame2Test, OnlyAFeedThatParsedWithinTheCapIsKept) {
  // A known earlier value, so that a refused feed overwriting or clearing the stored one would be
  // noticed at the end.
  prefs().SetMoreGame("earlier");
  std::string padded = JsonFeed(server.Origin(), 3);
  // The spaces go in just before the last brace, where JSON allows them, so size is the one reason
  // left to refuse this body.
  padded.insert(padded.size() - 1, kMaxFeedBytes, ' ');  // valid JSON, one cap too long
  struct Case {
    std::string body, log;
  };
  int n = 0;
  // The second body is well-formed JSON, 100000 arrays deep, so it is the nesting limit and not
  // the syntax that must turn it down.
  for (const Case& c :
       {Case{"<html>not the feed</html>", "feed is not JSON"},
        Case{std::string(100000, '[') + std::string(100000, ']'), "feed nests deeper than"},
        Case{padded, "body larger than"}}) {
    // Without this, a line logged by an earlier case could satisfy the check of a later one.
    Log::Clear();
    // A new path for each case, because the server answers with the first handler that matches;
    // serving the same path again would not replace the earlier body.
    const std::string path = "/list" + std::to_string(n++);
    Serve(path, c.body);
    Endpoints("", server.Url(path));
    OpenMenu();
    RunUntil([&] { return !Panel().Loading(); });
    EXPECT_TRUE(Log::Contains(c.log)) << c.log;
    EXPECT_TRUE(Panel().MoregameInfor.empty()) << c.log;
  }
  EXPECT_EQ(prefs().GetMoreGame(), "earlier");
}

class MenuVersionCheckTest : public PromoTest {
 protected:
  void SetUp() override {
    PromoTest::SetUp();
    engine().RegisterScene("State", BuildStateScene);
  }
  // A store page whose "Current Version" reads `version`.
  static std::string Page(const std::string& version) {
    return "<html><div>Current Version</div><span class=\"v\">" + version + "</span>" +
           std::string(120, ' ') + "</html>";
  }
};

TEST_F(MenuVersionCheckTest, AnotherVersionShowsThePopupOncePerRun) {
  Count();
  Serve("/store/apps/details", Page("9.4.0"));
  engine().LoadScene("State");
  Frames(2);
  // Valid only until the next scene load, which is why the popup is looked up again after it.
  GameObject* popup = Find("Canvas/UpdatePopup");
  RunUntil([&] { return popup->ActiveSelf(); });
  Tap("Canvas/UpdatePopup/Panel/Update");
  EXPECT_FALSE(popup->ActiveSelf());
  ASSERT_EQ(opener.Opened().size(), 1u);
  EXPECT_NE(opener.Opened()[0].find("/store/apps/details?id="), std::string::npos);

  engine().LoadScene("State");
  Frames(30);
  EXPECT_FALSE(Find("Canvas/UpdatePopup")->ActiveSelf());
  // The second menu neither shows the popup nor asks the store again.
  EXPECT_EQ(Hits("/store/apps/details"), 1);
}

TEST_F(MenuVersionCheckTest, TheSameVersionForgetsAPendingPrompt) {
  Serve("/store/apps/details", Page(AppInfo::Current().version));
  AppStorage::Current().Prefs().SetInt(PrefKeys::SHOW_UPDATEPOPUP_TIME.name, 1);
  // Confirms that the key written above is the one the preferences read; otherwise the wait for
  // its removal would be over at once and prove nothing.
  ASSERT_TRUE(prefs().HasShowUpdatePopupTime());
  engine().LoadScene("State");
  Frames(2);
  RunUntil([&] { return !prefs().HasShowUpdatePopupTime(); });
  // A few more frames give a popup that was wrongly triggered the time to appear.
  Frames(5);
  EXPECT_FALSE(Find("Canvas/UpdatePopup")->ActiveSelf());
}

}  // namespace
}  // namespace tb
