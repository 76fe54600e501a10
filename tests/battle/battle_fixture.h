#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/frame/engine.h"
#include "engine/input/screen.h"
#include "engine/random/random.h"
#include "game/battle/manager_controller.h"
#include "game/board/title_map.h"
#include "game/progress/prefs.h"
#include "scenes/scene_list.h"
#include "tests/progress/progress_fixture.h"

namespace tb::testing {

// Storage (a scratch or the shipped assets folder, prefs in memory) and a fresh engine.
class BattleTest : public ProgressTest {
 protected:
  explicit BattleTest(bool shippedAssets = false) : ProgressTest(shippedAssets) {
    Random::Game().Seed(7);
  }

  Prefs P() { return Prefs::Current(); }

  // A 56 x 56 map with the given layers, each layer filled by `fill(row, col)`.
  static TitleMap MakeMap(
      std::vector<std::pair<std::string, std::function<int(int, int)>>> layers) {
    TitleMap map;
    map.height = kMapSize;
    map.width = kMapSize;
    for (auto& [name, fill] : layers) {
      Layer layer;
      layer.name = name;
      layer.data.resize(kMapTiles);
      for (int r = 0; r < kMapSize; ++r)
        for (int c = 0; c < kMapSize; ++c) layer.data[r * kMapSize + c] = fill(r, c);
      map.layers.push_back(std::move(layer));
    }
    return map;
  }
  static std::function<int(int, int)> Only(int row, int col, int code) {
    return [=](int r, int c) { return r == row && c == col ? code : 0; };
  }
  // Writes assets/Maps/Map<n>.json.
  void WriteMap(int n, const std::string& text) {
    WriteText(Asset("Maps/Map" + std::to_string(n) + ".json"), text);
  }
  void WriteMap(int n, const TitleMap& map) { WriteMap(n, WriteTitleMap(map)); }

  // The battle scene as the game builds it, on a screen of the given size, for level 1 on
  // a board with one brick; returns its controller after the first frame.
  ManagerController* OpenBattleScene(int screenWidth, int screenHeight);

  void Frames(int count) { engine.RunFrames(count); }
  // Runs frames until `seconds` of unscaled time have gone by.
  void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60 + 0.5f)); }

  Engine engine;
};

inline ManagerController* BattleTest::OpenBattleScene(int screenWidth, int screenHeight) {
  Screen::SetSize(screenWidth, screenHeight);
  RegisterScenes();
  WriteMap(1, MakeMap({{"Terrain", Only(20, 20, 9)}}));
  P().SetState(1);
  engine.LoadScene("GameScene");
  Frames(1);
  return ManagerController::Instance.Get();
}

}  // namespace tb::testing
