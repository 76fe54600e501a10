#include "game/ads/advertisements.h"

// Placeholder bodies: a layer that shows nothing; the advertising work replaces this file.
namespace tb {

Advertisements& Advertisements::Instance() {
  static Advertisements instance;
  return instance;
}
void Advertisements::ShowBanner(AdPosition, BannerType, int) {}
void Advertisements::HideBanner() {}
void Advertisements::ShowInterstitial(std::function<void()> onClosed) {
  if (onClosed) onClosed();
}
void Advertisements::ShowRewardedVideo(std::function<void(bool)>) {}
bool Advertisements::IsRewardVideoAvailable() {
  return false;
}

}  // namespace tb
