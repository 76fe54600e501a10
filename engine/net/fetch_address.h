#pragma once

#include <string>
#include <string_view>

namespace tb {

// Which addresses the HTTP client may fetch, for a first request and for every redirect
// alike: https to any host (certificates verified), plain http only to a loopback host so
// tests can serve pages without certificates. Nothing else (no file:, ftp:, ...).
struct FetchAddress {
  bool allowed = false;
  std::string url;  // normalised by libcurl's own parser, the exact text handed to it
  bool plainHttp = false;
  std::string reason;  // why it was refused
};

FetchAddress CheckFetchAddress(std::string_view address);

// "localhost", any 127.x.y.z written as a dotted quad, or the IPv6 loopback.
bool IsLoopbackHost(std::string_view host);

}  // namespace tb
