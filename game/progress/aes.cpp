/*
 * Turns text or bytes into Base64 cipher text under a password, and back. Encrypt fills the input
 * up to whole blocks, Cbc derives the key and runs the cipher, and ToBase64 writes the result;
 * Decrypt goes the other way. SaltKey and VIKey are shared by the whole program and are not stored
 * in the output, so decrypting needs the same settings as encrypting did.
 */
#include "game/progress/aes.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <memory>

namespace tb {
namespace {

// A local static is built on first use, so code that runs during static initialisation already
// finds it ready.
CipherSettings& MutableSettings() {
  static CipherSettings settings;
  return settings;
}

using Key = std::array<uint8_t, AES::KeyLength / 8>;

Key DeriveKey(std::string_view password) {
  const auto& salt = AES::Settings().SaltKey;
  Key key{};
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                        reinterpret_cast<const unsigned char*>(salt.data()),
                        static_cast<int>(salt.size()), AES::Iterations, EVP_sha1(),
                        static_cast<int>(key.size()), key.data()) != 1) {
    throw CipherError("key derivation failed");
  }
  return key;
}

// Runs AES-128-CBC over whole blocks, with EVP's own padding off.
std::vector<uint8_t> Cbc(bool encrypt, std::span<const uint8_t> input, std::string_view password) {
  // Derived anew on each call, so each Encrypt or Decrypt pays for all the rounds.
  Key key = DeriveKey(password);
  const auto* iv = reinterpret_cast<const unsigned char*>(AES::Settings().VIKey.data());
  // The smart pointer frees the context on the throwing paths as well.
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                      EVP_CIPHER_CTX_free);
  if (!ctx ||
      EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv, encrypt ? 1 : 0) !=
          1 ||
      EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1) {
    throw CipherError("cipher set-up failed");
  }
  // One block more than the input, the room EVP may ask for while decrypting. The resize below
  // cuts it to what was really written.
  std::vector<uint8_t> output(input.size() + AES::BlockSize);
  int written = 0;
  int tail = 0;
  if (EVP_CipherUpdate(ctx.get(), output.data(), &written, input.data(),
                       static_cast<int>(input.size())) != 1 ||
      EVP_CipherFinal_ex(ctx.get(), output.data() + written, &tail) != 1) {
    throw CipherError("cipher failed");
  }
  output.resize(static_cast<size_t>(written + tail));
  return output;
}

bool IsBase64Char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

bool IsPrintableAscii(const std::string& text) {
  // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it is
  // unsigned they fail the second. A space is refused too.
  return std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

}  // namespace

std::string AES::Encrypt(std::string_view value, std::string_view password) {
  return Encrypt(std::span(reinterpret_cast<const uint8_t*>(value.data()), value.size()), password);
}

std::string AES::Encrypt(std::span<const uint8_t> value, std::string_view password) {
  std::vector<uint8_t> filled(value.begin(), value.end());
  // Rounds up to whole blocks: 17 bytes become (17 + 15) / 16 * 16 = 32, while 16 stay 16 and get
  // no extra block.
  filled.resize((value.size() + BlockSize - 1) / BlockSize * BlockSize, 0);
  return ToBase64(Cbc(true, filled, password));
}

std::string AES::Decrypt(std::string_view value, std::string_view password) {
  std::vector<uint8_t> bytes = FromBase64(value);
  if (bytes.size() % BlockSize != 0) {
    throw CipherError("cipher text of " + std::to_string(bytes.size()) +
                      " bytes is not a whole number of 16-byte blocks");
  }
  // A wrong password does not throw here: with EVP's padding off there is no fill to check, and
  // the result is simply other bytes.
  std::vector<uint8_t> plain = Cbc(false, bytes, password);
  size_t end = plain.size();
  while (end > 0 && plain[end - 1] == 0) --end;
  return std::string(reinterpret_cast<const char*>(plain.data()), end);
}

bool AES::IsPlain(std::string_view password) {
  return password == Settings().plainPassword;
}

const CipherSettings& AES::Settings() {
  return MutableSettings();
}

void AES::SetSettings(CipherSettings settings) {
  if (settings.SaltKey.size() != 16 || !IsPrintableAscii(settings.SaltKey)) {
    throw std::invalid_argument("SaltKey must be 16 printable ASCII characters");
  }
  // EVP reads 16 bytes from VIKey without being told its length, so a shorter value would be read
  // past its end.
  if (settings.VIKey.size() != 16 || !IsPrintableAscii(settings.VIKey)) {
    throw std::invalid_argument("VIKey must be 16 printable ASCII characters");
  }
  const auto& plain = settings.plainPassword;
  if (plain.size() != 4 ||
      !std::all_of(plain.begin(), plain.end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
    throw std::invalid_argument("the plain-storage password must be 4 lower-case letters");
  }
  // Assigned only after all three checks, so a refused value leaves the old settings whole.
  MutableSettings() = std::move(settings);
}

std::string AES::ToBase64(std::span<const uint8_t> bytes) {
  // Four characters for each started group of 3 bytes, plus one for the zero byte EVP_EncodeBlock
  // adds: 16 bytes need 6 * 4 + 1 = 25, and the resize leaves 24.
  std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                          static_cast<int>(bytes.size()));
  text.resize(static_cast<size_t>(n));
  return text;
}

std::vector<uint8_t> AES::FromBase64(std::string_view text) {
  if (text.size() % 4 != 0) {
    throw CipherError("not Base64: length " + std::to_string(text.size()) +
                      " is not a multiple of 4");
  }
  size_t fill = 0;
  // Text that is not empty has at least 4 characters here, so size() - 2 stays in range.
  if (!text.empty() && text.back() == '=') fill = text[text.size() - 2] == '=' ? 2 : 1;
  // EVP_DecodeBlock tolerates white space around the text, so the strict check has to come first.
  // It also catches a "=" that stands before the fill.
  for (size_t i = 0; i < text.size() - fill; ++i) {
    if (!IsBase64Char(text[i])) {
      throw CipherError("not Base64: unexpected character at position " + std::to_string(i));
    }
  }
  std::vector<uint8_t> bytes(text.size() / 4 * 3);
  int n = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                          static_cast<int>(text.size()));
  if (n < 0) throw CipherError("not Base64");
  // EVP_DecodeBlock counts the fill as decoded bytes: "QQ==" returns 3, and taking off 2 leaves
  // the one real byte.
  bytes.resize(static_cast<size_t>(n) - fill);
  return bytes;
}

}  // namespace tb
