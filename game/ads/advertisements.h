#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tb {

class AdMediation;
struct AdConfig;

enum class AdPosition { Top, Bot };
enum class BannerType { Banner, SmartBanner };

// The facade of the advertising layer, the only part of it the game calls. Every action
// is run exactly once, on the main thread: at once when no advertisement is shown,
// otherwise when it has closed.
class Advertisements {
 public:
  static Advertisements& Instance();

  void ShowBanner(AdPosition position, BannerType type, int advertiser);
  void HideBanner();
  void ShowInterstitial(std::function<void()> onClosed);
  void ShowRewardedVideo(std::function<void(bool)> onDone);
  bool IsRewardVideoAvailable();
  // Whether any ad network is set up. Without one (the desktop, the page) there is never
  // a video, banner or card, and the game offers what a video would buy plainly.
  bool HasNetwork() const;

  // Set-up. `providers` names the provider list: "config" takes the configuration file's
  // list, "null" shows nothing, anything else is a comma-separated list of provider
  // names that replaces the file's. Ads switched off in the file use the null provider
  // whatever the list says, unless the list is given here.
  void Setup(const AdConfig& config, std::string_view providers = "config");
  // Reads the configuration resource (Data/AdConfig) and sets up; a missing or broken file
  // is logged and leaves the null provider.
  void SetupFromAssets(std::string_view providers = "config");
  // The name of every provider in use, in order ("null" for the null provider).
  std::string ProviderNames() const;
  AdMediation& Mediation();

 private:
  Advertisements();
  ~Advertisements();
  std::unique_ptr<AdMediation> _mediation;
  friend struct AdvertisementsReset;
};

}  // namespace tb
