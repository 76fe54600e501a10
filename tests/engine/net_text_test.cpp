#include <gtest/gtest.h>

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

TEST(FetchAddress, HttpsAnywherePlainHttpOnlyOnLoopback) {
  struct Case {
    const char* address;
    bool allowed;
    bool plain;
  };
  const Case cases[] = {
      {"https://promo.invalid/feed", true, false},
      {"HTTPS://promo.invalid/feed", true, false},
      {"http://127.0.0.1:8080/x", true, true},
      {"http://127.45.0.9/x", true, true},
      {"http://localhost/x", true, true},
      {"http://[::1]:80/x", true, true},
      {"http://promo.invalid/x", false, false},
      {"http://128.0.0.1/x", false, false},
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
    FetchAddress a = CheckFetchAddress(c.address);
    EXPECT_EQ(a.allowed, c.allowed) << c.address << ": " << a.reason;
    EXPECT_EQ(a.plainHttp, c.plain) << c.address;
    EXPECT_EQ(a.reason.empty(), c.allowed) << c.address;
  }
  EXPECT_TRUE(IsLoopbackHost("127.0.0.1"));
  EXPECT_FALSE(IsLoopbackHost("127.0.0"));
  EXPECT_FALSE(IsLoopbackHost("127.0.0.256"));
  EXPECT_FALSE(IsLoopbackHost("127.0.0.1."));
  EXPECT_FALSE(IsLoopbackHost("0127.0.0.1"));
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

}  // namespace
}  // namespace tb
