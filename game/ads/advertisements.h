#pragma once

#include <functional>

namespace tb {

enum class AdPosition { Top, Bot };
enum class BannerType { Banner, SmartBanner };

// The facade of the advertising layer. Every action is run exactly once, on the main
// thread.
class Advertisements {
 public:
  static Advertisements& Instance();

  void ShowBanner(AdPosition position, BannerType type, int advertiser);
  void HideBanner();
  void ShowInterstitial(std::function<void()> onClosed);
  void ShowRewardedVideo(std::function<void(bool)> onDone);
  bool IsRewardVideoAvailable();
};

}  // namespace tb
