#pragma once

#include "engine/core/behaviour.h"
#include "engine/render/scene/animation_clip.h"

namespace tb {

// Plays an animation clip's frames on the interface picture of its object, from the first
// frame each time it is switched on, on game time.
class UiFlipbook : public Behaviour {
 public:
  const AnimationClip* clip = nullptr;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void Show();
  float _elapsed = 0;
};

}  // namespace tb
