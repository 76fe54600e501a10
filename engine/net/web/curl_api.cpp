/*
 * Fills a table with the linked libcurl's functions and initialises the library once, on the first
 * call, writing no error.
 */
#include "engine/net/curl_api.h"

namespace tb {

const CurlApi* Curl(std::string* /*error*/) {
  static const CurlApi api = [] {
    CurlApi a;
    a.global_init = &curl_global_init;
    a.free = &curl_free;
    a.url = &curl_url;
    a.url_cleanup = &curl_url_cleanup;
    a.url_set = &curl_url_set;
    a.url_get = &curl_url_get;
    a.global_init(CURL_GLOBAL_DEFAULT);
    return a;
  }();
  return &api;
}

}  // namespace tb
