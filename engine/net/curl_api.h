#pragma once

#include <curl/curl.h>

#include <string>

namespace tb {

// The libcurl functions the game calls, named once: the list makes both the table's
// fields and the code that binds them, so the two cannot fall out of step.
// clang-format off
#define TB_CURL_FUNCTIONS(X) \
  X(global_init) X(free) \
  X(url) X(url_cleanup) X(url_set) X(url_get) \
  X(easy_init) X(easy_cleanup) X(easy_setopt) X(easy_getinfo) X(easy_strerror) \
  X(multi_init) X(multi_cleanup) X(multi_add_handle) X(multi_remove_handle) \
  X(multi_perform) X(multi_poll) X(multi_info_read) X(multi_wakeup) \
  X(share_init) X(share_cleanup) X(share_setopt)
// clang-format on

// libcurl's functions, reached through this table so that libcurl is loaded only by a run
// that checks or fetches an address: the network is off by default, and libcurl and the
// libraries it needs are a quarter of what the game would otherwise map at start-up.
struct CurlApi {
#define TB_CURL_FIELD(name) decltype(&curl_##name) name = nullptr;
  TB_CURL_FUNCTIONS(TB_CURL_FIELD)
#undef TB_CURL_FIELD
};

// The table with libcurl's process-wide set-up done (once, never undone: other clients may
// still be alive at exit). Null when libcurl cannot be loaded; `*error` then says why, and
// the same reason is logged once. Safe from any thread.
const CurlApi* Curl(std::string* error = nullptr);

}  // namespace tb
