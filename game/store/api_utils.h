#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/net/http_client.h"
#include "game/store/app_info.h"
#include "game/store/store_settings.h"

namespace tb {

// The game's links to the outside world, all opened through Platform::Opener(), all on
// the main thread.
class APIUtils {
 public:
  // The maker's developer page on the store's web site.
  static std::string URL_MORE_ANDROID();

  static void MoreGame();
  // The store app's page of this app, for rating; on a desktop, where "market:" has no
  // handler, the web page instead. The flag is not used.
  static void RateApp(bool isRate);
  // The system share sheet with the app's web page; nothing unless there is an Android
  // bridge.
  static void ShareApp();
  static void SendMail(std::string_view mailSupport);
  // EscapeURL with every "+" then written "%20", so spaces read %20 and a literal plus,
  // already "%2B", stays one.
  static std::string MyEscapeURL(std::string_view text);

  // Compares the installed version with the store page's. `callback` runs once if the
  // store shows another major.minor; `onSameVersion` runs when they agree, and is where
  // the caller deletes "SHOW_UPDATEPOPUP_TIME". With the check switched off in the
  // network settings, or without reachability, nothing starts and 0 is returned; otherwise the
  // request's id, to cancel it if the caller goes away first.
  static HttpRequestId CheckVesion(HttpClient& client, std::function<void()> callback,
                                   std::function<void()> onSameVersion = {});
};

// The addresses the links open, as pure functions of the settings.
std::string RateAppAddress(const StoreSettings& settings, const AppInfo& app,
                           bool marketLinksHandled);
std::string SupportMailAddress(std::string_view mailSupport, std::string_view productName);

}  // namespace tb
