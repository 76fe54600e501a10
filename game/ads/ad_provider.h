#pragma once

#include <functional>
#include <string_view>

#include "game/ads/advertisements.h"

namespace tb {

// One source of advertisements behind the mediation core. A provider offers any of the
// three kinds; the core asks the providers in their configured order and uses the first
// that has the kind ready. A full-screen provider calls its completion exactly once.
class AdProvider {
 public:
  virtual ~AdProvider() = default;
  virtual std::string_view Name() const = 0;

  virtual bool HasInterstitial() const { return false; }
  virtual void ShowInterstitial(std::function<void()> onClosed) { onClosed(); }

  virtual bool HasRewardedVideo() const { return false; }
  virtual void ShowRewardedVideo(std::function<void(bool)> onDone) { onDone(false); }

  virtual bool HasBanner() const { return false; }
  virtual void ShowBanner(AdPosition /*position*/, BannerType /*type*/) {}
  virtual void HideBanner() {}

  // A full-screen advertisement of this provider is up.
  virtual bool IsShowing() const { return false; }
  // Whether the provider stands for an ad network at all, ready or not.
  virtual bool IsNetwork() const { return true; }
};

// Shows nothing: interstitial actions run at once and there is never a rewarded video.
class NullAdProvider : public AdProvider {
 public:
  static constexpr std::string_view kName = "null";
  std::string_view Name() const override { return kName; }
  bool IsNetwork() const override { return false; }
};

}  // namespace tb
