#include "app/run.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <random>
#include <system_error>

#include <nlohmann/json.hpp>

#include "app/app_folder.h"
#include "app/window_frames.h"
#include "art/art_library.h"
#include "art/art_scale.h"
#include "build_info.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/audio/sdl/sdl_audio_backend.h"
#include "engine/frame/engine.h"
#include "engine/input/input_feed.h"
#include "engine/input/screen.h"
#include "engine/input/sdl/sdl_input_translator.h"
#include "engine/log/log.h"
#include "engine/net/net_service.h"
#include "engine/net/network.h"
#include "engine/net/sdl/sdl_picture_decoder.h"
#include "engine/platform/platform.h"
#include "engine/platform/sdl/sdl_address_opener.h"
#include "engine/platform/text_inbox.h"
#include "engine/random/random.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/scene/scene_renderer.h"
#include "engine/render/sdl/sdl_software_backend.h"
#include "engine/render/texture_atlas.h"
#include "engine/storage/app_storage.h"
#include "engine/storage/files.h"
#include "engine/time/time.h"
#include "engine/ui/ui_draw.h"
#include "engine/window/sdl/app_window.h"
#include "game/bot/auto_player.h"
#include "game/editor/map_code.h"
#include "game/editor/map_library.h"
#include "game/editor/ui_draw_map.h"
#include "game/progress/play_mode.h"
#include "game/progress/prefs.h"
#include "game/run/run_control.h"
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

// Reads the recording before anything else is set up, since its meta line decides the
// seed, the window and the store the run starts from.
bool ReadReplaySetup(InputReplayer& replay, const std::string& path, bool seedGiven,
                     RunSetup& setup, std::string& error) {
  if (!replay.Load(path, &error)) return false;
  if (const auto& meta = replay.Meta()) {
    if (!setup.start.empty() || seedGiven) {
      error =
          "--replay restores the recorded start and seed; drop --level, --editor, --map-code and "
          "--seed";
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
  start_options.mapCode = recorded.mapCode;
  return start_options;
}

// Drawing and packing the pictures and synthesising the sounds is pure computation that
// needs no device, and takes a good part of the time before the first frame: two threads
// do it while the main thread opens the storage, the window and the renderer, which take
// longer still (the sounds are first asked for by the opening scene, which waits for them
// if need be). The browser has no thread to spare and does the work when it is asked for.
template <class Work>
auto OffTheFrameThread(Work work) {
#ifndef __EMSCRIPTEN__
  try {
    return std::async(std::launch::async, work);
  } catch (const std::system_error&) {
    // No thread to be had: the same work, done when it is first needed.
  }
#endif
  return std::async(std::launch::deferred, work);
}

std::future<TextureAtlas> PrepareArt() {
  return OffTheFrameThread([] {
    TextureAtlas atlas;
    atlas.Build(AllPictures());
    return atlas;
  });
}

std::future<void> PrepareSounds() {
  return OffTheFrameThread([] { AllSounds(); });
}

#ifdef __EMSCRIPTEN__
constexpr bool kPastesItself = true;
#else
constexpr bool kPastesItself = false;
#endif

// Typing, pasting and dropping files, for the map editor; not part of the recorded input.
void PostText(const SDL_Event& event) {
  switch (event.type) {
    case SDL_TEXTINPUT:
      TextInbox::PostTyped(event.text.text);
      break;
    case SDL_KEYDOWN: {
      const SDL_Keycode key = event.key.keysym.sym;
      // The page hears Ctrl+V as the browser's own paste (app/web/page.js).
      if ((event.key.keysym.mod & KMOD_CTRL) != 0 && key == SDLK_v && !kPastesItself) {
        TextInbox::RequestPaste();
      } else if (key == SDLK_BACKSPACE) {
        TextInbox::PostTyped("\b");
      } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
        TextInbox::PostTyped("\n");
      }
      break;
    }
    case SDL_DROPFILE: {
      const std::string path = event.drop.file ? event.drop.file : "";
      SDL_free(event.drop.file);
      std::error_code error;
      // A map file is some 20 KB; anything far bigger is not one.
      constexpr uintmax_t kMaxDrop = 4u << 20;
      const uintmax_t size = std::filesystem::file_size(path, error);
      if (error || size > kMaxDrop) {
        Log::Error("dropped file " + path + " is not a map file that can be read");
        break;
      }
      if (std::optional<std::string> text = ReadWholeFile(path))
        TextInbox::PostDropped({std::filesystem::path(path).filename().string(), std::move(*text)});
      break;
    }
    default:
      break;
  }
}

// The page installs its own (app/web/web_hooks.cpp).
void InstallTextHooks() {
#ifndef __EMSCRIPTEN__
  // SDL starts with text input on; a field turns it on while it wants typing.
  SDL_StopTextInput();
  TextInbox::SetTypingHook([](bool typing) {
    if (typing) {
      SDL_StartTextInput();
    } else {
      SDL_StopTextInput();
    }
  });
  TextInbox::SetCopier(
      [](std::string_view text) { return SDL_SetClipboardText(std::string(text).c_str()) == 0; });
  TextInbox::SetPasteRequester([] {
    if (!SDL_HasClipboardText()) return false;
    char* text = SDL_GetClipboardText();
    if (!text) return false;
    TextInbox::PostPasted(text);
    SDL_free(text);
    return true;
  });
#endif
}

// Without --seed every launch plays a fresh battle; the seed is logged, summarised and
// recorded, so any run can be repeated.
uint64_t EntropySeed() {
  std::random_device device;
  return (static_cast<uint64_t>(device()) << 32) | device();
}

// One run: Setup builds everything the options ask for, Loop runs the frames, Report
// writes what the run leaves behind. Members are destroyed in reverse order, so the
// engine and everything drawing or sounding goes before the store is let go.
class GameRun {
 public:
  GameRun(const Options& options, const RunHooks& hooks) : _options(options), _hooks(hooks) {}
  ~GameRun();
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  // The exit status of a run that could not be set up, else nullopt.
  std::optional<int> Setup();
  // One frame; false once the run is over.
  bool Step();
  // After the last frame.
  void EndLoop();
  int Report();
  AppWindow* Window() const { return _window.get(); }
  // What must outlive a process that ends without tearing the run down: the recording
  // closed, every preference change on disk.
  void KeepForExit();

 private:
  std::optional<int> ReadSetup();
  std::optional<int> OpenStorage();
  std::optional<int> OpenDevices();
  std::optional<int> StartInput();

  // Copies: in the browser the frames run after Run has returned.
  const Options _options;
  const RunHooks _hooks;
  RunSetup _setup;
  // The recording, read once in ReadSetup, until the feed takes it.
  std::unique_ptr<InputReplayer> _replay;
  std::optional<std::filesystem::path> _scratchData;
  std::future<TextureAtlas> _art;
  std::future<void> _sounds;
  std::unique_ptr<AppStorage> _storage;
  // Made before the engine: the requests of objects still alive when it goes are
  // cancelled into it.
  std::unique_ptr<NetService> _net;
  std::unique_ptr<Engine> _engine;
  std::unique_ptr<AppWindow> _window;
  PixelSize _screen{kDefaultWidth, kDefaultHeight};
  int _headlessResize = 0;
  std::unique_ptr<Renderer> _renderer;
  std::unique_ptr<AudioSystem> _audio;
  SdlAddressOpener _opener;
  std::unique_ptr<InputFeed> _feed;
  std::unique_ptr<SceneRenderer> _sceneRenderer;
  std::unique_ptr<SdlInputTranslator> _translator;
  std::unique_ptr<AutoPlayer> _bot;
  std::unique_ptr<AutoPlayer> _partner;
  std::optional<int64_t> _limit;
  WindowFrames _frames;
  std::chrono::steady_clock::time_point _started;
  bool _audioOpened = false;
  bool _firstShown = false;
  int64_t _ran = 0;
  double _micros = 0;
};

GameRun::~GameRun() {
  _bot.reset();
  _partner.reset();
  _translator.reset();
  _sceneRenderer.reset();
  if (_feed) _feed->StopRecording();
  _feed.reset();
  Platform::SetOpener(nullptr);
  if (_headlessResize) Screen::RemoveResizeListener(_headlessResize);
  _audio.reset();
  _renderer.reset();
  _window.reset();
  _engine.reset();
  NetService::SetCurrent(nullptr);
  _net.reset();
  if (_storage) {
    _storage->Prefs().Flush();
    AppStorage::SetCurrent(nullptr);
    _storage.reset();
  }
  if (_scratchData) {
    std::error_code ec;
    std::filesystem::remove_all(*_scratchData, ec);
  }
}

std::optional<int> GameRun::ReadSetup() {
  _setup.start = _options.startArgs;
  if (_options.window) {
    _setup.width = _options.window->first;
    _setup.height = _options.window->second;
  }
  if (_options.replayFile.empty()) {
    _setup.seed = _options.seed ? *_options.seed : EntropySeed();
    return std::nullopt;
  }
  // A hand-written script without a meta line plays with seed 0 unless --seed says.
  _setup.seed = _options.seed.value_or(0);
  std::string error;
  _replay = std::make_unique<InputReplayer>();
  if (!ReadReplaySetup(*_replay, _options.replayFile, _options.seed.has_value(), _setup, error)) {
    std::fprintf(stderr, "tank-bastion: %s\n", error.c_str());
    return error.rfind("--replay", 0) == 0 ? 2 : 1;
  }
  return std::nullopt;
}

// Copies what a data folder holds (its files and folders, not what links point to) into
// `to`, up to what the game could ever read of it: a folder named by mistake (a home
// folder) is not copied whole.
void CopyDataFolder(const std::filesystem::path& from, const std::filesystem::path& to) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::uintmax_t copied = 0;
  for (auto it = fs::recursive_directory_iterator(from, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    const fs::path target = to / fs::relative(it->path(), from, ec);
    if (it->is_symlink(ec)) {
      if (it->is_directory(ec)) it.disable_recursion_pending();
    } else if (it->is_directory(ec)) {
      fs::create_directories(target, ec);
    } else if (it->is_regular_file(ec)) {
      copied += it->file_size(ec);
      if (copied > kMaxReadBytes) {
        Log::Error("replay: " + from.string() +
                   " holds more than a data folder; copied part of it");
        return;
      }
      fs::copy_file(it->path(), target, ec);
    }
    if (ec) Log::Error("replay: cannot copy " + it->path().string() + " (" + ec.message() + ")");
    ec.clear();
  }
  if (ec) Log::Error("replay: cannot read " + from.string() + " (" + ec.message() + ")");
}

// A replay plays on a scratch folder of its own: fresh, or a copy of the --data-dir it is
// given, so neither the recording's store nor anything the run saves lands on a player's
// progress. False when no scratch folder can be made.
bool MakeReplayScratch(const std::string& from, std::filesystem::path& made) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::string pattern = (fs::temp_directory_path(ec) / "tank-bastion-replay-XXXXXX").string();
  if (ec || !mkdtemp(pattern.data())) return false;
  made = pattern;
  if (!from.empty() && fs::is_directory(from, ec)) CopyDataFolder(from, made);
  return true;
}

std::optional<int> GameRun::OpenStorage() {
  std::string dataDir = _options.dataDir;
  if (!_options.replayFile.empty()) {
    std::filesystem::path made;
    if (!MakeReplayScratch(_options.dataDir, made)) {
      std::fprintf(stderr, "tank-bastion: cannot make a scratch folder for the replay\n");
      return 1;
    }
    _scratchData = made;
    dataDir = made.string();
  }
  _storage = std::make_unique<AppStorage>(
      StorageOptions{dataDir, _options.assetsDir, false, kAppFolderName});
  AppStorage::SetCurrent(_storage.get());
  if (_setup.prefs) _storage->Prefs().Load(PrefsFromMeta(*_setup.prefs));
  if (_options.players) {
    PlayMode::Store({.players = *_options.players, .botPartner = _options.partnerBot});
  }
  // Commits and data file saves (and their waits on the disk) never hold a frame.
  _storage->Prefs().WriteInBackground(Prefs::KeepProgress);
  _storage->Files().Start();

  NetworkSettings network =
      _storage->DataFolder().empty()
          ? DefaultNetworkSettings()
          : LoadNetworkSettings(_storage->DataFile(NetworkSettings::kFileName), &_storage->Files());
  ApplyNetworkSettings(network);
  _net = std::make_unique<NetService>(
      NetServiceOptions{network.allowLoopback, {}, std::string("TankBastion/") + build::kVersion});
  NetService::SetCurrent(_net.get());
  InstallSdlPictureDecoder();
  return std::nullopt;
}

std::optional<int> GameRun::OpenDevices() {
  _engine = std::make_unique<Engine>();
  _engine->SetNetwork(_net.get());
  _engine->SetPreferences(&_storage->Prefs());
  // What the data files' writer has to say reaches the log from the frame.
  _engine->AddHook(Engine::Hook::EndOfFrame, [this] { _storage->Files().TakeNews(); });
  Random::Game().Seed(_setup.seed);
  Log::Info("seed " + std::to_string(_setup.seed));

  if (!_options.headless) {
    WindowSettings settings;
    settings.width = _setup.width;
    settings.height = _setup.height;
    settings.fullscreen = _options.fullscreen;
    settings.paced = !_hooks.unpaced;
    settings.title = build::kProductName;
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

  // Pointer positions are window pixels; headless runs act as a 1280 × 720 window.
  _screen = PixelSize{_setup.width, _setup.height};
  if (_window) _screen = _window->DrawableSize();
  Screen::SetSize(_screen.width, _screen.height);

  std::unique_ptr<RenderBackend> backend;
  if (_window) {
    backend = _window->CreateBackend();
  } else {
    // Without a window the screen's size is the output's: a replayed resize must reach
    // the camera and the screenshot as it reaches the layout.
    auto null = std::make_unique<NullRenderBackend>(_screen);
    _headlessResize = Screen::AddResizeListener([out = null.get()] {
      out->SetOutputSize({Screen::Width(), Screen::Height()});
    });
    backend = std::move(null);
  }
  StartupMark("renderer-made");
  _renderer = std::make_unique<Renderer>(std::move(backend));
  UseSoftwareScreenshots(*_renderer);
  UseArtView(*_renderer);
  _renderer->SetAtlas(_art.get());
  // Pictures downloaded for the promotion panels join the art in the renderer.
  WebPictures::KeepUploaded(*_renderer, AllPictures());
  StartupMark("pictures-uploaded");
  // Silent until the first frame is on screen; then a window's run opens the device.
  _audio = std::make_unique<AudioSystem>(std::make_unique<NullAudioBackend>());

  if (_window) Platform::SetOpener(&_opener);
  // Feeds stay off for headless runs, recordings and replays, so a run is reproducible.
  Network::SetEnabled(_window && _options.replayFile.empty() && _options.recordFile.empty());
  return std::nullopt;
}

std::optional<int> GameRun::StartInput() {
  _feed = std::make_unique<InputFeed>(_engine->GetInput());
  std::string error;
  if (_replay) _feed->StartReplay(std::move(_replay));
  if (!_options.recordFile.empty()) {
    ReplayMeta meta;
    meta.version = build::kVersion;
    meta.seed = _setup.seed;
    meta.windowWidth = _setup.width;
    meta.windowHeight = _setup.height;
    meta.ads = _setup.ads.empty() ? (_window ? "config" : "null") : _setup.ads;
    meta.start = _setup.start;
    meta.prefs = PrefsForMeta(_storage->Prefs().Dump());
    if (!_feed->StartRecording(_options.recordFile, meta, &error)) {
      std::fprintf(stderr, "tank-bastion: %s\n", error.c_str());
      return 1;
    }
  }
  _limit = FrameLimit(_options);
  if (!_limit && _feed->Replaying()) _limit = _feed->Replay()->RunFrames();
  return std::nullopt;
}

std::optional<int> GameRun::Setup() {
  _art = PrepareArt();
  _sounds = PrepareSounds();
  if (auto status = ReadSetup()) return status;
  if (auto status = OpenStorage()) return status;
  StartupMark("storage-open");
  if (auto status = OpenDevices()) return status;
  if (auto status = StartInput()) return status;
  if (std::string error; _window && !_frames.Open(_options.frameTimesFile, error)) {
    std::fprintf(stderr, "tank-bastion: %s\n", error.c_str());
    return 1;
  }

  _sceneRenderer = std::make_unique<SceneRenderer>(*_engine, *_renderer);
  AttachUiToRenderer(*_renderer);
  _translator = std::make_unique<SdlInputTranslator>(_screen.width, _screen.height);
  if (_window) {
    _window->AddEventListener([this](const SDL_Event& event) {
      if (event.type == SDL_QUIT) _window->RequestQuit();
      PostText(event);
      _translator->Translate(event, *_feed);
    });
    InstallTextHooks();
    // What was saved by then is what survives if the hidden app is never shown again.
    _window->SetHiddenListener([this](bool hidden) {
      _engine->ApplicationPause(hidden);
      _frames.Restart();
      _storage->Prefs().Flush();
    });
  }

  RunControl::SetQuitOnRefusedBattle(_options.headless);
  StartRun(StartFrom(_setup.start, _options.headless, _setup.ads));
  // Its input goes through the feed like a person's, so a replay needs no bot.
  if (_options.autoplay)
    _bot = std::make_unique<AutoPlayer>(
        *_engine, AutoPlayer::Settings{.seed = _setup.seed, .novice = _options.novice});
  // A bot partner plays whenever the battle's mode asks for one; a replay carries its keys.
  if (_options.replayFile.empty()) {
    _partner = std::make_unique<AutoPlayer>(
        *_engine, AutoPlayer::Settings{.seed = _setup.seed, .partner = true});
  }
  if (_hooks.started) _hooks.started(*_engine);
  return std::nullopt;
}

bool GameRun::Step() {
  if (_ran == 0) _started = std::chrono::steady_clock::now();
  if (_limit && _ran >= *_limit) return false;
  if (_window && !_audioOpened && _renderer->FramesDrawn() > 0) {
    _audio->SetBackend(SdlAudioBackend::Open());
    _audioOpened = true;
    StartupMark("audio-open");
    _window->OpenGamepads();
  }
  if (_window) {
    _window->PumpEvents();
    if (_window->QuitRequested()) return false;
  }
  // A window's game keeps to the wall clock: the steps due since the last frame, the last
  // one drawn. Headless runs, and windows run back to back, step once a frame.
  int steps = 1;
  if (_window) {
    const int due = _frames.Begin();
    if (!_hooks.unpaced) steps = due;
  }
  if (_limit) steps = static_cast<int>(std::min<int64_t>(steps, *_limit - _ran));
  const int64_t drawnBefore = _renderer->FramesDrawn();
  bool more = true;
  bool loaded = false;
  auto step = [&](Renderer::Drawing drawing) {
    const int64_t loadsBefore = _engine->SceneLoads();
    _renderer->SetDrawing(drawing);
    _engine->Frame();
    _renderer->SetDrawing(Renderer::Drawing::Show);
    loaded = _engine->SceneLoads() != loadsBefore;
    if (!UIDrawMap::IsEditing()) MapLibrary::KeepDroppedMaps();
    if (++_ran == 1) StartupMark("first-frame-run");
    more = !RunControl::QuitStatus() && (!_hooks.frame || _hooks.frame(_ran));
  };
  for (int i = 0; i < steps && more; ++i) {
    step(i + 1 == steps ? Renderer::Drawing::Show : Renderer::Drawing::Hold);
  }
  // A step that loads a scene shows the one it leaves (or nothing, the first time). The
  // new scene's first picture costs several ordinary ones (its Starts, its board's layers,
  // its text), so the next step runs at once and composes it in the time left of this
  // frame, without showing it, and the next frame shows it for little more than an
  // ordinary one. When this frame showed nothing, it is shown at once instead. Game time
  // runs a step ahead of the wall clock for it, which nothing can see.
  if (_window && loaded && more && (!_limit || _ran < *_limit)) {
    const bool shown = _renderer->FramesDrawn() > drawnBefore;
    step(shown ? Renderer::Drawing::Prepare : Renderer::Drawing::Show);
    ++steps;
  }
  if (_window) {
    const bool shown = _renderer->FramesDrawn() > drawnBefore;
    _renderer->SetResolutionDrop(_frames.End(steps, shown, _renderer->LastShown()));
  }
  if (_window && !_firstShown && _renderer->FramesDrawn() > 0) {
    _firstShown = true;
    StartupMark("first-frame-drawn");
  }
  return more;
}

void GameRun::EndLoop() {
  _micros = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - _started)
                .count();
  _feed->FinishRecording(_ran);
}

void GameRun::KeepForExit() {
  if (_feed) _feed->StopRecording();
  if (_storage) {
    _storage->Prefs().Sync();
    _storage->Files().Sync();
  }
}

int GameRun::Report() {
  int status = 0;
  if (auto quit = RunControl::QuitStatus(); quit && *quit != 0) {
    std::fprintf(stderr, "tank-bastion: %s\n", RunControl::QuitReason().c_str());
    status = *quit;
  }
  if (!_options.screenshotFile.empty() && !_renderer->SaveScreenshot(_options.screenshotFile)) {
    std::fprintf(stderr, "tank-bastion: cannot write %s\n", _options.screenshotFile.c_str());
    status = 1;
  }

  nlohmann::ordered_json state = BattleState();
  state["frames"] = _ran;
  state["game_time"] = static_cast<double>(Time::GameTime());
  state["sim_us_per_frame"] = _ran > 0 ? _micros / static_cast<double>(_ran) : 0.0;
  if (!_options.stateOutFile.empty()) {
    std::ofstream out(_options.stateOutFile, std::ios::trunc);
    out << state.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
    if (!out) {
      std::fprintf(stderr, "tank-bastion: cannot write %s\n", _options.stateOutFile.c_str());
      status = 1;
    }
  }
  if (_options.headless) {
    nlohmann::ordered_json summary;
    summary["frames"] = state["frames"];
    summary["game_time"] = state["game_time"];
    summary["sim_us_per_frame"] = state["sim_us_per_frame"];
    summary["seed"] = _setup.seed;
    std::printf("summary: %s\n", summary.dump().c_str());
  } else if (!_options.frameTimesFile.empty()) {
    nlohmann::ordered_json summary = _frames.Summary();
    summary["frames"] = _ran;
    summary["seed"] = _setup.seed;
    std::printf("summary: %s\n", summary.dump().c_str());
  }
  return status;
}

// Set by Main: the process ends with the run.
bool gProcessEndsWithRun = false;

}  // namespace

int Run(const Options& options, const RunHooks& hooks) {
  StartupMark("run");
  auto run = std::make_shared<GameRun>(options, hooks);
  if (auto status = run->Setup()) return *status;
  // A window's frames follow the display; headless frames run back to back.
  if (AppWindow* window = run->Window()) {
    auto status = std::make_shared<std::optional<int>>();
    window->RunFrames([run] { return run->Step(); },
                      [run, status] {
                        run->EndLoop();
                        *status = run->Report();
                      });
#ifndef __EMSCRIPTEN__
    // Closing the sound device alone takes some 50 ms, the renderer and the window
    // another 10: a program that ends here keeps what matters and leaves the devices to
    // the system, so the window goes within a few milliseconds of its last frame.
    if (gProcessEndsWithRun) {
      run->KeepForExit();
      std::fflush(nullptr);
      std::_Exit(status->value_or(0));
    }
#endif
    // The browser calls the frames back after this returns; the run goes on there.
    return status->value_or(0);
  }
  while (run->Step()) {
  }
  run->EndLoop();
  return run->Report();
}

namespace {

// --map-code-of: the code of a map file, through the same checks a dropped file meets.
int PrintMapCode(const std::string& file) {
  std::string error;
  const std::optional<std::string> text = ReadWholeFile(file, &error);
  if (!text) {
    std::fprintf(stderr, "tank-bastion: cannot read %s: %s\n", file.c_str(), error.c_str());
    return 1;
  }
  const MapLibrary::Imported imported = MapLibrary::FromFileText(*text, file);
  if (!imported.map) {
    std::fprintf(stderr, "tank-bastion: %s\n", imported.error.c_str());
    return 1;
  }
  std::printf("%s\n", EncodeMapCode(imported.map->map, imported.map->name).c_str());
  return 0;
}

}  // namespace

int Main(const std::vector<std::string>& args) {
  gProcessEndsWithRun = true;
  return RunCommandLine(args);
}

int RunCommandLine(const std::vector<std::string>& args) {
  auto parsed = ParseCommandLine(args);
  if (auto* error = std::get_if<CommandLineError>(&parsed)) {
    std::fprintf(stderr, "tank-bastion: %s\n", error->message.c_str());
    return 2;
  }
  const auto& options = std::get<Options>(parsed);
  if (options.help) {
    std::fputs(HelpText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("tank-bastion %s\n", build::kVersion);
    return 0;
  }
  if (!options.mapCodeOf.empty()) return PrintMapCode(options.mapCodeOf);
  return Run(options);
}

}  // namespace tb
