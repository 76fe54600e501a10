#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace tb {

class Button;
class UiImage;

// The main menu's choice of players: 1 PLAYER, 2 PLAYERS, or 2 PLAYERS WITH A BOT as
// player two. The chosen one shows bright, the others dimmed; the choice is stored and
// holds for the level select, the editor's Play and the campaign until picked again.
class PlayModeMenu : public Behaviour {
 public:
  Handle<Button> btnOne;
  Handle<Button> btnTwo;
  Handle<Button> btnBot;

  // Listens to the three buttons once they are set, and shows the stored choice.
  void Wire();
  void Pick(int players, bool bot);
  // Brightens the stored choice.
  void ShowChoice();

  void VisitRefs(RefVisitor& v) override {
    v(btnOne);
    v(btnTwo);
    v(btnBot);
  }
};

}  // namespace tb
