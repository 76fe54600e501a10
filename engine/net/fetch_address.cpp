/*
 * Decides in two stages what may be fetched. CheckFetchAddress judges the text of an address by
 * its characters, scheme and host, without resolving a name. RefusedAddress judges a numeric
 * socket address: it sorts it into an AddressKind, which Refusal turns into words, empty when the
 * connection may be made. A name that passes the first stage can therefore still be refused at the
 * second.
 */
#include "engine/net/fetch_address.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/net/url_parts.h"

namespace tb {
namespace {

enum class AddressKind {
  Public,
  Loopback,
  Private,
  Shared,
  LinkLocal,
  Unspecified,
  Multicast,
  Broadcast,
  Reserved,
  LocalNat64,
  Ipv4Compatible
};

AddressKind KindOfIpv4(uint32_t a) {  // host byte order
  const uint32_t top = a >> 24;
  if (top == 0) return AddressKind::Unspecified;
  if (top == 127) return AddressKind::Loopback;
  if (top == 10 || (a >> 20) == 0xAC1 || (a >> 16) == 0xC0A8) return AddressKind::Private;
  if ((a >> 22) == 0x191) return AddressKind::Shared;  // 100.64/10
  if ((a >> 16) == 0xA9FE) return AddressKind::LinkLocal;
  if ((a >> 28) == 0xE) return AddressKind::Multicast;  // 224/4
  // Must come before the 240/4 test, which would match it as well.
  if (a == 0xFFFFFFFF) return AddressKind::Broadcast;
  if ((a >> 28) == 0xF) return AddressKind::Reserved;  // 240/4
  return AddressKind::Public;
}

uint32_t Ipv4At(const uint8_t* b) {
  return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | uint32_t{b[3]};
}

// An IPv6 address that carries an IPv4 one is judged as the IPv4 it reaches: mapped
// (::ffff:a.b.c.d), the well-known NAT64 prefix (64:ff9b::a.b.c.d, where an IPv6-only
// network reaches every IPv4 host) and 6to4 (2002:aabb:ccdd::, relayed to a.b.c.d).
AddressKind KindOfIpv6(const uint8_t (&b)[16]) {
  static constexpr uint8_t kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
  static constexpr uint8_t kNat64[12] = {0, 0x64, 0xFF, 0x9B, 0, 0, 0, 0, 0, 0, 0, 0};
  static constexpr uint8_t kLocalNat64[6] = {0, 0x64, 0xFF, 0x9B, 0, 1};  // 64:ff9b:1::/48
  if (std::equal(kMapped, kMapped + 12, b) || std::equal(kNat64, kNat64 + 12, b))
    return KindOfIpv4(Ipv4At(b + 12));
  if (b[0] == 0x20 && b[1] == 0x02) return KindOfIpv4(Ipv4At(b + 2));  // 2002::/16
  // Its IPv4 address sits wherever the local network chose: nothing outside it.
  if (std::equal(kLocalNat64, kLocalNat64 + 6, b)) return AddressKind::LocalNat64;
  // :: and ::1 also begin with twelve zero bytes, so they are told apart before the
  // IPv4-compatible test.
  bool zeroHead = std::all_of(b, b + 15, [](uint8_t v) { return v == 0; });
  if (zeroHead && b[15] == 0) return AddressKind::Unspecified;
  if (zeroHead && b[15] == 1) return AddressKind::Loopback;
  // ::a.b.c.d, long withdrawn: nothing public is reached that way.
  if (std::all_of(b, b + 12, [](uint8_t v) { return v == 0; })) return AddressKind::Ipv4Compatible;
  if (b[0] == 0xFF) return AddressKind::Multicast;                           // ff00::/8
  if ((b[0] & 0xFE) == 0xFC) return AddressKind::Private;                    // fc00::/7
  if (b[0] == 0xFE && (b[1] & 0xC0) == 0xC0) return AddressKind::Private;    // fec0::/10
  if (b[0] == 0xFE && (b[1] & 0xC0) == 0x80) return AddressKind::LinkLocal;  // fe80::/10
  return AddressKind::Public;
}

// The words complete the sentence "the host resolved to ..." in EndTransfer; an empty string means
// the address is allowed.
std::string Refusal(AddressKind kind, bool allowLoopback) {
  switch (kind) {
    case AddressKind::Public:
      return {};
    case AddressKind::Loopback:
      return allowLoopback ? std::string() : "a loopback address";
    case AddressKind::Private:
      return "a private address";
    case AddressKind::Shared:
      return "a carrier-grade NAT address";
    case AddressKind::LinkLocal:
      return "a link-local address";
    case AddressKind::Unspecified:
      return "an unspecified address";
    case AddressKind::Multicast:
      return "a multicast address";
    case AddressKind::Broadcast:
      return "the broadcast address";
    case AddressKind::Reserved:
      return "a reserved address";
    case AddressKind::LocalNat64:
      return "a local-use NAT64 address";
    case AddressKind::Ipv4Compatible:
      return "an IPv4-compatible IPv6 address";
  }
  return {};
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace

bool IsLoopbackHost(std::string_view host) {
  std::string h = Lower(host);
  // A name may end in the root's dot, so "localhost." counts as "localhost".
  if (!h.empty() && h.back() == '.') h.pop_back();
  if (h == "localhost" || h.ends_with(".localhost")) return true;
  // IPv6 hosts arrive in brackets, as in "[::1]", which inet_pton does not accept.
  if (h.size() > 2 && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
  in_addr v4{};
  if (inet_pton(AF_INET, h.c_str(), &v4) == 1) {
    return KindOfIpv4(ntohl(v4.s_addr)) == AddressKind::Loopback;
  }
  uint8_t v6[16];
  if (inet_pton(AF_INET6, h.c_str(), v6) == 1) return KindOfIpv6(v6) == AddressKind::Loopback;
  return false;
}

// A null address or an unknown family is refused, so only an address that could be classified gets
// through.
std::string RefusedAddress(const sockaddr* address, bool allowLoopback) {
  if (!address) return "no address";
  if (address->sa_family == AF_INET) {
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
    return Refusal(KindOfIpv4(ntohl(v4->sin_addr.s_addr)), allowLoopback);
  }
  if (address->sa_family == AF_INET6) {
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
    uint8_t bytes[16];
    std::memcpy(bytes, &v6->sin6_addr, sizeof bytes);
    return Refusal(KindOfIpv6(bytes), allowLoopback);
  }
  return "an address that is neither IPv4 nor IPv6";
}

FetchAddress CheckFetchAddress(std::string_view address, bool allowLoopback) {
  FetchAddress result;
  for (char c : address) {
    auto b = static_cast<unsigned char>(c);
    // Tested before parsing, because ParseUrl passes the text on as a C string and a zero byte
    // would cut it short. The unsigned copy keeps bytes from 0x80 up from counting as control
    // characters.
    if (b < 0x20 || b == 0x7F || b == ' ') {
      result.reason = "address holds a space or control character";
      return result;
    }
  }
  std::optional<UrlParts> parts = ParseUrl(std::string(address), &result.reason);
  if (!parts) return result;
  const std::string& s = parts->scheme;
  if (s != "https" && s != "http") {
    result.reason = "scheme '" + s + "' is refused";
    return result;
  }
  if (parts->host.empty() || parts->url.empty()) {
    result.reason = "address without a host";
    return result;
  }
  if (s == "https") {
    result.allowed = true;
  } else if (allowLoopback && IsLoopbackHost(parts->host)) {
    result.allowed = true;
    result.plainHttp = true;
  } else {
    result.reason = allowLoopback ? "plain http is refused outside loopback"
                                  : "plain http is refused; only https is fetched";
  }
  // The caller gets the parser's form of the address, so the text fetched is the one that was
  // checked; a refused address leaves `url` empty.
  if (result.allowed) result.url = parts->url;
  return result;
}

}  // namespace tb
