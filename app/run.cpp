#include "app/run.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "art/art_library.h"
#include "build_info.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/audio/sdl/sdl_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/input/input_feed.h"
#include "engine/input/screen.h"
#include "engine/input/sdl/sdl_input_translator.h"
#include "engine/log/log.h"
#include "engine/net/net_service.h"
#include "engine/net/network.h"
#include "engine/net/sdl/sdl_picture_decoder.h"
#include "engine/platform/platform.h"
#include "engine/platform/sdl/sdl_address_opener.h"
#include "engine/random/random.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/sdl/app_window.h"
#include "engine/render/sdl/sdl_software_backend.h"
#include "engine/storage/app_storage.h"
#include "engine/time/time.h"
#include "engine/ui/ui_draw.h"
#include "game/battle/run_control.h"
#include "game/bot/auto_player.h"
#include "game/store/network_settings.h"
#include "game/store/web_pictures.h"
#include "scenes/battle_state.h"
#include "scenes/scene_list.h"

namespace tb {
namespace {

// tools/startup_time sets TB_STARTUP_T0 (the steady clock's nanoseconds at the launch) to
// see where start-up goes; then each phase prints "startup: NAME MS" to stderr.
void StartupMark(const char* name) {
  static const char* t0 = std::getenv("TB_STARTUP_T0");
  if (!t0) return;
  const auto ns =
      std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now().time_since_epoch())
          .count();
  std::fprintf(stderr, "startup: %s %.1f\n", name, (ns - std::strtod(t0, nullptr)) / 1e6);
}

constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 720;

std::optional<int64_t> FrameLimit(const Options& options) {
  if (options.frames) return *options.frames;
  if (options.seconds) return static_cast<int64_t>(*options.seconds * 60.0 + 0.5);
  return std::nullopt;
}

std::vector<PrefEntry> PrefsForMeta(const nlohmann::ordered_json& dump) {
  std::vector<PrefEntry> entries;
  for (const auto& [key, value] : dump.items()) {
    if (value.is_number_integer()) {
      entries.push_back({key, static_cast<int>(value.get<int64_t>())});
    } else if (value.is_string()) {
      entries.push_back({key, value.get<std::string>()});
    }
  }
  return entries;
}

nlohmann::ordered_json PrefsFromMeta(const std::vector<PrefEntry>& entries) {
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  for (const auto& entry : entries) {
    std::visit([&](const auto& v) { values[entry.key] = v; }, entry.value);
  }
  return values;
}

// What shapes a run besides its input: from the command line, or from a replay's meta line.
struct RunSetup {
  uint64_t seed = 0;
  int width = kDefaultWidth;
  int height = kDefaultHeight;
  std::string ads;  // empty: the default for the kind of run
  std::vector<std::string> start;
  std::optional<std::vector<PrefEntry>> prefs;
};

// Reads the recording's meta line before anything else is set up, since it decides the
// seed, the window and the store the run starts from.
bool ReadReplaySetup(const std::string& path, bool seedGiven, RunSetup& setup, std::string& error) {
  InputReplayer probe;
  if (!probe.Load(path, &error)) return false;
  if (const auto& meta = probe.Meta()) {
    if (!setup.start.empty() || seedGiven) {
      error = "--replay restores the recorded start and seed; drop --level, --editor and --seed";
      return false;
    }
    setup.seed = meta->seed;
    setup.width = meta->windowWidth;
    setup.height = meta->windowHeight;
    setup.ads = meta->ads;
    setup.start = meta->start;
    setup.prefs = meta->prefs;
  }
  return true;
}

StartOptions StartFrom(const std::vector<std::string>& start, bool headless,
                       const std::string& ads) {
  StartOptions start_options;
  start_options.headless = headless;
  start_options.ads = ads;
  // A replay's meta line is outside input: read its start through the command line's own
  // rules, so a bad level logs and opens the home screen instead of ending the run.
  auto parsed = ParseCommandLine(start);
  if (const auto* error = std::get_if<CommandLineError>(&parsed)) {
    Log::Error("replay start ignored: " + error->message);
    return start_options;
  }
  const Options& recorded = std::get<Options>(parsed);
  start_options.level = recorded.level;
  start_options.editor = recorded.editor;
  return start_options;
}

// Everything a run holds while its frames run. It lives on the heap: in the browser the
// frames are called back by the page after Run has returned.
class Session {
 public:
  Session(const Options& options, const RunHooks& hooks) : _options(options), _hooks(hooks) {}

  // Sets the run up; a non-zero status means it cannot start.
  int Start();
  // One frame; false once the run is over.
  bool Step();
  // Everything after the last frame: screenshot, state, summary, and closing down.
  int Finish();
  AppWindow* Window() const { return _window.get(); }

 private:
  void CloseDown();

  Options _options;
  RunHooks _hooks;
  RunSetup _setup;
  std::optional<std::filesystem::path> _scratchData;
  std::unique_ptr<AppStorage> _storage;
  // Made before the engine: the requests of objects still alive when it goes are
  // cancelled into it.
  std::unique_ptr<NetService> _net;
  std::unique_ptr<Engine> _engine;
  std::unique_ptr<AppWindow> _window;
  std::unique_ptr<Renderer> _renderer;
  int _headlessResize = 0;
  std::unique_ptr<AudioSystem> _audio;
  SdlAddressOpener _opener;
  std::unique_ptr<InputFeed> _feed;
  std::unique_ptr<SceneRenderer> _sceneRenderer;
  std::unique_ptr<SdlInputTranslator> _translator;
  std::unique_ptr<AutoPlayer> _bot;
  std::optional<int64_t> _limit;
  std::chrono::steady_clock::time_point _started;
  int64_t _ran = 0;
  bool _audioOpened = false;
  int _status = 0;
};

int Session::Start() {
  StartupMark("run");
  const Options& options = _options;
  RunSetup& setup = _setup;
  setup.seed = options.seed.value_or(0);
  setup.start = options.startArgs;
  if (options.window) {
    setup.width = options.window->first;
    setup.height = options.window->second;
  }
  std::string replayError;
  if (!options.replayFile.empty() &&
      !ReadReplaySetup(options.replayFile, options.seed.has_value(), setup, replayError)) {
    std::fprintf(stderr, "tank-bastion: %s\n", replayError.c_str());
    return replayError.rfind("--replay", 0) == 0 ? 2 : 1;
  }

  // A replay without --data-dir starts from a fresh folder, so nothing on this machine
  // leaks into the run it reproduces.
  std::string dataDir = options.dataDir;
  if (!options.replayFile.empty() && dataDir.empty()) {
    _scratchData = std::filesystem::temp_directory_path() /
                   ("tank-bastion-replay-" +
                    std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::remove_all(*_scratchData);
    dataDir = _scratchData->string();
  }
  _storage = std::make_unique<AppStorage>(StorageOptions{dataDir, options.assetsDir});
  AppStorage& storage = *_storage;
  AppStorage::SetCurrent(&storage);
  if (setup.prefs) storage.Prefs().Load(PrefsFromMeta(*setup.prefs));

  NetworkSettings network = storage.DataFolder().empty()
                                ? DefaultNetworkSettings()
                                : LoadNetworkSettings(storage.DataFile(NetworkSettings::kFileName));
  ApplyNetworkSettings(network);
  _net = std::make_unique<NetService>(NetServiceOptions{network.allowLoopback, {}});
  NetService& net = *_net;
  NetService::SetCurrent(&net);
  InstallSdlPictureDecoder();

  _engine = std::make_unique<Engine>();
  Engine& engine = *_engine;
  // Finished requests hand over their results before any behaviour's Update.
  engine.AddHook(Engine::Hook::Input, [&net] { net.Poll(); });
  // The store commits what a frame wrote in one transaction at the end of that frame.
  engine.AddHook(Engine::Hook::EndOfFrame, [&storage] { storage.Prefs().Flush(); });
  Random::Game().Seed(setup.seed);

  if (!options.headless) {
    WindowSettings settings;
    settings.width = setup.width;
    settings.height = setup.height;
    settings.fullscreen = options.fullscreen;
    _window = AppWindow::Open(settings);
    if (!_window) {
      std::fprintf(stderr, "tank-bastion: cannot open a window (try --headless)\n");
      return 1;
    }
    if (const Picture* icon = FindPicture("AppIcon")) {
      _window->SetIcon(icon->width, icon->height, icon->pixels.data());
    }
    StartupMark("window-open");
  }
  AppWindow* window = _window.get();

  // Pointer positions are window pixels; headless runs act as a 1280 × 720 window.
  PixelSize screen{setup.width, setup.height};
  if (window) screen = window->DrawableSize();
  Screen::SetSize(screen.width, screen.height);

  std::unique_ptr<RenderBackend> backend;
  if (window) {
    backend = window->CreateBackend();
  } else {
    // Without a window the screen's size is the output's: a replayed resize must reach
    // the camera and the screenshot as it reaches the layout.
    auto null = std::make_unique<NullRenderBackend>(screen);
    _headlessResize = Screen::AddResizeListener([out = null.get()] {
      out->SetOutputSize({Screen::Width(), Screen::Height()});
    });
    backend = std::move(null);
  }
  _renderer = std::make_unique<Renderer>(std::move(backend));
  Renderer& renderer = *_renderer;
  UseSoftwareScreenshots(renderer);
  renderer.SetPictures(AllPictures());
  // Pictures downloaded for the promotion panels join the art in the renderer.
  WebPictures::KeepUploaded(renderer, AllPictures());
  // Silent until the first frame is on screen; then a window's run opens the device.
  _audio = std::make_unique<AudioSystem>(std::make_unique<NullAudioBackend>());

  if (window) Platform::SetOpener(&_opener);
  // Feeds stay off for headless runs, recordings and replays, so a run is reproducible.
  Network::SetEnabled(window && options.replayFile.empty() && options.recordFile.empty());

  _feed = std::make_unique<InputFeed>(engine.GetInput());
  InputFeed& feed = *_feed;
  if (!options.replayFile.empty() && !feed.StartReplay(options.replayFile, &replayError)) {
    std::fprintf(stderr, "tank-bastion: %s\n", replayError.c_str());
    _status = 1;
  }
  if (_status == 0 && !options.recordFile.empty()) {
    ReplayMeta meta;
    meta.version = build::kVersion;
    meta.seed = setup.seed;
    meta.windowWidth = setup.width;
    meta.windowHeight = setup.height;
    meta.ads = setup.ads.empty() ? (window ? "config" : "null") : setup.ads;
    meta.start = setup.start;
    meta.prefs = PrefsForMeta(storage.Prefs().Dump());
    std::string error;
    if (!feed.StartRecording(options.recordFile, meta, &error)) {
      std::fprintf(stderr, "tank-bastion: %s\n", error.c_str());
      _status = 1;
    }
  }

  _limit = FrameLimit(options);
  if (!_limit && feed.Replaying()) _limit = feed.Replay()->LastFrame() + 1;

  if (_status != 0) return 0;  // Finish reports it, as it always has
  _sceneRenderer = std::make_unique<SceneRenderer>(engine, renderer);
  AttachUiToRenderer(renderer);
  _translator = std::make_unique<SdlInputTranslator>(screen.width, screen.height);
  if (window) {
    window->AddEventListener([this, window, &feed](const SDL_Event& event) {
      if (event.type == SDL_QUIT) window->RequestQuit();
      _translator->Translate(event, feed);
    });
    // What was saved by then is what survives if the hidden app is never shown again.
    window->SetHiddenListener([this](bool hidden) {
      _engine->ApplicationPause(hidden);
      _storage->Prefs().Flush();
    });
  }

  RunControl::SetQuitOnRefusedBattle(options.headless);
  StartRun(StartFrom(setup.start, options.headless, setup.ads));
  // Its input goes through the feed like a person's, so a replay needs no bot.
  if (options.autoplay)
    _bot = std::make_unique<AutoPlayer>(
        engine, AutoPlayer::Settings{.seed = setup.seed, .novice = options.novice});
  if (_hooks.started) _hooks.started(engine);
  _started = std::chrono::steady_clock::now();
  return 0;
}

bool Session::Step() {
  if (_status != 0 || (_limit && _ran >= *_limit)) return false;
  if (_window && !_audioOpened && _renderer->FramesDrawn() > 0) {
    StartupMark("first-frame-drawn");
    _audio->SetBackend(SdlAudioBackend::Open());
    _audioOpened = true;
    StartupMark("audio-open");
  }
  if (_window) {
    _window->PumpEvents();
    if (_window->QuitRequested()) return false;
  }
  _engine->Frame();
  ++_ran;
  if (_ran == 1) StartupMark("first-frame-run");
  if (RunControl::QuitStatus()) return false;
  if (_hooks.frame && !_hooks.frame(_ran)) return false;
  return true;
}

int Session::Finish() {
  if (_status == 0) {
    double micros =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - _started)
            .count();

    if (auto quit = RunControl::QuitStatus(); quit && *quit != 0) {
      std::fprintf(stderr, "tank-bastion: %s\n", RunControl::QuitReason().c_str());
      _status = *quit;
    }
    if (!_options.screenshotFile.empty() && !_renderer->SaveScreenshot(_options.screenshotFile)) {
      std::fprintf(stderr, "tank-bastion: cannot write %s\n", _options.screenshotFile.c_str());
      _status = 1;
    }

    nlohmann::ordered_json state = BattleState();
    state["frames"] = _ran;
    state["game_time"] = static_cast<double>(Time::GameTime());
    state["sim_us_per_frame"] = _ran > 0 ? micros / static_cast<double>(_ran) : 0.0;
    if (!_options.stateOutFile.empty()) {
      std::ofstream out(_options.stateOutFile, std::ios::trunc);
      out << state.dump() << "\n";
      if (!out) {
        std::fprintf(stderr, "tank-bastion: cannot write %s\n", _options.stateOutFile.c_str());
        _status = 1;
      }
    }
    if (_options.headless) {
      nlohmann::ordered_json summary;
      summary["frames"] = state["frames"];
      summary["game_time"] = state["game_time"];
      summary["sim_us_per_frame"] = state["sim_us_per_frame"];
      std::printf("summary: %s\n", summary.dump().c_str());
    }
  }
  CloseDown();
  return _status;
}

// In the order the parts depend on each other: what draws and listens first, the store last.
void Session::CloseDown() {
  _bot.reset();
  _translator.reset();
  _sceneRenderer.reset();
  if (_feed) _feed->StopRecording();
  Platform::SetOpener(nullptr);
  if (_headlessResize) Screen::RemoveResizeListener(_headlessResize);
  _headlessResize = 0;
  _feed.reset();
  _audio.reset();
  _renderer.reset();
  _window.reset();
  _engine.reset();
  NetService::SetCurrent(nullptr);
  _net.reset();
  if (_storage) _storage->Prefs().Flush();
  AppStorage::SetCurrent(nullptr);
  _storage.reset();
  if (_scratchData) std::filesystem::remove_all(*_scratchData);
}

}  // namespace

int Run(const Options& options, const RunHooks& hooks) {
  auto session = std::make_shared<Session>(options, hooks);
  if (int status = session->Start(); status != 0) {
    NetService::SetCurrent(nullptr);
    AppStorage::SetCurrent(nullptr);
    return status;
  }
  // A window's frames follow the display; headless frames run back to back.
  if (AppWindow* window = session->Window()) {
    auto status = std::make_shared<std::optional<int>>();
    window->RunFrames([session] { return session->Step(); },
                      [session, status] { *status = session->Finish(); });
    // The browser calls the frames back after this returns; the run goes on there.
    return status->value_or(0);
  }
  while (session->Step()) {
  }
  return session->Finish();
}

}  // namespace tb
