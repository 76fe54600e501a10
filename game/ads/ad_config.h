#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tb {

// The advertising layer's configuration, shipped as the text resource Data/AdConfig.
struct AdConfig {
  static constexpr const char* kResource = "Data/AdConfig";

  bool enabled = false;
  // Provider names in the order they are asked.
  std::vector<std::string> providers;
  // An interstitial may show on every `interstitialEvery`-th request, no sooner than
  // `interstitialMinGap` seconds of real time after the last one, and at most
  // `interstitialDailyCap` times a day.
  int interstitialEvery = 1;
  float interstitialMinGap = 0;
  int interstitialDailyCap = 1000;
  int rewardedDailyCap = 1000;
  // The sponsor card's close button appears after this long; the sponsor clip runs this long.
  float cardCloseDelay = 2;
  float clipLength = 10;
  std::string bannerMessage;
  std::string cardTitle;
  std::string cardMessage;
  std::string clipMessage;

  // Lenient: a value of the wrong kind keeps its default and is logged; text that is not
  // a JSON object gives a configuration with ads off. Never throws.
  static AdConfig Parse(std::string_view text);
};

}  // namespace tb
