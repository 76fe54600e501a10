/*
 * Turns the game time since switch-on into a frame index and writes that frame's picture name to
 * the object's image.
 */
#include "game/battle/ui_flipbook.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/ui_image.h"

namespace tb {

void UiFlipbook::OnEnable() {
  _elapsed = 0;
  Show();
}

void UiFlipbook::Update() {
  _elapsed += Time::DeltaTime();
  Show();
}

void UiFlipbook::Show() {
  if (!clip || clip->frames.empty()) return;
  const int count = static_cast<int>(clip->frames.size());
  int frame = static_cast<int>(std::floor(_elapsed * clip->framesPerSecond));
  // With 4 frames at 8 per second, 0.7 s gives 5: looping shows frame 1, otherwise frame 3 stays.
  frame = clip->loop ? frame % count : std::min(frame, count - 1);
  if (UiImage* image = Owner().GetComponent<UiImage>()) image->picture = clip->frames[frame];
}

}  // namespace tb
