/*
 * Builds the addresses of the game's outside links from the current store settings and app info
 * and hands them to the platform to open or share. The version check is the one part that answers
 * later: it fetches the store page, has it judged against the installed version, and runs at most
 * one of the two callbacks.
 */
#include "game/store/api_utils.h"

#include "engine/log/log.h"
#include "engine/net/url_escape.h"
#include "engine/platform/platform.h"
#include "game/store/store_version.h"

namespace tb {

std::string APIUtils::URL_MORE_ANDROID() {
  return DeveloperPageAddress(StoreSettings::Current());
}

void APIUtils::MoreGame() {
  Platform::Opener().Open(URL_MORE_ANDROID());
}

void APIUtils::RateApp(bool /*isRate*/) {
  Platform::Opener().Open(
      RateAppAddress(StoreSettings::Current(), AppInfo::Current(), Platform::kIsAndroid));
}

void APIUtils::ShareApp() {
  AndroidBridge* bridge = Platform::Bridge();
  if (!bridge) return;
  ShareText(*bridge, AppPageAddress(StoreSettings::Current(), AppInfo::Current().packageId));
}

void APIUtils::SendMail(std::string_view mailSupport) {
  Platform::Opener().Open(SupportMailAddress(mailSupport, AppInfo::Current().productName));
}

std::string APIUtils::MyEscapeURL(std::string_view text) {
  std::string escaped = EscapeURL(text);
  std::string out;
  out.reserve(escaped.size());
  for (char c : escaped) {
    // "a b+c" comes out of EscapeURL as "a+b%2Bc", so a "+" here can only stand for a space; the
    // result is "a%20b%2Bc".
    if (c == '+') {
      out += "%20";
    } else {
      out += c;
    }
  }
  return out;
}

HttpRequestId APIUtils::CheckVesion(HttpClient& client, std::function<void()> callback,
                                    std::function<void()> onSameVersion) {
  // Returning here drops both callbacks, so the caller must not wait for either when it gets 0.
  if (!StoreSettings::Current().versionCheck || !Platform::IsNetworkReachable()) return 0;
  std::string address = VersionCheckAddress(StoreSettings::Current(), AppInfo::Current().packageId);
  // Copied into the parsing lambda, so the worker thread never reads the shared AppInfo, which
  // SetCurrent may replace.
  std::string installed = AppInfo::Current().version;
  // The page is megabytes of markup: it is searched on the network's worker thread.
  return client.GetParsed<VersionVerdict>(
      address, [installed](std::string_view page) { return JudgeStoreVersion(installed, page); },
      [address, callback = std::move(callback), onSameVersion = std::move(onSameVersion)](
          const HttpTextResult&, VersionVerdict* verdict) {
        Log::Info("Store URL : " + address);
        // Without a verdict neither callback runs; the caller sees the same silence as for
        // Unknown.
        if (!verdict) return;
        switch (*verdict) {
          case VersionVerdict::UpdateAvailable:
            if (callback) callback();
            break;
          case VersionVerdict::SameVersion:
            if (onSameVersion) onSameVersion();
            break;
          case VersionVerdict::Unknown:
            break;
        }
      });
}

std::string RateAppAddress(const StoreSettings& settings, const AppInfo& app,
                           bool marketLinksHandled) {
  return marketLinksHandled ? StoreAppAddress(settings, app.packageId)
                            : AppPageAddress(settings, app.packageId);
}

// A product name "My Game" gives "?subject=My%20Game"; a "+" for the space could show up literally
// in a mail program, as mailto links do not read it as one.
std::string SupportMailAddress(std::string_view mailSupport, std::string_view productName) {
  return "mailto:" + std::string(mailSupport) + "?subject=" + APIUtils::MyEscapeURL(productName) +
         "&body=" + APIUtils::MyEscapeURL("");
}

}  // namespace tb
