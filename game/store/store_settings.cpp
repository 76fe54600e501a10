/*
 * Keeps the one shared StoreSettings value and builds store and feed addresses by joining strings.
 * The builders work from the settings or origin passed in, not from the shared value, so they can
 * be used with any configuration. Code that wants the current one passes Current() itself.
 */
#include "game/store/store_settings.h"

#include "engine/net/http_client.h"
#include "engine/net/url_escape.h"

namespace tb {
namespace {

// Built on first use, so static initialisers elsewhere may call it in any order.
StoreSettings& Slot() {
  static StoreSettings settings;
  return settings;
}

}  // namespace

HttpOptions FeedRequestOptions() {
  HttpOptions options;
  options.maxBodyBytes = kMaxFeedBytes;
  return options;
}

const StoreSettings& StoreSettings::Current() {
  return Slot();
}
// Assigns in place: a reference obtained earlier from Current() stays valid and shows the new
// values.
void StoreSettings::SetCurrent(StoreSettings settings) {
  Slot() = std::move(settings);
}

std::string DeveloperPageAddress(const StoreSettings& s) {
  return s.storeWebAddress + s.developerPagePath + "?" + s.developerQueryKey + "=" +
         EscapeURL(s.developerAccount);
}

std::string AppPageAddress(const StoreSettings& s, std::string_view packageId) {
  return s.storeWebAddress + s.appPagePath + "?" + s.appQueryKey + "=" + std::string(packageId);
}

std::string StoreAppAddress(const StoreSettings& s, std::string_view packageId) {
  return s.storeAppLink + std::string(packageId);
}

std::string VersionCheckAddress(const StoreSettings& s, std::string_view packageId) {
  // The query text has to begin with '&', because the app page address already contains its '?'.
  return AppPageAddress(s, packageId) + s.versionCheckQuery;
}

std::string MoreGameFeedAddress(std::string_view origin, std::string_view id) {
  if (id.size() != 32) return {};
  for (char c : id) {
    // Upper-case digits are refused, not converted.
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return {};
  }
  return std::string(origin) + "/service/share/" + std::string(id);
}

std::string MoreGame2FeedAddress(std::string_view origin) {
  return std::string(origin) + "/service/mobile/getlistimageitem?id_item=3&page=1&id_client=1";
}

}  // namespace tb
