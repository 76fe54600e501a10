// A plain home screen until the menus arrive: the title and a play button to the menu scene.

#include "art/art_names.h"
#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_factory.h"
#include "game/battle/ui_build.h"
#include "scenes/scene_list.h"

namespace tb {

void BuildHomeScene() {
  BuildSoundController();
  Canvas& canvas = CreateCanvas("Canvas", 0, 0.5f);
  GameObject& root = canvas.Owner();
  ui::AddImage(root, "Backdrop", ui::Fill(), "", {0.07f, 0.08f, 0.1f, 1});
  ui::AddText(root, "Title", ui::At({0.5f, 0.5f}, {0, 120}, {900, 100}), "TANK BASTION", 72,
              {1.0f, 0.84f, 0.3f, 1});
  ui::AddButton(root, "ButtonPlay", ui::At({0.5f, 0.5f}, {0, -80}, {80, 80}), art::kButtonPlay,
                [](GameObject&) { Engine::Current().LoadScene("State"); });
}

}  // namespace tb
