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

}  // namespace

int Run(const Options& options, const RunHooks& hooks) {
  StartupMark("run");
  RunSetup setup;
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
  std::optional<std::filesystem::path> scratchData;
  if (!options.replayFile.empty() && dataDir.empty()) {
    scratchData = std::filesystem::temp_directory_path() /
                  ("tank-bastion-replay-" +
                   std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::remove_all(*scratchData);
    dataDir = scratchData->string();
  }
  AppStorage storage(StorageOptions{dataDir, options.assetsDir});
  AppStorage::SetCurrent(&storage);
  if (setup.prefs) storage.Prefs().Load(PrefsFromMeta(*setup.prefs));

  NetworkSettings network = storage.DataFolder().empty()
                                ? DefaultNetworkSettings()
                                : LoadNetworkSettings(storage.DataFile(NetworkSettings::kFileName));
  ApplyNetworkSettings(network);
  // Made before the engine: the requests of objects still alive when it goes are
  // cancelled into it.
  NetService net(NetServiceOptions{network.allowLoopback, {}});
  NetService::SetCurrent(&net);
  InstallSdlPictureDecoder();

  int status = 0;
  {
    Engine engine;
    // Finished requests hand over their results before any behaviour's Update.
    engine.AddHook(Engine::Hook::Input, [&net] { net.Poll(); });
    // The store commits what a frame wrote in one transaction at the end of that frame.
    engine.AddHook(Engine::Hook::EndOfFrame, [&storage] { storage.Prefs().Flush(); });
    Random::Game().Seed(setup.seed);

    std::unique_ptr<AppWindow> window;
    if (!options.headless) {
      WindowSettings settings;
      settings.width = setup.width;
      settings.height = setup.height;
      settings.fullscreen = options.fullscreen;
      window = AppWindow::Open(settings);
      if (!window) {
        std::fprintf(stderr, "tank-bastion: cannot open a window (try --headless)\n");
        AppStorage::SetCurrent(nullptr);
        return 1;
      }
      if (const Picture* icon = FindPicture("AppIcon")) {
        window->SetIcon(icon->width, icon->height, icon->pixels.data());
      }
      StartupMark("window-open");
    }

    // Pointer positions are window pixels; headless runs act as a 1280 × 720 window.
    PixelSize screen{setup.width, setup.height};
    if (window) screen = window->DrawableSize();
    Screen::SetSize(screen.width, screen.height);

    std::unique_ptr<RenderBackend> backend;
    int headlessResize = 0;
    if (window) {
      backend = window->CreateBackend();
    } else {
      // Without a window the screen's size is the output's: a replayed resize must reach
      // the camera and the screenshot as it reaches the layout.
      auto null = std::make_unique<NullRenderBackend>(screen);
      headlessResize = Screen::AddResizeListener([out = null.get()] {
        out->SetOutputSize({Screen::Width(), Screen::Height()});
      });
      backend = std::move(null);
    }
    Renderer renderer(std::move(backend));
    UseSoftwareScreenshots(renderer);
    renderer.SetPictures(AllPictures());
    // Pictures downloaded for the promotion panels join the art in the renderer.
    WebPictures::KeepUploaded(renderer, AllPictures());
    // Silent until the first frame is on screen; then a window's run opens the device.
    AudioSystem audio(std::make_unique<NullAudioBackend>());

    SdlAddressOpener opener;
    if (window) Platform::SetOpener(&opener);
    // Feeds stay off for headless runs, recordings and replays, so a run is reproducible.
    Network::SetEnabled(window && options.replayFile.empty() && options.recordFile.empty());

    InputFeed feed(engine.GetInput());
    if (!options.replayFile.empty() && !feed.StartReplay(options.replayFile, &replayError)) {
      std::fprintf(stderr, "tank-bastion: %s\n", replayError.c_str());
      status = 1;
    }
    if (status == 0 && !options.recordFile.empty()) {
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
        status = 1;
      }
    }

    std::optional<int64_t> limit = FrameLimit(options);
    if (!limit && feed.Replaying()) limit = feed.Replay()->LastFrame() + 1;

    if (status == 0) {
      SceneRenderer sceneRenderer(engine, renderer);
      AttachUiToRenderer(renderer);
      SdlInputTranslator translator(screen.width, screen.height);
      if (window) {
        window->AddEventListener([&](const SDL_Event& event) {
          if (event.type == SDL_QUIT) window->RequestQuit();
          translator.Translate(event, feed);
        });
      }

      RunControl::SetQuitOnRefusedBattle(options.headless);
      StartRun(StartFrom(setup.start, options.headless, setup.ads));
      // Its input goes through the feed like a person's, so a replay needs no bot.
      std::unique_ptr<AutoPlayer> bot;
      if (options.autoplay)
        bot = std::make_unique<AutoPlayer>(
            engine, AutoPlayer::Settings{.seed = setup.seed, .novice = options.novice});
      if (hooks.started) hooks.started(engine);

      auto started = std::chrono::steady_clock::now();
      int64_t ran = 0;
      bool audioOpened = false;
      while (!limit || ran < *limit) {
        if (window) {
          window->PumpEvents();
          if (window->QuitRequested()) break;
        }
        engine.Frame();
        ++ran;
        if (ran == 1) StartupMark("first-frame-run");
        if (RunControl::QuitStatus()) break;
        if (hooks.frame && !hooks.frame(ran)) break;
        if (window) window->PaceFrame();
        if (window && !audioOpened && renderer.FramesDrawn() > 0) {
          StartupMark("first-frame-drawn");
          audio.SetBackend(SdlAudioBackend::Open());
          audioOpened = true;
          StartupMark("audio-open");
        }
      }
      double micros =
          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started)
              .count();

      if (auto quit = RunControl::QuitStatus(); quit && *quit != 0) {
        std::fprintf(stderr, "tank-bastion: %s\n", RunControl::QuitReason().c_str());
        status = *quit;
      }
      if (!options.screenshotFile.empty() && !renderer.SaveScreenshot(options.screenshotFile)) {
        std::fprintf(stderr, "tank-bastion: cannot write %s\n", options.screenshotFile.c_str());
        status = 1;
      }

      nlohmann::ordered_json state = BattleState();
      state["frames"] = ran;
      state["game_time"] = static_cast<double>(Time::GameTime());
      state["sim_us_per_frame"] = ran > 0 ? micros / static_cast<double>(ran) : 0.0;
      if (!options.stateOutFile.empty()) {
        std::ofstream out(options.stateOutFile, std::ios::trunc);
        out << state.dump() << "\n";
        if (!out) {
          std::fprintf(stderr, "tank-bastion: cannot write %s\n", options.stateOutFile.c_str());
          status = 1;
        }
      }
      if (options.headless) {
        nlohmann::ordered_json summary;
        summary["frames"] = state["frames"];
        summary["game_time"] = state["game_time"];
        summary["sim_us_per_frame"] = state["sim_us_per_frame"];
        std::printf("summary: %s\n", summary.dump().c_str());
      }
    }
    feed.StopRecording();
    Platform::SetOpener(nullptr);
    if (headlessResize) Screen::RemoveResizeListener(headlessResize);
  }
  NetService::SetCurrent(nullptr);
  storage.Prefs().Flush();
  AppStorage::SetCurrent(nullptr);
  if (scratchData) std::filesystem::remove_all(*scratchData);
  return status;
}

}  // namespace tb
