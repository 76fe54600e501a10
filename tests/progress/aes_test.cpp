#include "game/progress/aes.h"

#include <gtest/gtest.h>

#include <array>

namespace tb {
namespace {

// Made with the openssl command line, not with this code: the key by
//   openssl kdf -keylen 16 -kdfopt digest:SHA1 -kdfopt pass:PASSWORD
//     -kdfopt salt:'T4nk!Bastion#Slt' -kdfopt iter:1000 PBKDF2
// and the cipher text by zero-filling the UTF-8 text to whole blocks, then
//   openssl enc -aes-128-cbc -nopad -nosalt -K KEY -iv <hex of 'Bastion@Vector16'> | base64 -w0
struct Vector {
  const char* text;
  const char* password;
  const char* base64;
};
constexpr Vector kVectors[] = {
    {"", "secret", ""},
    {"a", "secret", "138HZMNYaQb+Bmc0STrugA=="},
    {"Hello, World!", "secret", "0Q/TPlXAKZ3thaD7wZkDZg=="},
    {"0123456789abcde", "secret", "kWkgL48wsbueCFDMB35zaQ=="},
    {"0123456789abcdef", "secret", "ZqdIw7ABMVTLCycWnmEN8Q=="},
    {"0123456789abcdefg", "secret", "ZqdIw7ABMVTLCycWnmEN8efx+RsCkDhVri5efuaLVUI="},
    {R"({"currentMapPlaying":0,"currentStage":0,"listStage":[]})", "secret",
     "quhmcVQSg95IFN1TGrKxRbEAM1cDmgYPsTvzG962uP2B05XTLxaesjysRnN5094/"
     "cL7b91on5/HBUt8Edt/RjA=="},
    {"T\u0103ng \u2694 \U0001F6E1", "p\u00e4ssw\u00f6rd", "bqC9qhTXC4Qcqqi7iUt6IQ=="},
    {"Hello, World!", "NONE", "Xi4Kh4Ij5iwRIGrr0VYn5g=="},
    {"Hello, World!", "None", "4eOYKt16N7dZt9wpXTjYhQ=="},
};

TEST(AESCipher, MatchesTheOpensslCommandLine) {
  for (const auto& v : kVectors) {
    SCOPED_TRACE(v.text);
    EXPECT_EQ(AES::Encrypt(std::string_view(v.text), v.password), v.base64);
    EXPECT_EQ(AES::Decrypt(v.base64, v.password), v.text);
  }
  // Raw bytes, zero and high bytes included: 20 bytes, so 32 after the fill.
  std::vector<uint8_t> bytes;
  const std::array<uint8_t, 4> pattern{0xff, 0x00, 0x80, 0x7f};
  for (int i = 0; i < 20; ++i) bytes.push_back(pattern[i % 4]);
  EXPECT_EQ(AES::Encrypt(std::span<const uint8_t>(bytes), "secret"),
            "9yPPoUmdtCyxByyiMer3zUe+rctVcdNqIdfoxO9mAyg=");
}

TEST(AESCipher, CipherTextIsWholeBlocksWithNoExtraBlock) {
  for (size_t n : {1u, 15u, 16u, 17u, 31u, 32u, 33u, 1000u}) {
    auto bytes = AES::FromBase64(AES::Encrypt(std::string(n, 'x'), "pw"));
    EXPECT_EQ(bytes.size(), (n + 15) / 16 * 16) << n;
  }
}

TEST(AESCipher, RoundTripsAndIsDeterministic) {
  for (std::string text : {"x", "a longer text that spans three whole blocks of the cipher...",
                           "line\nbreaks\tand \"quotes\"", "\u00fcn\u00efc\u00f6d\u00e9 \u2603"}) {
    std::string once = AES::Encrypt(text, "key");
    EXPECT_EQ(AES::Decrypt(once, "key"), text);
    EXPECT_EQ(AES::Encrypt(text, "key"), once);
    EXPECT_NE(AES::Encrypt(text, "Key"), once);
    EXPECT_EQ(once.find('\n'), std::string::npos);
  }
  // The fill cannot be told from zeros the text ended with: those go too.
  EXPECT_EQ(AES::Decrypt(AES::Encrypt(std::string("ab\0\0", 4), "k"), "k"), "ab");
  // A wrong password gives other bytes, not an error; the record reader refuses them.
  EXPECT_NE(AES::Decrypt(AES::Encrypt(std::string("{\"a\":1}"), "right"), "wrong"), "{\"a\":1}");
}

TEST(AESCipher, RefusesTextThatIsNotCipherText) {
  struct Case {
    const char* text;
    const char* why;
  };
  const Case cases[] = {
      {"abc", "multiple of 4"},
      {"ab=c", "character"},
      {"YQ==YQ==", "character"},
      {"ab c", "character"},
      {"YWJjZA==\n", "multiple of 4"},
      {"YWJj\nZA==", "multiple of 4"},
      {"A===", "character"},
      {"{\"a\":1}", "multiple of 4"},
      {"YWJj", "whole number of 16-byte blocks"},                      // 3 bytes
      {"MDEyMzQ1Njc4OWFiY2RlZmc=", "whole number of 16-byte blocks"},  // 17 bytes
  };
  for (const Case& c : cases) {
    try {
      AES::Decrypt(c.text, "pw");
      ADD_FAILURE() << c.text << " was accepted";
    } catch (const CipherError& e) {
      EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << c.text << ": " << e.what();
    }
  }
  EXPECT_EQ(AES::Decrypt("", "pw"), "");
}

TEST(AESCipher, Base64IsTheStandardAlphabetWithFill) {
  // RFC 4648's own examples, and the two characters past the letters and digits.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {"\xfb\xff", "+/8="},
  };
  for (const auto& [bytes, text] : cases) {
    std::span<const uint8_t> raw(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    EXPECT_EQ(AES::ToBase64(raw), text);
    auto back = AES::FromBase64(text);
    EXPECT_EQ(std::string(back.begin(), back.end()), bytes);
  }
}

TEST(AESCipher, SettingsKeepTheirForms) {
  const CipherSettings defaults;
  EXPECT_EQ(defaults.SaltKey.size(), 16u);
  EXPECT_EQ(defaults.VIKey.size(), 16u);
  EXPECT_EQ(defaults.plainPassword.size(), 4u);
  EXPECT_NO_THROW(AES::SetSettings(defaults));
  EXPECT_TRUE(AES::IsPlain(defaults.plainPassword));
  EXPECT_FALSE(AES::IsPlain("NONE"));  // case-sensitive: a real password
  EXPECT_FALSE(AES::IsPlain("non"));

  auto with = [&](auto change) {
    CipherSettings s = defaults;
    change(s);
    return s;
  };
  EXPECT_THROW(AES::SetSettings(with([](auto& s) { s.SaltKey = "short"; })), std::invalid_argument);
  EXPECT_THROW(AES::SetSettings(with([](auto& s) { s.VIKey = "sixteen chars ok"; })),
               std::invalid_argument);  // a space is not printable here
  EXPECT_THROW(AES::SetSettings(with([](auto& s) { s.plainPassword = "Open"; })),
               std::invalid_argument);
  EXPECT_EQ(AES::Settings().SaltKey, defaults.SaltKey);

  // Writer and reader agree only on the same salt and vector.
  std::string before = AES::Encrypt(std::string("text"), "pw");
  AES::SetSettings(with([](auto& s) { s.VIKey = "0123456789ABCDEF"; }));
  EXPECT_NE(AES::Encrypt(std::string("text"), "pw"), before);
  AES::SetSettings(defaults);
  EXPECT_EQ(AES::Encrypt(std::string("text"), "pw"), before);
}

}  // namespace
}  // namespace tb
