#pragma once

#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace tb {

class Text;

// Tells the player, once a run and on whatever screen is up, that progress cannot be kept
// right now (a read-only or full data folder, a store another program holds locked): a
// short line at the foot of the screen for a few seconds, and the game plays on. One for
// the whole run: the first one made survives scene loads, later ones remove themselves.
class SaveNotice : public Behaviour {
 public:
  static constexpr std::string_view kText = "Progress can't be saved right now. Playing on.";
  static constexpr float kSeconds = 5;

  // The band the line sits on (hidden with it).
  Handle<GameObject> band;
  Handle<Text> text;

  void VisitRefs(RefVisitor& v) override;
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  bool Told() const { return _told; }
  bool Showing() const { return _left > 0; }

 private:
  bool _told = false;
  float _left = 0;
};

}  // namespace tb
