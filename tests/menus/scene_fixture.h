#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/frame/engine.h"
#include "engine/input/screen.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/recording_address_opener.h"
#include "engine/storage/app_storage.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/progress/prefs.h"
#include "tests/support/temp_folder.h"

namespace tb::testing {

// A run of the game's scenes without a window: a data folder of its own, the shipped
// assets, an in-memory preference store, a fresh engine, a 1280 x 720 screen and an
// address opener that only records.
class SceneTest : public ::testing::Test {
 protected:
  SceneTest() {
    std::filesystem::create_directories(_dir.Path() / "data");
    _storage = std::make_unique<AppStorage>(
        _dir.Path() / "data", std::filesystem::path(TB_SOURCE_DIR) / "assets", nullptr);
  }
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
    AppStorage::SetCurrent(_storage.get());
    Platform::SetOpener(&opener);
    _engine.emplace();
    Screen::SetSize(1280, 720);
  }
  void TearDown() override {
    _engine.reset();
    Platform::SetOpener(nullptr);
    Platform::SetBridge(nullptr);
    AppStorage::SetCurrent(nullptr);
    Log::SetEcho(true);
  }

  Engine& engine() { return *_engine; }
  Prefs prefs() { return Prefs(_storage->Prefs()); }
  std::filesystem::path DataFile(std::string_view name) const {
    return _dir.Path() / "data" / name;
  }

  void Frames(int count) { _engine->RunFrames(count); }

  // An object of the active scene or of the surviving one by its path from a root
  // ("Canvas/MainMenu/Play"), or nullptr.
  GameObject* Find(std::string_view path) {
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (Scene* scene : {&_engine->ActiveScene(), &_engine->SurvivingScene()}) {
      for (GameObject* root : scene->RootObjects()) {
        if (root->Marked() || root->Name() != rootName) continue;
        if (slash == std::string_view::npos) return root;
        if (GameObject* found = root->FindChild(path.substr(slash + 1))) return found;
      }
    }
    return nullptr;
  }
  template <class T>
  T* FindComponent(std::string_view path) {
    GameObject* object = Find(path);
    return object ? object->GetComponent<T>() : nullptr;
  }

  // The centre of a UI object on the screen.
  static Vector2 ScreenCentre(const GameObject& object) {
    RectTransform* rect = object.GetComponent<RectTransform>();
    Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    if (!canvas) return {};
    return canvas->CanvasToScreen(rect->CanvasRect().Center());
  }

  void Pointer(PointerPhase phase, Vector2 at, int id = 0) {
    _engine->GetInput().QueuePointer({id, phase, at});
  }
  // Press and release over the point, a frame each.
  void Tap(Vector2 at) {
    Pointer(PointerPhase::Down, at);
    Frames(1);
    Pointer(PointerPhase::Up, at);
    Frames(1);
  }
  void Tap(const GameObject* object) {
    ASSERT_NE(object, nullptr);
    Tap(ScreenCentre(*object));
  }
  void Tap(std::string_view path) {
    GameObject* object = Find(path);
    ASSERT_NE(object, nullptr) << path;
    Tap(ScreenCentre(*object));
  }

  RecordingAddressOpener opener;

 private:
  TempFolder _dir;
  std::unique_ptr<AppStorage> _storage;
  std::optional<Engine> _engine;
};

}  // namespace tb::testing
