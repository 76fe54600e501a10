#include "engine/net/fetch_address.h"

#include "engine/net/curl_global.h"

#include <curl/curl.h>

#include <memory>

namespace tb {
namespace {

struct UrlDeleter {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
struct CurlStringDeleter {
  void operator()(char* s) const { curl_free(s); }
};
using CurlString = std::unique_ptr<char, CurlStringDeleter>;

CurlString GetPart(CURLU* u, CURLUPart part) {
  char* out = nullptr;
  if (curl_url_get(u, part, &out, 0) != CURLUE_OK) return nullptr;
  return CurlString(out);
}

bool IsDottedQuadLoopback(std::string_view host) {
  int parts = 0;
  size_t i = 0;
  int first = -1;
  while (i <= host.size()) {
    size_t start = i;
    int value = 0;
    while (i < host.size() && host[i] >= '0' && host[i] <= '9') {
      value = value * 10 + (host[i] - '0');
      if (value > 255 || i - start >= 3) return false;
      ++i;
    }
    if (i == start) return false;
    if (parts == 0) first = value;
    ++parts;
    if (i == host.size()) break;
    if (host[i] != '.') return false;
    ++i;
  }
  return parts == 4 && first == 127;
}

}  // namespace

bool IsLoopbackHost(std::string_view host) {
  if (host == "localhost" || host == "[::1]" || host == "::1") return true;
  return IsDottedQuadLoopback(host);
}

FetchAddress CheckFetchAddress(std::string_view address) {
  FetchAddress result;
  for (char c : address) {
    auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F || b == ' ') {
      result.reason = "address holds a space or control character";
      return result;
    }
  }
  EnsureCurlGlobalInit();
  std::unique_ptr<CURLU, UrlDeleter> u(curl_url());
  if (!u) {
    result.reason = "out of memory";
    return result;
  }
  std::string text(address);
  if (curl_url_set(u.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
    result.reason = "not a valid absolute address";
    return result;
  }
  CurlString scheme = GetPart(u.get(), CURLUPART_SCHEME);
  std::string_view s = scheme ? std::string_view(scheme.get()) : std::string_view();
  if (s != "https" && s != "http") {
    result.reason = "scheme '" + std::string(s) + "' is refused";
    return result;
  }
  CurlString host = GetPart(u.get(), CURLUPART_HOST);
  CurlString url = GetPart(u.get(), CURLUPART_URL);
  if (!host || !url) {
    result.reason = "address without a host";
    return result;
  }
  if (s == "https") {
    result.allowed = true;
  } else if (IsLoopbackHost(host.get())) {
    result.allowed = true;
    result.plainHttp = true;
  } else {
    result.reason = "plain http is refused outside loopback";
  }
  if (result.allowed) result.url = url.get();
  return result;
}

}  // namespace tb
