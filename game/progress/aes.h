#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/progress/cipher_settings.h"

namespace tb {

// A cipher text that cannot be decrypted: not Base64, or not whole 16-byte blocks.
class CipherError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Password encryption of data files: the key is PBKDF2-HMAC-SHA1 of the password over
// SaltKey (1000 rounds, 16 bytes), the cipher AES-128-CBC from VIKey, the last block
// filled out with zero bytes, the result standard Base64 on one line. The same text
// and password always give the same output.
class AES {
 public:
  static constexpr int KeyLength = 128;  // bits
  static constexpr int Iterations = 1000;
  static constexpr size_t BlockSize = 16;

  static std::string Encrypt(std::string_view value, std::string_view password);
  static std::string Encrypt(std::span<const uint8_t> value, std::string_view password);
  // The inverse of Encrypt on text; every trailing zero byte is removed (the fill, and
  // any the text itself ended with). Throws CipherError.
  static std::string Decrypt(std::string_view value, std::string_view password);

  // Whether `password` is the plain-storage password (exact, case-sensitive).
  static bool IsPlain(std::string_view password);

  static const CipherSettings& Settings();
  // Throws std::invalid_argument when a value is not of its required form.
  static void SetSettings(CipherSettings settings);

  static std::string ToBase64(std::span<const uint8_t> bytes);
  // Strict: the length a multiple of 4, only the standard alphabet, "=" fill only at the
  // end. Throws CipherError.
  static std::vector<uint8_t> FromBase64(std::string_view text);
};

}  // namespace tb
