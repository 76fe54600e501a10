#pragma once

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/frame/engine.h"
#include "game/ads/ad_config.h"
#include "game/ads/advertisements.h"

namespace tb::testing {

// The game's own advertisements: a sponsor clip for the revival, a sponsor card as the
// interstitial.
inline void UseSponsorAds() {
  AdConfig config;
  config.enabled = true;
  config.providers = {"sponsor_clip", "sponsor_card"};
  config.clipLength = 1;
  config.cardCloseDelay = 0.5f;
  Advertisements::Instance().Setup(config);
}

// The advertisement of type T now on show (ads live in the scene that survives loads),
// or null.
template <class T>
T* ShownAd(Engine& engine) {
  for (GameObject* o : engine.SurvivingScene().RootObjects()) {
    if (T* t = o->GetComponentInChildren<T>()) return t;
  }
  return nullptr;
}

}  // namespace tb::testing
