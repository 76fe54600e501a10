#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/ads/ad_config.h"
#include "game/ads/ad_provider.h"

namespace tb {

class PreferenceStore;
struct PrefKey;

// The mediation core: asks the providers in order for each kind of advertisement, keeps
// the frequency rules of the configuration, and counts in the preference store (AdKeys).
// Every completion reaches the game exactly once, whatever a provider does.
class AdMediation {
 public:
  // The null set-up: nothing is ever shown.
  AdMediation();
  AdMediation(AdConfig config, std::vector<std::unique_ptr<AdProvider>> providers);
  ~AdMediation();

  const AdConfig& Config() const { return _config; }
  const std::vector<std::unique_ptr<AdProvider>>& Providers() const { return _providers; }

  void ShowBanner(AdPosition position, BannerType type, int advertiser);
  void HideBanner();
  bool BannerShown() const { return _banner != nullptr; }
  void ShowInterstitial(std::function<void()> onClosed);
  void ShowRewardedVideo(std::function<void(bool)> onDone);
  bool IsRewardVideoAvailable();
  // A full-screen advertisement is up.
  bool IsShowing() const;

  // The day number the daily caps count by: days since 1970-01-01 by the system clock,
  // unless a run (a test, a replay) sets its own.
  void SetDayClock(std::function<int()> today) { _today = std::move(today); }

 private:
  AdProvider* First(bool (AdProvider::*has)() const) const;
  int Get(const PrefKey& key) const;
  void Set(const PrefKey& key, int value);
  // A stored counter, 0 or more whatever the store holds; Bump adds one and stops at the
  // largest int rather than wrapping.
  int Count(const PrefKey& key) const;
  int Bump(const PrefKey& key);
  void RollDay();

  AdConfig _config;
  std::vector<std::unique_ptr<AdProvider>> _providers;
  AdProvider* _banner = nullptr;
  std::optional<float> _lastInterstitial;  // real time it was shown
  std::function<int()> _today;
};

}  // namespace tb
