#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "engine/net/fetch_address.h"
#include "engine/net/url_escape.h"
#include "engine/text/utf8.h"

namespace tb {
namespace {

TEST(EscapeUrl, FormStyle) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"Tank Bastion", "Tank+Bastion"},
      {"a+b", "a%2Bb"},
      {"AZaz09-._~", "AZaz09-._~"},
      {"&=?/#%", "%26%3D%3F%2F%23%25"},
      {"\xC3\xA9", "%C3%A9"},
      {std::string("\0\n", 2), "%00%0A"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(EscapeURL(in), out) << in;
}

TEST(FetchAddress, HttpsAnywherePlainHttpOnlyOnLoopbackWhenATestAllowsIt) {
  struct Case {
    const char* address;
    bool allowed;          // as shipped
    bool allowedLoopback;  // with loopback allowed; plain http then
  };
  const Case cases[] = {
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
  for (const Case& c : cases) {
    FetchAddress shipped = CheckFetchAddress(c.address);
    EXPECT_EQ(shipped.allowed, c.allowed) << c.address << ": " << shipped.reason;
    EXPECT_FALSE(shipped.plainHttp) << c.address;
    FetchAddress loopback = CheckFetchAddress(c.address, /*allowLoopback=*/true);
    EXPECT_EQ(loopback.allowed, c.allowedLoopback) << c.address << ": " << loopback.reason;
    EXPECT_EQ(loopback.plainHttp, c.allowedLoopback && !c.allowed) << c.address;
    EXPECT_EQ(loopback.reason.empty(), c.allowedLoopback) << c.address;
  }
  EXPECT_EQ(CheckFetchAddress("https://0x7f000001/a").url, "https://127.0.0.1/a");
}

sockaddr_storage Address(const char* text) {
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

TEST(FetchAddress, ResolvedAddressesInsideThePlayersNetworkAreRefused) {
  struct Case {
    const char* address;
    const char* refusal;  // empty: may be reached
    bool loopback;
  };
  const Case cases[] = {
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
  for (const Case& c : cases) {
    sockaddr_storage a = Address(c.address);
    const auto* address = reinterpret_cast<const sockaddr*>(&a);
    EXPECT_EQ(RefusedAddress(address, false), c.refusal) << c.address;
    EXPECT_EQ(RefusedAddress(address, true), c.loopback ? "" : c.refusal) << c.address;
  }
}

TEST(Utf8, DecodesCodePointsAndReplacesIllFormedBytes) {
  EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xEB\xB2\x84\xF0\x9F\x98\x80"), U"a\u00E9\uBC84\U0001F600");
  // Lone continuation, overlong, surrogate, truncated sequence: one U+FFFD per bad part.
  EXPECT_EQ(DecodeUtf8("\x80x"), U"\uFFFDx");
  EXPECT_EQ(DecodeUtf8("\xC0\xAFx"), U"\uFFFD\uFFFDx");
  EXPECT_EQ(DecodeUtf8("\xED\xA0\x80x"), U"\uFFFD\uFFFD\uFFFDx");
  EXPECT_EQ(DecodeUtf8("\xEB\xB2x"), U"\uFFFDx");
  EXPECT_EQ(EncodeUtf8(U"a\u00E9\uBC84\U0001F600"), "a\xC3\xA9\xEB\xB2\x84\xF0\x9F\x98\x80");
}

TEST(Utf8, StripControlCharactersKeepsALogLineOneLine) {
  const std::pair<std::string, std::string> cases[] = {
      {"https://x/a.png", "https://x/a.png"},
      {"a\r\n[error] forged", "a[error] forged"},
      {std::string("a\0b\tc\x7F", 6), "abc"},
      {"a\xC2\x85"
       "b",
       "ab"},  // NEL, a C1 control
      {"a\xE2\x80\xA8"
       "b",
       "ab"},  // line separator
      {"a\xE2\x80\xAE"
       "gnp.exe",
       "agnp.exe"},  // right-to-left override
      {"\xEA\xB2\x8C\xEC\x9E\x84", "\xEA\xB2\x8C\xEC\x9E\x84"},
      {"bad\xFF", "bad\xEF\xBF\xBD"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(StripControlCharacters(in), out);
}

TEST(Utf8, AbridgedCutsWholeCharactersAfterTheFirstFew) {
  const std::pair<std::string, std::string> cases[] = {
      {"Up", "Up"},
      {"abcd", "abcd"},         // exactly the most
      {"abcde", "abcd\u2026"},  // one more
      {"\u00e9\u00e9\u00e9\u00e9\u00e9",
       "\u00e9\u00e9\u00e9\u00e9\u2026"},  // never half a character
      {"a\nb\r\nc", "abc"},                // one line
      {std::string(1 << 20, '\n') + "x", "x"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(Abridged(in, 4), out) << in.substr(0, 20);
}

}  // namespace
}  // namespace tb
