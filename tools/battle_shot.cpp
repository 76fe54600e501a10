// Draws the battle screen of a level as the game shows it after some seconds, into a PNG,
// with no window: for looking at a board and the battle layout by eye.
//
//   battle_shot LEVEL OUT.png [SECONDS [card|clip|banner|pause|popin|gameover|win|revival|gun|none
//   [WxH]]]
// The fourth word shows one of the game's own advertisements, or one of the battle's
// panels, over the battle for a look, or gives the tank the gun; the fifth sets the screen's size
// (1280x720).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "app/app_folder.h"
#include "art/art_library.h"
#include "art/art_scale.h"
#include "engine/core/game_object.h"
#include "engine/frame/engine.h"
#include "engine/input/screen.h"
#include "engine/log/log.h"
#include "engine/render/renderer.h"
#include "engine/render/scene/scene_renderer.h"
#include "engine/render/sdl/sdl_software_backend.h"
#include "engine/storage/app_storage.h"
#include "engine/time/time.h"
#include "engine/ui/ui_draw.h"
#include "game/ads/ad_mediation.h"
#include "game/ads/advertisements.h"
#include "game/battle/game_popup.h"
#include "game/battle/manager_controller.h"
#include "game/combat/player.h"
#include "scenes/battle_state.h"
#include "scenes/scene_list.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: battle_shot LEVEL OUT.png [SECONDS [WHAT [WxH]]]\n");
    return 2;
  }
  const int level = std::atoi(argv[1]);
  const std::string out = argv[2];
  const double seconds = argc > 3 ? std::atof(argv[3]) : 3.0;
  const std::string ad = argc > 4 && std::string(argv[4]) != "none" ? argv[4] : "";
  int width = 1280, height = 720;
  if (argc > 5 && std::sscanf(argv[5], "%dx%d", &width, &height) != 2) {
    std::fprintf(stderr, "battle_shot: size is WxH, not %s\n", argv[5]);
    return 2;
  }
  using namespace tb;
  const auto data =
      std::filesystem::temp_directory_path() / ("battle_shot_" + std::to_string(level));
  std::filesystem::create_directories(data);
  AppStorage storage(StorageOptions{data.string(), "", true, kAppFolderName});
  AppStorage::SetCurrent(&storage);
  {
    Engine engine;
    Screen::SetSize(width, height);
    Renderer renderer(CreateSoftwareBackend({width, height}));
    UseArtView(renderer);
    renderer.SetPictures(AllPictures());
    SceneRenderer scene(engine, renderer);
    UseSoftwareScreenshots(renderer);
    AttachUiToRenderer(renderer);
    StartOptions options;
    options.level = level;
    options.headless = true;
    if (!StartRun(options)) return 2;
    engine.RunFrames(static_cast<int64_t>(seconds * 60 + 0.5));
    ManagerController* battle = ManagerController::Instance.Get();
    Player* tank = battle ? battle->Player1.Get() : nullptr;
    if (tank && ad == "gun") {
      tank->Level = 4;
      tank->HasGun = true;
      tank->ChangeAnimation();
      engine.RunFrames(30);
    } else if (battle && ad == "revival") {
      Time::SetTimeScale(0);  // as the last life leaves it
      battle->GamePopup->ShowVideo();
      engine.RunFrames(30);
    } else if (battle && (ad == "pause" || ad == "popin" || ad == "gameover" || ad == "win")) {
      if (ad == "pause" || ad == "popin") {
        if (GameObject* button = battle->GamePopup->Owner().Parent()->FindChild("ButtonPause"))
          battle->ButtonPauseClick(*button);
      } else if (ad == "gameover") {
        battle->GameOver(ManagerController::LossReason::CastleFell);
      } else {
        battle->LevelComplete();
      }
      engine.RunFrames(ad == "popin" ? 3 : 300);  // "popin": caught as it pops in
    } else if (!ad.empty()) {
      Advertisements& ads = Advertisements::Instance();
      ads.SetupFromAssets(ad == "card"   ? "sponsor_card"
                          : ad == "clip" ? "sponsor_clip"
                                         : "house_banner");
      if (ad == "card") {
        // The configuration may skip the first requests; ask until one shows.
        for (int i = 0; i < 10 && !ads.Mediation().IsShowing(); ++i) ads.ShowInterstitial([] {});
      } else if (ad == "clip") {
        ads.ShowRewardedVideo([](bool) {});
      } else {
        ads.ShowBanner(AdPosition::Bot, BannerType::SmartBanner, 2);
      }
      engine.RunFrames(240);
    }
    if (!renderer.SaveScreenshot(out)) {
      std::fprintf(stderr, "battle_shot: cannot write %s\n", out.c_str());
      return 1;
    }
    std::printf("%s\n", BattleState().dump().c_str());
  }
  AppStorage::SetCurrent(nullptr);
  std::filesystem::remove_all(data);
  return 0;
}
