#pragma once

#include <string>
#include <string_view>

struct sockaddr;

namespace tb {

// Which addresses the HTTP client may fetch, for a first request and for every redirect
// alike: https to any host (certificates verified). Plain http only when loopback is
// allowed (tests serving pages without certificates), and then only to a loopback host.
// Nothing else (no file:, ftp:, ...).
struct FetchAddress {
  bool allowed = false;
  std::string url;  // normalised by the platform's own parser, the exact text fetched
  bool plainHttp = false;
  std::string reason;  // why it was refused
};

FetchAddress CheckFetchAddress(std::string_view address, bool allowLoopback = false);

// A host as the address parser (engine/net/url_parts.h) leaves it, numeric IPv4 forms such as
// "0x7f000001" or "0177.1" already written as dotted quads: "localhost" or a name under it, any
// 127/8 quad, or the IPv6 loopback, IPv4-mapped forms included.
bool IsLoopbackHost(std::string_view host);

// Why a connection to this resolved address is refused, or empty when it may be made:
// loopback (unless allowed), private (10/8, 172.16/12, 192.168/16, fc00::/7, fec0::/10),
// carrier-grade NAT (100.64/10), link-local (169.254/16, fe80::/10), unspecified (0/8, ::),
// multicast (224/4, ff00::/8), reserved (240/4, 255.255.255.255), local-use NAT64
// (64:ff9b:1::/48) and IPv4-compatible (::a.b.c.d) addresses never reach a promotion
// server, so a name that resolves to one is someone steering the game inside the player's
// network. IPv4-mapped (::ffff:0:0/96), NAT64 (64:ff9b::/96) and 6to4 (2002::/16)
// addresses are judged as the IPv4 they carry.
std::string RefusedAddress(const sockaddr* address, bool allowLoopback);

}  // namespace tb
