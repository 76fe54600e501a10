#pragma once

#include <array>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "game/combat/player_keys.h"

namespace tb {

class Text;

// Settings' keys panel: a button per player and action shows its key; pressed, it waits
// for the next key, which becomes that action's (Escape leaves it as it was).
class KeyChooser : public Behaviour {
 public:
  // Labels[player][action].
  std::array<std::array<Handle<Text>, PlayerKeys::kActions>, 2> Labels;

  void Wait(int player, int action);
  bool Waiting() const { return _player >= 0; }
  // Shows every action's key.
  void ShowKeys();

  void VisitRefs(RefVisitor& v) override {
    for (auto& row : Labels) {
      for (auto& label : row) v(label);
    }
  }

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  int _player = -1;
  int _action = 0;
};

}  // namespace tb
