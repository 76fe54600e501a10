#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "game/menus/game_mode.h"

namespace tb {

class Button;

// The main-menu panel: play the catalogue levels, or open the map editor.
class UIMain : public Behaviour {
 public:
  // The play mode for the whole run: `level` at program start, `contruct` once the map
  // editor was chosen, `level` again after Play. Only this panel writes it.
  static GameMode gameMode;

  Handle<Button> btnPlay;
  Handle<Button> btnConstruction;

  // Hides the panel, leaving the level pages in view.
  void OnClickPlay();
  // Opens the battle scene, which then shows the editor. By list position, not by name:
  // the battle scene stands at index 1.
  void OnClickConstruction();

  static constexpr int kBattleSceneIndex = 1;

  void VisitRefs(RefVisitor& v) override {
    v(btnPlay);
    v(btnConstruction);
  }

 protected:
  void Awake() override;
};

}  // namespace tb
