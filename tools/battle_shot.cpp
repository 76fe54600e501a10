// Draws the battle screen of a level as the game shows it after some seconds, into a PNG,
// with no window: for looking at a board and the battle layout by eye.
//
//   battle_shot LEVEL OUT.png [SECONDS [card|clip|banner]]
// The last word shows one of the game's own advertisements over the battle for a look.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "art/art_library.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/sdl/sdl_software_backend.h"
#include "engine/storage/app_storage.h"
#include "engine/ui/ui_draw.h"
#include "game/ads/ad_mediation.h"
#include "game/ads/advertisements.h"
#include "scenes/battle_state.h"
#include "scenes/scene_list.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: battle_shot LEVEL OUT.png [SECONDS]\n");
    return 2;
  }
  const int level = std::atoi(argv[1]);
  const std::string out = argv[2];
  const double seconds = argc > 3 ? std::atof(argv[3]) : 3.0;
  const std::string ad = argc > 4 ? argv[4] : "";
  using namespace tb;
  const auto data =
      std::filesystem::temp_directory_path() / ("battle_shot_" + std::to_string(level));
  std::filesystem::create_directories(data);
  AppStorage storage(StorageOptions{data.string(), "", true});
  AppStorage::SetCurrent(&storage);
  {
    Engine engine;
    Renderer renderer(CreateSoftwareBackend({1280, 720}));
    renderer.SetPictures(AllPictures());
    SceneRenderer scene(engine, renderer);
    UseSoftwareScreenshots(renderer);
    AttachUiToRenderer(renderer);
    StartOptions options;
    options.level = level;
    options.headless = true;
    if (!StartRun(options)) return 2;
    engine.RunFrames(static_cast<int64_t>(seconds * 60 + 0.5));
    if (!ad.empty()) {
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
