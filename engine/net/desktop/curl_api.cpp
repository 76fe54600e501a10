/*
 * Fills the table of libcurl functions from the shared library on the first call and runs
 * libcurl's global set-up with it. Later calls return the same pointer, or null again if loading
 * failed.
 */
#include "engine/net/curl_api.h"

#include "engine/log/log.h"
#include "engine/platform/shared_library.h"

namespace tb {

const CurlApi* Curl(std::string* error) {
  // The soname the development package links against; Debian's libcurl4 ships it.
  static const LibraryApi<CurlApi> library("libcurl.so.4", [](SymbolBinder& bind, CurlApi& a) {
    bind(a.global_init, "curl_global_init");
    bind(a.free, "curl_free");
    bind(a.url, "curl_url");
    bind(a.url_cleanup, "curl_url_cleanup");
    bind(a.url_set, "curl_url_set");
    bind(a.url_get, "curl_url_get");
    bind(a.easy_init, "curl_easy_init");
    bind(a.easy_cleanup, "curl_easy_cleanup");
    bind(a.easy_setopt, "curl_easy_setopt");
    bind(a.easy_getinfo, "curl_easy_getinfo");
    bind(a.easy_strerror, "curl_easy_strerror");
    bind(a.multi_init, "curl_multi_init");
    bind(a.multi_cleanup, "curl_multi_cleanup");
    bind(a.multi_add_handle, "curl_multi_add_handle");
    bind(a.multi_remove_handle, "curl_multi_remove_handle");
    bind(a.multi_perform, "curl_multi_perform");
    bind(a.multi_poll, "curl_multi_poll");
    bind(a.multi_info_read, "curl_multi_info_read");
    bind(a.multi_wakeup, "curl_multi_wakeup");
    bind(a.share_init, "curl_share_init");
    bind(a.share_cleanup, "curl_share_cleanup");
    bind(a.share_setopt, "curl_share_setopt");
  });
  // A local static is initialised once even when several threads arrive together, and the others
  // wait. So global_init has finished before any caller gets the table, and a failure is logged
  // once.
  static const CurlApi* const api = [] {
    std::string why;
    const CurlApi* a = library.Get(&why);
    if (a) {
      a->global_init(CURL_GLOBAL_DEFAULT);
    } else {
      Log::Error("network: " + why + " (Debian package libcurl4); nothing is fetched");
    }
    return a;
  }();
  // The reason above was local to the initialiser, so a later failed call asks the library for it
  // again.
  if (!api) library.Get(error);
  return api;
}

}  // namespace tb
