/*
 * Splits an absolute address with libcurl's own parser, so that what is checked is read the same
 * way as what is fetched. The parts are copied into strings before the parser's handle and buffers
 * are freed.
 */
#include "engine/net/url_parts.h"

#include <memory>

#include "engine/net/curl_api.h"

namespace tb {
namespace {

struct UrlDeleter {
  void operator()(CURLU* u) const { Curl()->url_cleanup(u); }
};
struct CurlStringDeleter {
  void operator()(char* s) const { Curl()->free(s); }
};
using CurlString = std::unique_ptr<char, CurlStringDeleter>;

CurlString GetPart(const CurlApi& curl, CURLU* u, CURLUPart part) {
  char* out = nullptr;
  // A missing part gives null, and ParseUrl then leaves that field at its default.
  if (curl.url_get(u, part, &out, 0) != CURLUE_OK) return nullptr;
  return CurlString(out);
}

}  // namespace

std::optional<UrlParts> ParseUrl(const std::string& text, std::string* error) {
  std::string unavailable;
  const CurlApi* curl = Curl(&unavailable);
  if (!curl) {
    *error = "no address parser: " + unavailable;
    return std::nullopt;
  }
  std::unique_ptr<CURLU, UrlDeleter> u(curl->url());
  if (!u) {
    *error = "out of memory";
    return std::nullopt;
  }
  // The flag lets schemes libcurl cannot fetch parse too, so the caller can name the scheme it
  // refuses.
  if (curl->url_set(u.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
    *error = "not a valid absolute address";
    return std::nullopt;
  }
  UrlParts parts;
  if (CurlString scheme = GetPart(*curl, u.get(), CURLUPART_SCHEME)) parts.scheme = scheme.get();
  if (CurlString host = GetPart(*curl, u.get(), CURLUPART_HOST)) parts.host = host.get();
  if (CurlString url = GetPart(*curl, u.get(), CURLUPART_URL)) parts.url = url.get();
  return parts;
}

}  // namespace tb
