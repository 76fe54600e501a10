#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tb {

struct HttpOptions;

// Either promotion feed is a few entries long; a longer body is refused, and a body is
// kept (the preference "moregame") only once it parsed.
inline constexpr size_t kMaxFeedBytes = 256 * 1024;
// The request options of a feed: the ordinary ones with the body capped at kMaxFeedBytes.
HttpOptions FeedRequestOptions();

// Where the store and the maker's promotion services live. Configuration, not code: the
// promotion endpoints are unset by default, so nothing fetches them unless a build or a
// test points them somewhere.
struct StoreSettings {
  std::string storeWebAddress = "https://play.google.com";
  std::string developerPagePath = "/store/apps/developer";
  std::string developerQueryKey = "id";
  std::string developerAccount = "Tank Bastion";  // escaped when it goes into an address
  std::string appPagePath = "/store/apps/details";
  std::string appQueryKey = "id";
  std::string storeAppLink = "market://details?id=";
  // Appended to the app page for the version check, so the page reads "Current Version".
  std::string versionCheckQuery = "&hl=en";
  // Whether the menu asks the store page for the current version at all.
  bool versionCheck = false;

  // The XML feed of MoreGame: https://HOST/service/share/ + 32 lower-case hex digits.
  std::string moreGameFeed;
  // The JSON feed of MoreGame2:
  // https://HOST/service/mobile/getlistimageitem?id_item=3&page=1&id_client=1
  std::string moreGame2Feed;

  static const StoreSettings& Current();
  static void SetCurrent(StoreSettings settings);
};

std::string DeveloperPageAddress(const StoreSettings& settings);
// The app's page on the store's web site.
std::string AppPageAddress(const StoreSettings& settings, std::string_view packageId);
// The app's page in the store app ("market://...").
std::string StoreAppAddress(const StoreSettings& settings, std::string_view packageId);
std::string VersionCheckAddress(const StoreSettings& settings, std::string_view packageId);

// The promotion endpoints in the shape their services expect, from a scheme and host such as
// "https://promo.example"; empty when `id` is not 32 lower-case hex digits.
std::string MoreGameFeedAddress(std::string_view origin, std::string_view id);
std::string MoreGame2FeedAddress(std::string_view origin);

}  // namespace tb
