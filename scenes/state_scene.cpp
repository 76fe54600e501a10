// A plain menu scene until the menus arrive: a notice line (why the last battle could not be
// played, if so) and a button that plays the stored level.

#include <string>

#include "art/art_names.h"
#include "engine/core/engine.h"
#include "engine/storage/app_storage.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_factory.h"
#include "game/battle/run_control.h"
#include "game/battle/ui_build.h"
#include "game/menus/ui_main.h"
#include "game/progress/prefs.h"
#include "scenes/scene_list.h"

namespace tb {

void BuildStateScene() {
  BuildSoundController();
  Canvas& canvas = CreateCanvas("Canvas", 0, 0.5f);
  GameObject& root = canvas.Owner();
  ui::AddImage(root, "Backdrop", ui::Fill(), "", {0.07f, 0.08f, 0.1f, 1});
  ui::AddText(root, "Notice", ui::At({0.5f, 0.5f}, {0, 160}, {1100, 60}),
              RunControl::TakeMenuNotice(), 32, {1.0f, 0.5f, 0.4f, 1});
  int level = AppStorage::CurrentOrNull() ? Prefs::Current().GetState() : 0;
  if (level == 0) level = 1;
  ui::AddText(root, "Level", ui::At({0.5f, 0.5f}, {0, 40}, {600, 80}),
              "LEVEL " + std::to_string(level), 56, {1.0f, 0.84f, 0.3f, 1});
  ui::AddButton(root, "ButtonPlay", ui::At({0.5f, 0.5f}, {0, -80}, {80, 80}), art::kButtonPlay,
                [](GameObject&) {
                  UIMain::gameMode = GameMode::level;
                  Engine::Current().LoadScene("GameScene");
                });
}

}  // namespace tb
