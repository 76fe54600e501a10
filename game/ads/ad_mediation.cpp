/*
 * Decides whether an advertisement may be shown and which provider shows it. A full-screen request
 * looks for a ready provider, applies the limits of the configuration and then either hands over
 * the completion or runs it at once. Request and daily counts live in the preference store and
 * outlast the run, while the current banner and the time of the last interstitial live in this
 * object. RollDay has to run before a daily count is read, or yesterday's total would be held
 * against today.
 */
#include "game/ads/ad_mediation.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>

#include "engine/log/log.h"
#include "engine/storage/app_storage.h"
#include "engine/time/time.h"
#include "game/ads/ad_keys.h"

namespace tb {
namespace {

// Whole 24-hour periods since the epoch, so the number changes at midnight UTC and not at local
// midnight; 90000 seconds after the epoch is day 1.
int SystemDay() {
  using namespace std::chrono;
  return static_cast<int>(duration_cast<days>(system_clock::now().time_since_epoch()).count());
}

// Wraps a completion so that it runs at most once, however often a provider calls it.
template <class... Args>
std::function<void(Args...)> Once(std::function<void(Args...)> action, const char* what) {
  // A std::function can be copied, so the state is shared: a call through one copy spends them
  // all.
  auto shared = std::make_shared<std::function<void(Args...)>>(std::move(action));
  return [shared, what](Args... args) {
    if (!*shared) {
      Log::Error(std::string("ad layer: ") + what + " completed twice; ignored");
      return;
    }
    // Emptied before it runs, so a completion that reaches this wrapper again from inside itself
    // finds nothing left to call.
    auto run = std::move(*shared);
    *shared = nullptr;
    run(args...);
  };
}

}  // namespace

AdMediation::AdMediation() : _today(SystemDay) {}

AdMediation::AdMediation(AdConfig config, std::vector<std::unique_ptr<AdProvider>> providers)
    : _config(std::move(config)), _providers(std::move(providers)), _today(SystemDay) {}

AdMediation::~AdMediation() = default;

AdProvider* AdMediation::First(bool (AdProvider::*has)() const) const {
  for (const auto& p : _providers) {
    if ((p.get()->*has)()) return p.get();
  }
  return nullptr;
}

bool AdMediation::IsShowing() const {
  for (const auto& p : _providers) {
    if (p->IsShowing()) return true;
  }
  return false;
}

// Without a storage, reads give the key's default and Set drops the value, so counts do not build
// up.
int AdMediation::Get(const PrefKey& key) const {
  AppStorage* storage = AppStorage::CurrentOrNull();
  return storage ? storage->Prefs().GetInt(key.name, key.defaultInt) : key.defaultInt;
}

void AdMediation::Set(const PrefKey& key, int value) {
  if (AppStorage* storage = AppStorage::CurrentOrNull()) storage->Prefs().SetInt(key.name, value);
}

int AdMediation::Count(const PrefKey& key) const {
  return std::max(Get(key), 0);
}

int AdMediation::Bump(const PrefKey& key) {
  const int count = Count(key);
  const int next = count < std::numeric_limits<int>::max() ? count + 1 : count;
  Set(key, next);
  return next;
}

// Tests for a different day, not a later one, so a clock set back also starts the counts afresh.
void AdMediation::RollDay() {
  const int today = _today();
  if (Get(AdKeys::CounterDay) == today) return;
  Set(AdKeys::CounterDay, today);
  Set(AdKeys::InterstitialsToday, 0);
  Set(AdKeys::RewardedToday, 0);
}

void AdMediation::ShowBanner(AdPosition position, BannerType type, int /*advertiser*/) {
  AdProvider* provider = First(&AdProvider::HasBanner);
  // Only a banner of another provider is taken down first; the same provider is simply asked to
  // show again.
  if (_banner && _banner != provider) _banner->HideBanner();
  _banner = provider;
  if (provider) provider->ShowBanner(position, type);
}

void AdMediation::HideBanner() {
  if (_banner) _banner->HideBanner();
  _banner = nullptr;
}

void AdMediation::ShowInterstitial(std::function<void()> onClosed) {
  auto done = Once<>(std::move(onClosed), "an interstitial");
  // One full-screen advertisement at a time: a request meanwhile shows nothing.
  AdProvider* provider = IsShowing() ? nullptr : First(&AdProvider::HasInterstitial);
  if (!provider) {
    done();
    return;
  }
  RollDay();
  // Counted before the limits are checked, so a refused request still uses up its number. With
  // interstitialEvery at 3, requests 3, 6 and 9 have a turn; if 3 comes too soon after the last
  // one, the next chance is 6.
  const int request = Bump(AdKeys::InterstitialRequests);
  const float now = Time::RealtimeSinceStartup();
  const bool turn = request % _config.interstitialEvery == 0;
  // The first interstitial of a run has no gap to wait for, since the last time is not stored.
  const bool rested = !_lastInterstitial || now - *_lastInterstitial >= _config.interstitialMinGap;
  const bool underCap = Count(AdKeys::InterstitialsToday) < _config.interstitialDailyCap;
  if (!turn || !rested || !underCap) {
    done();
    return;
  }
  // Recorded before the provider is called: a provider may complete at once, and a new request
  // made from that completion must already see this one.
  Bump(AdKeys::InterstitialsToday);
  _lastInterstitial = now;
  provider->ShowInterstitial(done);
}

bool AdMediation::IsRewardVideoAvailable() {
  if (IsShowing() || !First(&AdProvider::HasRewardedVideo)) return false;
  RollDay();
  return Count(AdKeys::RewardedToday) < _config.rewardedDailyCap;
}

void AdMediation::ShowRewardedVideo(std::function<void(bool)> onDone) {
  auto done = Once<bool>(std::move(onDone), "a rewarded video");
  if (!IsRewardVideoAvailable()) {
    done(false);
    return;
  }
  // The daily allowance is spent when the video starts, so one closed early counts as well.
  Bump(AdKeys::RewardedToday);
  // First cannot return null here, because IsRewardVideoAvailable has just found a provider by the
  // same test.
  First(&AdProvider::HasRewardedVideo)->ShowRewardedVideo(done);
}

}  // namespace tb
