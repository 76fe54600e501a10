// Cost of the UI's per-frame work on the largest UI the game builds: the map editor's
// 28 × 28 grid of cell images under a panel, plus a palette of buttons.
#include <benchmark/benchmark.h>

#include "engine/core/game_object.h"
#include "engine/frame/engine.h"
#include "engine/input/screen.h"
#include "engine/render/draw_list.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_draw.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"

namespace tb {
namespace {

struct EditorUi {
  EditorUi() {
    Screen::SetSize(1280, 720);
    Canvas& canvas = CreateCanvas("Canvas", 0, 0.5f);
    RectLayout panelLayout;
    panelLayout.sizeDelta = {672, 672};
    RectTransform& panel = CreateUiObject("Grid", canvas.Owner(), panelLayout);
    for (int r = 0; r < 28; ++r) {
      for (int c = 0; c < 28; ++c) {
        RectLayout cell;
        cell.anchorMin = cell.anchorMax = {0, 1};
        cell.pivot = {0, 1};
        cell.anchoredPosition = {24.0f * c, -24.0f * r};
        cell.sizeDelta = {24, 24};
        CreateUiObject("Cell", panel.Owner(), cell).Owner().AddComponent<UiImage>();
      }
    }
    for (int i = 0; i < 8; ++i) {
      RectLayout button;
      button.anchorMin = button.anchorMax = {1, 1};
      button.anchoredPosition = {-80, -60.0f - 70 * i};
      button.sizeDelta = {120, 60};
      RectTransform& rect = CreateUiObject("Palette", canvas.Owner(), button);
      rect.Owner().AddComponent<UiImage>();
      rect.Owner().AddComponent<Button>();
    }
    engine.Frame();
  }
  Engine engine;
};

// One frame with a finger dragging over the grid: layout upkeep plus routing.
void BM_FrameWithDragOverGrid(benchmark::State& state) {
  EditorUi ui;
  ui.engine.GetInput().QueuePointer({0, PointerPhase::Down, {400, 200}});
  ui.engine.Frame();
  float x = 400;
  for (auto _ : state) {
    x = x > 900 ? 400 : x + 3;
    ui.engine.GetInput().QueuePointer({0, PointerPhase::Move, {x, 200}});
    ui.engine.Frame();
  }
}
BENCHMARK(BM_FrameWithDragOverGrid)->Unit(benchmark::kMicrosecond);

// The editor's paint step: everything under the pointer.
void BM_RaycastAllOverGrid(benchmark::State& state) {
  EditorUi ui;
  for (auto _ : state) {
    benchmark::DoNotOptimize(UiSystem::Current().RaycastAll({500, 300}));
  }
}
BENCHMARK(BM_RaycastAllOverGrid)->Unit(benchmark::kMicrosecond);

// Composing the UI's share of a frame's overlay pass.
void BM_DrawEditorUi(benchmark::State& state) {
  EditorUi ui;
  PictureLookup lookup = [](std::string_view) -> std::optional<TextureRegion> {
    return TextureRegion{1, 0, 0, 8, 8};
  };
  DrawPass pass;
  for (auto _ : state) {
    pass.Clear();
    DrawUi(pass, 1280, 720, lookup);
    benchmark::DoNotOptimize(pass.Commands().size());
  }
}
BENCHMARK(BM_DrawEditorUi)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tb

BENCHMARK_MAIN();
