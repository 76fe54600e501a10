/*
 * Checks URL escaping, the rules for fetch addresses and UTF-8 handling by feeding tables of
 * inputs to free functions and comparing the results. The fetch address tests walk tables from
 * fetch_cases and check each row with loopback refused and with it allowed, so one row states both
 * outcomes. The other tests keep their inputs inline. No state passes from one test to the next.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>

#include "engine/net/fetch_address.h"
#include "engine/net/url_escape.h"
#include "engine/text/utf8.h"
#include "tests/engine/fetch_address_cases.h"

namespace tb {
namespace {

// A space becomes "+", so a literal "+" has to become %2B or the two would read back alike. Bytes
// are escaped one at a time: the two-byte é gives %C3%A9.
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
  for (const fetch_cases::Address& c : fetch_cases::kAddresses) {
    FetchAddress shipped = CheckFetchAddress(c.address);
    EXPECT_EQ(shipped.allowed, c.allowed) << c.address << ": " << shipped.reason;
    EXPECT_FALSE(shipped.plainHttp) << c.address;
    FetchAddress loopback = CheckFetchAddress(c.address, /*allowLoopback=*/true);
    EXPECT_EQ(loopback.allowed, c.allowedLoopback) << c.address << ": " << loopback.reason;
    // An address that passes only because of the loopback switch must be flagged as plain HTTP;
    // one that passes either way must not.
    EXPECT_EQ(loopback.plainHttp, c.allowedLoopback && !c.allowed) << c.address;
    EXPECT_EQ(loopback.reason.empty(), c.allowedLoopback) << c.address;
  }
  for (const fetch_cases::Normalised& c : fetch_cases::kNormalised) {
    EXPECT_EQ(CheckFetchAddress(c.address).url, c.url) << c.address;
  }
}

TEST(FetchAddress, ResolvedAddressesInsideThePlayersNetworkAreRefused) {
  for (const fetch_cases::Resolved& c : fetch_cases::kResolved) {
    sockaddr_storage a = fetch_cases::SocketAddress(c.address);
    const auto* address = reinterpret_cast<const sockaddr*>(&a);
    EXPECT_EQ(RefusedAddress(address, false), c.refusal) << c.address;
    // An empty string means no refusal. The switch clears the rows marked loopback and leaves the
    // others refused for the same reason.
    EXPECT_EQ(RefusedAddress(address, true), c.loopback ? "" : c.refusal) << c.address;
  }
}

TEST(Utf8, DecodesCodePointsAndReplacesIllFormedBytes) {
  EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xEB\xB2\x84\xF0\x9F\x98\x80"), U"a\u00E9\uBC84\U0001F600");
  // Lone continuation, overlong, surrogate, truncated sequence: one U+FFFD per bad part.
  EXPECT_EQ(DecodeUtf8("\x80x"), U"\uFFFDx");
  // C0 can never start a sequence and AF is then a lone continuation, hence two replacements.
  EXPECT_EQ(DecodeUtf8("\xC0\xAFx"), U"\uFFFD\uFFFDx");
  EXPECT_EQ(DecodeUtf8("\xED\xA0\x80x"), U"\uFFFD\uFFFD\uFFFDx");
  // EB B2 is a valid start of a three-byte character, so the cut-off pair counts as one bad part.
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
  // Dropped characters do not use up the limit of 4: a million newlines before "x" still give "x".
  // The substr keeps that input out of a failure message.
  for (const auto& [in, out] : cases) EXPECT_EQ(Abridged(in, 4), out) << in.substr(0, 20);
}

}  // namespace
}  // namespace tb
