#pragma once

#include "game/progress/pref_keys.h"

namespace tb {

// The advertising layer's own keys in the preference store; only the mediation core
// reads and writes them.
struct AdKeys {
  // Interstitial requests ever made: decides which request may show one.
  static constexpr PrefKey InterstitialRequests{"AdsInterstitialRequests", PrefType::Int, 0};
  // Advertisements shown on the day held by CounterDay.
  static constexpr PrefKey InterstitialsToday{"AdsInterstitialsToday", PrefType::Int, 0};
  static constexpr PrefKey RewardedToday{"AdsRewardedToday", PrefType::Int, 0};
  // The day the daily counts belong to (days since 1970-01-01); another day resets them.
  static constexpr PrefKey CounterDay{"AdsCounterDay", PrefType::Int, 0};
};

}  // namespace tb
