#pragma once

#include <curl/curl.h>

#include <string>

namespace tb {

// libcurl's functions, reached through this table so that libcurl is loaded only by a run
// that checks or fetches an address: the desktop game opens it on first use (it and the
// libraries it needs are a quarter of what the game would map at start-up). In the browser
// only the address parser is there (transfers go through the page's fetch), and the
// transfer entries are null.
struct CurlApi {
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_free) free = nullptr;
  decltype(&curl_url) url = nullptr;
  decltype(&curl_url_cleanup) url_cleanup = nullptr;
  decltype(&curl_url_set) url_set = nullptr;
  decltype(&curl_url_get) url_get = nullptr;

  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
  decltype(&curl_multi_init) multi_init = nullptr;
  decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
  decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&curl_multi_perform) multi_perform = nullptr;
  decltype(&curl_multi_poll) multi_poll = nullptr;
  decltype(&curl_multi_info_read) multi_info_read = nullptr;
  decltype(&curl_multi_wakeup) multi_wakeup = nullptr;
  decltype(&curl_share_init) share_init = nullptr;
  decltype(&curl_share_cleanup) share_cleanup = nullptr;
  decltype(&curl_share_setopt) share_setopt = nullptr;
};

// The table with libcurl's process-wide set-up done (once, never undone: other clients may
// still be alive at exit). Null when libcurl cannot be loaded; `*error` then says why, and
// the same reason is logged once. Safe from any thread.
const CurlApi* Curl(std::string* error = nullptr);

}  // namespace tb
