// The menu with both promotion panels and the version check switched on, against local
// HTTPS servers (a certificate authority made at start-up, names resolved by the test
// resolver), frames drawn by the software renderer at 1280 × 720 and paced at 60 a second
// for two seconds. Each case reports the longest frame after the menu's first one (the
// scene build, the same with the network off); "menu_to_battle" reports the level button
// to the battle's first frame while the version check's resolve is still pending, and
// every case how long the engine and the network service took to go away.
// Targets: no frame over 20 ms; the change to the battle under 50 ms.
//
// Cases: the network off (the baseline), five 2048² pictures at once (refused from their
// headers), five 1024² pictures at once (decoded, swapped in), a 4 MiB store page,
// crafted progressive JPEGs, a server that accepts and never answers, a resolver that
// never answers.
#define TB_DEFINE_TEST_RESOLVER

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <httplib.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "art/art_library.h"
#include "art/art_scale.h"
#include "engine/frame/engine.h"
#include "engine/image/sdl/sdl_images.h"
#include "engine/input/screen.h"
#include "engine/log/log.h"
#include "engine/net/net_service.h"
#include "engine/net/network.h"
#include "engine/net/sdl/sdl_picture_decoder.h"
#include "engine/random/random.h"
#include "engine/render/renderer.h"
#include "engine/render/scene/scene_renderer.h"
#include "engine/render/sdl/sdl_software_backend.h"
#include "engine/storage/app_storage.h"
#include "engine/storage/files.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/ui_draw.h"
#include "game/battle/manager_controller.h"
#include "game/menus/item_level.h"
#include "game/menus/scene_load_once.h"
#include "game/store/store_settings.h"
#include "game/store/web_pictures.h"
#include "scenes/scene_list.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_resolver.h"

namespace tb {
namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

std::filesystem::path Scratch() {
  static const std::filesystem::path folder = [] {
    auto path =
        std::filesystem::temp_directory_path() / ("tb-net-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
  return folder;
}

// A side × side PNG of a colour ramp, as a promotion service might serve it.
std::string RampPng(int side) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
  auto* pixels = static_cast<uint32_t*>(surface->pixels);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      pixels[y * (surface->pitch / 4) + x] = 0xFF000000u |
                                             (static_cast<uint32_t>(x * 255 / side) << 16) |
                                             (static_cast<uint32_t>(y * 255 / side) << 8) | 0x40u;
    }
  }
  const std::string path = (Scratch() / "ramp.png").string();
  WritePngFile(surface, path);
  SDL_FreeSurface(surface);
  return ReadWholeFile(path).value_or("");
}

// A progressive JPEG frame header of side × side followed by one scan header repeated
// until the file is `bytes` long: the shape of a picture that costs minutes to decode.
std::string CraftedProgressiveJpeg(int side, size_t bytes) {
  std::string jpeg = "\xFF\xD8\xFF\xC2";
  const char frame[] = {0x00,
                        0x11,
                        0x08,
                        static_cast<char>(side >> 8),
                        static_cast<char>(side),
                        static_cast<char>(side >> 8),
                        static_cast<char>(side),
                        0x03,
                        0x01,
                        0x22,
                        0x00,
                        0x02,
                        0x11,
                        0x01,
                        0x03,
                        0x11,
                        0x01};
  jpeg.append(frame, sizeof frame);
  const std::string scan("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00\x00\x00", 12);
  while (jpeg.size() + scan.size() + 2 < bytes) jpeg += scan;
  return jpeg + "\xFF\xD9";
}

std::string XmlFeed(const std::string& origin, const std::string& picture) {
  std::string xml = "<?xml version=\"1.0\"?><root><games>";
  for (int i = 0; i < 2; ++i) {
    xml += "<item><game>Game</game><link>https://games.example/" + std::to_string(i) +
           "</link><image>" + origin + picture + "?tile=" + std::to_string(i) + "</image></item>";
  }
  return xml + "</games></root>";
}

std::string JsonFeed(const std::string& origin, const std::string& picture) {
  std::string json = R"({"data":{"list_advertise":[)";
  for (int i = 0; i < 3; ++i) {
    if (i) json += ",";
    json += R"({"link_advertise":"https://games.example/)" + std::to_string(i) +
            R"(","image_advertise":")" + origin + picture + "?strip=" + std::to_string(i) + R"("})";
  }
  return json + "]}}";
}

// A 4 MiB store page with the version near its end.
std::string StorePage() {
  std::string page = "<html><body>";
  const std::string filler = "<div class=\"review\">Great tanks, great castle.</div>\n";
  while (page.size() < 4 * 1024 * 1024 - 1024) page += filler;
  page += "<div>Current Version</div><span>0.1.0</span>";
  page += std::string(200, ' ');
  return page + "</body></html>";
}

// Every local server the cases point at, made once for the process.
struct Servers {
  Servers() {
    testing_support::MapTestHost("promo.test", "127.0.0.1");
    ca = testing_support::MakeTestCa(Scratch());
    tls = std::make_unique<httplib::SSLServer>(ca.certFile.c_str(), ca.keyFile.c_str());
    const std::string big = RampPng(2048), normal = RampPng(1024);
    const std::string progressiveHuge = CraftedProgressiveJpeg(2048, 337 * 1024);
    const std::string progressiveSmall = CraftedProgressiveJpeg(1000, 337 * 1024);
    const std::string page = StorePage();
    port = tls->bind_to_any_port("127.0.0.1");
    const std::string origin = Origin();
    auto serve = [this](const std::string& path, std::string body, const char* type) {
      tls->Get(path,
               [body = std::move(body), type](const httplib::Request&, httplib::Response& res) {
                 res.set_content(body, type);
               });
    };
    serve("/big.png", big, "image/png");
    serve("/normal.png", normal, "image/png");
    serve("/progressive-huge.jpg", progressiveHuge, "image/jpeg");
    serve("/progressive.jpg", progressiveSmall, "image/jpeg");
    for (const char* picture : {"/big.png", "/normal.png", "/progressive.jpg"}) {
      std::string name = std::string(picture).substr(1, std::string(picture).find('.') - 1);
      serve("/feed1-" + name, XmlFeed(origin, picture), "application/xml");
      serve("/feed2-" + name, JsonFeed(origin, picture), "application/json");
    }
    serve("/feed1-mixed", XmlFeed(origin, "/progressive-huge.jpg"), "application/xml");
    serve("/store/apps/details", page, "text/html");
    thread = std::thread([this] { tls->listen_after_bind(); });
    while (!tls->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    // Accepts connections into its backlog and never reads them.
    silent = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(silent, 16);
    socklen_t length = sizeof address;
    getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length);
    silentPort = ntohs(address.sin_port);
  }
  ~Servers() {
    tls->stop();
    thread.join();
    close(silent);
  }
  std::string Origin() const { return "https://promo.test:" + std::to_string(port); }
  std::string SilentOrigin() const { return "https://promo.test:" + std::to_string(silentPort); }

  testing_support::TestCa ca;
  std::unique_ptr<httplib::SSLServer> tls;
  std::thread thread;
  int port = 0;
  int silent = -1;
  int silentPort = 0;
};

Servers& TheServers() {
  static Servers servers;
  return servers;
}

struct Figures {
  double longestFrameMs = 0;
  double loadFrameMs = 0;
  double changeMs = 0;
  double teardownMs = 0;
  size_t pictures = 0;
  int frames = 0;
  uint64_t transfers = 0;
  uint64_t sockets = 0;
};

// One run of the menu, from a fresh engine and network service.
class Menu {
 public:
  explicit Menu(const StoreSettings& settings, bool networkOn)
      : _storage(std::filesystem::path(), std::filesystem::path(TB_SOURCE_DIR) / "assets",
                 std::make_unique<PreferenceStore>()),
        _renderer(CreateSoftwareBackend({1280, 720})) {
    UseArtView(_renderer);
    Log::SetEcho(false);
    AppStorage::SetCurrent(&_storage);
    StoreSettings::SetCurrent(settings);
    _net = std::make_unique<NetService>(NetServiceOptions{true, TheServers().ca.caFile, {}});
    NetService::SetCurrent(_net.get());
    Network::SetEnabled(networkOn);
    HttpClient::SetDefaultPictureDecoder(&DecodePictureWithSdl);
    _engine = std::make_unique<Engine>();
    _engine->SetNetwork(_net.get());
    Random::Game().Seed(1);
    Screen::SetSize(1280, 720);
    _renderer.SetPictures(AllPictures());
    WebPictures::KeepUploaded(_renderer, AllPictures());
    _scene = std::make_unique<SceneRenderer>(*_engine, _renderer);
    AttachUiToRenderer(_renderer);
    StartRun({});
    _engine->Frame();
    _engine->LoadScene("State");
  }

  // Frames paced at 60 a second for `seconds` of real time; the first two (the one that
  // loads the menu and the one that starts it) are kept apart.
  void Play(double seconds, Figures& figures) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    for (int frame = 0; Clock::now() < end; ++frame) {
      const auto start = Clock::now();
      _engine->Frame();
      const double ms = Ms(Clock::now() - start);
      if (frame < 2) {
        figures.loadFrameMs = std::max(figures.loadFrameMs, ms);
      } else {
        figures.longestFrameMs = std::max(figures.longestFrameMs, ms);
        ++figures.frames;
      }
      std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
    }
    figures.pictures = std::max(figures.pictures, WebPictures::Count());
  }

  // Level 1's button, then frames up to and including the battle's first one.
  bool ToBattle(Figures& figures) {
    for (int i = 0; i < 600 && (!LevelButton() || SceneLoadOnce::Busy()); ++i) _engine->Frame();
    ItemLevel* item = LevelButton();
    if (!item) return false;
    const auto start = Clock::now();
    item->LevelClick();
    for (int i = 0; i < 60; ++i) {
      const bool battleWasUp = ManagerController::Instance.Get() != nullptr;
      _engine->Frame();
      if (battleWasUp) {
        figures.changeMs = std::max(figures.changeMs, Ms(Clock::now() - start));
        return true;
      }
    }
    return false;
  }

  void End(Figures& figures) {
    figures.transfers = std::max(figures.transfers, _net->Count().transfers);
    figures.sockets = std::max(figures.sockets, _net->Count().socketsOpened);
    const auto start = Clock::now();
    _scene.reset();
    _engine.reset();
    NetService::SetCurrent(nullptr);
    _net.reset();
    figures.teardownMs = std::max(figures.teardownMs, Ms(Clock::now() - start));
    Network::SetEnabled(false);
    HttpClient::SetDefaultPictureDecoder({});
    StoreSettings::SetCurrent({});
    AppStorage::SetCurrent(nullptr);
  }

 private:
  ItemLevel* LevelButton() const {
    ItemLevel* item = _engine->FindObjectOfType<ItemLevel>();
    return item && item->Level == 1 ? item : nullptr;
  }

  AppStorage _storage;
  Renderer _renderer;
  std::unique_ptr<NetService> _net;
  std::unique_ptr<Engine> _engine;
  std::unique_ptr<SceneRenderer> _scene;
};

void Report(benchmark::State& state, const Figures& f) {
  state.counters["longest_frame_ms"] = f.longestFrameMs;
  state.counters["menu_build_frame_ms"] = f.loadFrameMs;
  state.counters["teardown_ms"] = f.teardownMs;
  state.counters["frames"] = f.frames;
  state.counters["pictures_shown"] = static_cast<double>(f.pictures);
  state.counters["transfers"] = static_cast<double>(f.transfers);
  state.counters["sockets"] = static_cast<double>(f.sockets);
  if (f.changeMs > 0) state.counters["change_to_battle_ms"] = f.changeMs;
}

StoreSettings Feeds(const std::string& origin, const std::string& picture) {
  StoreSettings settings;
  settings.moreGameFeed = origin + "/feed1-" + picture;
  settings.moreGame2Feed = origin + "/feed2-" + picture;
  return settings;
}

void RunMenu(benchmark::State& state, const std::function<StoreSettings()>& settings,
             bool networkOn = true) {
  Figures figures;
  for (auto _ : state) {
    Menu menu(settings(), networkOn);
    menu.Play(2.0, figures);
    menu.End(figures);
  }
  Report(state, figures);
}

void BM_NetworkOff(benchmark::State& state) {
  RunMenu(
      state, [] { return Feeds(TheServers().Origin(), "normal"); }, false);
}

void BM_Five2048Pictures(benchmark::State& state) {
  RunMenu(state, [] { return Feeds(TheServers().Origin(), "big"); });
}

void BM_Five1024Pictures(benchmark::State& state) {
  RunMenu(state, [] { return Feeds(TheServers().Origin(), "normal"); });
}

void BM_StorePage4MiB(benchmark::State& state) {
  RunMenu(state, [] {
    StoreSettings settings;
    settings.storeWebAddress = TheServers().Origin();
    settings.versionCheck = true;
    return settings;
  });
}

void BM_ProgressiveJpegs(benchmark::State& state) {
  RunMenu(state, [] {
    StoreSettings settings = Feeds(TheServers().Origin(), "progressive");
    settings.moreGameFeed = TheServers().Origin() + "/feed1-mixed";
    return settings;
  });
}

void BM_ServerNeverAnswers(benchmark::State& state) {
  RunMenu(state, [] {
    StoreSettings settings = Feeds(TheServers().SilentOrigin(), "normal");
    settings.storeWebAddress = TheServers().SilentOrigin();
    settings.versionCheck = true;
    return settings;
  });
}

StoreSettings Stalled() {
  StoreSettings settings;
  settings.storeWebAddress = "https://store.stall.test";
  settings.versionCheck = true;
  settings.moreGameFeed = "https://feed.stall.test/feed1";
  settings.moreGame2Feed = "https://feed.stall.test/feed2";
  return settings;
}

void BM_ResolverNeverAnswers(benchmark::State& state) {
  RunMenu(state, Stalled);
  testing_support::ReleaseStalledResolves();
}

void BM_MenuToBattleWithAResolvePending(benchmark::State& state) {
  Figures figures;
  for (auto _ : state) {
    Menu menu(Stalled(), true);
    menu.Play(0.5, figures);
    if (!menu.ToBattle(figures)) state.SkipWithError("the battle never started");
    menu.End(figures);
  }
  testing_support::ReleaseStalledResolves();
  Report(state, figures);
}

BENCHMARK(BM_NetworkOff)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Five2048Pictures)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Five1024Pictures)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StorePage4MiB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ProgressiveJpegs)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ServerNeverAnswers)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ResolverNeverAnswers)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MenuToBattleWithAResolvePending)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace tb

BENCHMARK_MAIN();
