/*
 * Binds the listed libcurl functions into one table through the shared-library loader and runs
 * libcurl's set-up once, before Curl returns the table to a caller.
 */
#include "engine/net/curl_api.h"

#include "engine/log/log.h"
#include "engine/platform/shared_library.h"

namespace tb {

const CurlApi* Curl(std::string* error) {
  // The soname the development package links against; Debian's libcurl4 ships it.
  static const LibraryApi<CurlApi> library("libcurl.so.4", [](SymbolBinder& bind, CurlApi& a) {
#define TB_CURL_BIND(name) bind(a.name, "curl_" #name);
    TB_CURL_FUNCTIONS(TB_CURL_BIND)
#undef TB_CURL_BIND
  });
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
  // The initialiser above runs only once, so each failing call asks the library again for the
  // reason.
  if (!api) library.Get(error);
  return api;
}

}  // namespace tb
