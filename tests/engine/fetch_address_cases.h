#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <string_view>

// The address checks' cases, run by the desktop's tests and, with the browser's own URL
// parser underneath, by the page's (tests/web/net_check.cpp): both builds must read every
// address alike.
namespace tb::fetch_cases {

struct Address {
  const char* address;
  bool allowed;          // as shipped
  bool allowedLoopback;  // with loopback allowed; plain http then
};
inline constexpr Address kAddresses[] = {
    {"https://promo.invalid/feed", true, true},
    {"HTTPS://promo.invalid/feed", true, true},
    {"http://127.0.0.1:8080/x", false, true},
    {"http://127.45.0.9/x", false, true},
    {"http://localhost/x", false, true},
    {"http://LOCALHOST./x", false, true},
    {"http://[::1]:80/x", false, true},
    {"http://[::ffff:127.0.0.1]/x", false, true},
    // Numeric forms the resolver would read as 127.0.0.1.
    {"http://0x7f000001/x", false, true},
    {"http://2130706433/x", false, true},
    {"http://0177.0.0.1/x", false, true},
    {"http://127.1/x", false, true},
    {"http://promo.invalid/x", false, false},
    {"http://128.0.0.1/x", false, false},
    {"http://10.0.0.1/x", false, false},
    {"http://127.0.0.1.promo.invalid/x", false, false},
    {"ftp://127.0.0.1/x", false, false},
    {"file:///etc/passwd", false, false},
    {"market://details?id=x", false, false},
    {"https://promo.invalid/a b", false, false},
    {"https://promo.invalid/a\r\nHost: x", false, false},
    {"/relative/path", false, false},
    {"", false, false},
};

// The text handed to the transfer: numeric hosts written as a resolver reads them.
struct Normalised {
  const char* address;
  const char* url;
};
inline constexpr Normalised kNormalised[] = {
    {"https://0x7f000001/a", "https://127.0.0.1/a"},
};

// Resolved addresses, as the connection is about to reach them.
struct Resolved {
  const char* address;
  const char* refusal;  // empty: may be reached
  bool loopback;
};
inline constexpr Resolved kResolved[] = {
    {"93.184.216.34", "", false},
    {"2606:2800:220:1::1", "", false},
    {"127.0.0.1", "a loopback address", true},
    {"127.200.1.1", "a loopback address", true},
    {"::1", "a loopback address", true},
    {"::ffff:127.0.0.1", "a loopback address", true},
    {"10.1.2.3", "a private address", false},
    {"172.16.0.1", "a private address", false},
    {"172.31.255.255", "a private address", false},
    {"172.32.0.1", "", false},
    {"192.168.1.1", "a private address", false},
    {"::ffff:192.168.1.1", "a private address", false},
    {"fd12:3456::1", "a private address", false},
    {"fec0::1", "a private address", false},
    {"169.254.169.254", "a link-local address", false},
    {"fe80::1", "a link-local address", false},
    {"0.0.0.0", "an unspecified address", false},
    {"::", "an unspecified address", false},
    // Shared, multicast and reserved space, at the edges of each range.
    {"100.63.255.255", "", false},
    {"100.64.0.1", "a carrier-grade NAT address", false},
    {"100.127.255.255", "a carrier-grade NAT address", false},
    {"100.128.0.0", "", false},
    {"223.255.255.255", "", false},
    {"224.0.0.1", "a multicast address", false},
    {"239.255.255.250", "a multicast address", false},
    {"240.0.0.1", "a reserved address", false},
    {"255.255.255.254", "a reserved address", false},
    {"255.255.255.255", "the broadcast address", false},
    {"ff02::1", "a multicast address", false},
    {"ff0e::1", "a multicast address", false},
    // Addresses that carry an IPv4 one reach it: judged as that address.
    {"64:ff9b::a00:1", "a private address", false},
    {"64:ff9b::7f00:1", "a loopback address", true},
    {"64:ff9b::6440:1", "a carrier-grade NAT address", false},
    {"64:ff9b::5db8:d822", "", false},  // 93.184.216.34
    {"2002:a00:1::", "a private address", false},
    {"2002:c0a8:101::1", "a private address", false},
    {"2002:7f00:1::", "a loopback address", true},
    {"2002:5db8:d822::1", "", false},
    {"::ffff:100.64.0.1", "a carrier-grade NAT address", false},
    {"::ffff:224.0.0.1", "a multicast address", false},
    // Where the IPv4 address sits is the local network's choice, or long withdrawn.
    {"64:ff9b:1::a00:1", "a local-use NAT64 address", false},
    {"64:ff9b:1:ffff::5db8:d822", "a local-use NAT64 address", false},
    {"::10.0.0.1", "an IPv4-compatible IPv6 address", false},
    {"::93.184.216.34", "an IPv4-compatible IPv6 address", false},
    {"64:ff9b:2::1", "", false},
};

// A resolved address of the table as the socket layer hands it over.
inline sockaddr_storage SocketAddress(const char* text) {
  sockaddr_storage storage{};
  if (std::string_view(text).find(':') != std::string_view::npos) {
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
    v6->sin6_family = AF_INET6;
    inet_pton(AF_INET6, text, &v6->sin6_addr);
  } else {
    auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
    v4->sin_family = AF_INET;
    inet_pton(AF_INET, text, &v4->sin_addr);
  }
  return storage;
}

}  // namespace tb::fetch_cases
