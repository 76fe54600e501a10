/*
 * Builds the mediation core from a list of provider names and forwards the game's calls to it.
 * SetupFromAssets loads the configuration and hands it to Setup, which picks the names, makes one
 * provider for each known name and swaps in a new core. The constructor and the reset put in a
 * core without arguments, so there is a core to forward to before any set-up.
 */
#include "game/ads/advertisements.h"

#include "engine/frame/engine.h"
#include "engine/log/log.h"
#include "engine/storage/app_storage.h"
#include "game/ads/ad_config.h"
#include "game/ads/ad_mediation.h"
#include "game/ads/sponsor_ads.h"

namespace tb {

// A friend of Advertisements, because the reset has to replace the private _mediation.
struct AdvertisementsReset {
  static void Run() { Advertisements::Instance()._mediation = std::make_unique<AdMediation>(); }
};

namespace {

// A fresh engine is a fresh run: the layer starts with the null provider again.
ClassWideReset reset{[] { AdvertisementsReset::Run(); }};

// Cuts at commas, trims spaces only and drops empty pieces: "a, b,,c" gives a, b and c.
std::vector<std::string> SplitNames(std::string_view list) {
  std::vector<std::string> names;
  size_t start = 0;
  // With no comma left, end becomes the list's size and start one more, which ends the loop. A
  // trailing comma costs one more pass over an empty piece.
  while (start <= list.size()) {
    size_t end = list.find(',', start);
    if (end == std::string_view::npos) end = list.size();
    std::string_view name = list.substr(start, end - start);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    if (!name.empty()) names.emplace_back(name);
    start = end + 1;
  }
  return names;
}

// Null means an unknown name; Setup leaves it out, so one wrong name does not cost the others.
std::unique_ptr<AdProvider> MakeProvider(const std::string& name, const AdConfig& config) {
  if (name == NullAdProvider::kName) return std::make_unique<NullAdProvider>();
  if (auto sponsor = MakeSponsorProvider(name, config)) return sponsor;
  Log::Error("ad layer: no provider named \"" + name + "\"; skipped");
  return nullptr;
}

}  // namespace

Advertisements::Advertisements() : _mediation(std::make_unique<AdMediation>()) {}
Advertisements::~Advertisements() = default;

Advertisements& Advertisements::Instance() {
  static Advertisements instance;
  return instance;
}

AdMediation& Advertisements::Mediation() {
  return *_mediation;
}

void Advertisements::Setup(const AdConfig& config, std::string_view providers) {
  std::vector<std::string> names;
  // Only the exact word "config" looks at `enabled`; a list given by the caller is used even with
  // ads switched off.
  if (providers == "config") {
    if (config.enabled) names = config.providers;
  } else {
    names = SplitNames(providers);
  }
  std::vector<std::unique_ptr<AdProvider>> list;
  for (const std::string& name : names) {
    if (auto provider = MakeProvider(name, config)) list.push_back(std::move(provider));
  }
  // Reached with ads off, an empty list or only unknown names.
  if (list.empty()) list.push_back(std::make_unique<NullAdProvider>());
  _mediation = std::make_unique<AdMediation>(config, std::move(list));
}

void Advertisements::SetupFromAssets(std::string_view providers) {
  AdConfig config;
  if (AppStorage* storage = AppStorage::CurrentOrNull()) {
    std::string error;
    if (auto text = storage->Assets().LoadText(AdConfig::kResource, &error)) {
      config = AdConfig::Parse(*text);
    } else {
      // The default configuration stays in force, with ads off, though a list named by the caller
      // is still built from those defaults.
      Log::Error("ad config " + std::string(AdConfig::kResource) + ": " + error + "; ads are off");
    }
  }
  Setup(config, providers);
}

std::string Advertisements::ProviderNames() const {
  std::string names;
  for (const auto& p : _mediation->Providers()) {
    if (!names.empty()) names += ",";
    names += p->Name();
  }
  return names.empty() ? std::string(NullAdProvider::kName) : names;
}

void Advertisements::ShowBanner(AdPosition position, BannerType type, int advertiser) {
  _mediation->ShowBanner(position, type, advertiser);
}

void Advertisements::HideBanner() {
  _mediation->HideBanner();
}

void Advertisements::ShowInterstitial(std::function<void()> onClosed) {
  _mediation->ShowInterstitial(std::move(onClosed));
}

void Advertisements::ShowRewardedVideo(std::function<void(bool)> onDone) {
  _mediation->ShowRewardedVideo(std::move(onDone));
}

bool Advertisements::HasNetwork() const {
  for (const auto& p : _mediation->Providers()) {
    if (p->IsNetwork()) return true;
  }
  return false;
}

bool Advertisements::IsRewardVideoAvailable() {
  return _mediation->IsRewardVideoAvailable();
}

}  // namespace tb
