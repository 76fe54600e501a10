/*
 * Turns the start options into a first scene. StartRun refuses a level outside 1..99 before it
 * changes anything, then registers the scenes, sets up the advertisements and takes the first
 * start that applies: level, shared map, editor, home. The game mode and the pending map are set
 * before the battle scene is asked for.
 */
#include "scenes/scene_list.h"

#include "engine/frame/engine.h"
#include "engine/log/log.h"
#include "engine/storage/app_storage.h"
#include "game/ads/advertisements.h"
#include "game/editor/map_code.h"
#include "game/editor/map_library.h"
#include "game/menus/ui_main.h"
#include "game/progress/prefs.h"
#include "game/run/run_control.h"

namespace tb {

void RegisterScenes() {
  Engine& engine = Engine::Current();
  // A list that is already filled stays as it is, so repeated calls add no duplicates.
  if (engine.SceneListSize() > 0) return;
  engine.RegisterScene("Home", BuildHomeScene);
  engine.RegisterScene("GameScene", BuildGameScene);
  engine.RegisterScene("State", BuildStateScene);
}

bool StartRun(const StartOptions& options) {
  if (options.level && (*options.level < 1 || *options.level > 99)) {
    Log::Error("level " + std::to_string(*options.level) + " is outside 1..99");
    return false;
  }
  RegisterScenes();
  std::string ads = options.ads;
  if (ads.empty()) ads = options.headless ? "null" : "config";
  Advertisements::Instance().SetupFromAssets(ads);
  RunControl::SetQuitOnRefusedBattle(options.headless);
  Engine& engine = Engine::Current();
  if (options.level) {
    if (AppStorage::CurrentOrNull()) Prefs::Current().SetState(*options.level);
    UIMain::gameMode = GameMode::level;
    engine.LoadScene("GameScene");
  } else if (!options.mapCode.empty()) {
    const MapCodeResult read = DecodeMapCode(options.mapCode);
    // A code that cannot be decoded still counts as a started run: the error is logged and the
    // home screen opens.
    if (!read) {
      Log::Error("shared map refused: " + read.error);
      engine.LoadScene("Home");
      return true;
    }
    MapLibrary::pendingShared = NamedMap{*read.map, read.name};
    UIMain::gameMode = GameMode::contruct;
    engine.LoadScene("GameScene");
  } else if (options.editor) {
    UIMain::gameMode = GameMode::contruct;
    engine.LoadScene("GameScene");
  } else {
    engine.LoadScene("Home");
  }
  return true;
}

}  // namespace tb
