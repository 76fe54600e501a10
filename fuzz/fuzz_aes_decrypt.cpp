// Decryption of a data file's text under any password: a damaged or planted file must
// come back as a CipherError, never as a crash. What does decrypt must survive the
// writer's round trip.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_reset.h"
#include "game/progress/aes.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz_aes_decrypt: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tb::fuzz::ResetClassWideState();
  FuzzedDataProvider input(data, size);
  const std::string password = input.ConsumeRandomLengthString(24);
  const std::string cipher = input.ConsumeRemainingBytesAsString();

  std::vector<uint8_t> bytes;
  bool base64 = true;
  try {
    bytes = tb::AES::FromBase64(cipher);
  } catch (const tb::CipherError&) {
    base64 = false;
  }
  if (base64) {
    if (tb::AES::FromBase64(tb::AES::ToBase64(bytes)) != bytes) Fail("Base64 round trip");
  }

  std::string plain;
  try {
    plain = tb::AES::Decrypt(cipher, password);
  } catch (const tb::CipherError&) {
    if (base64 && bytes.size() % tb::AES::BlockSize == 0) Fail("whole blocks were refused");
    return 0;
  }
  if (!base64 || bytes.size() % tb::AES::BlockSize != 0) Fail("broken cipher text was accepted");
  if (!plain.empty() && plain.back() == '\0') Fail("a trailing zero byte was kept");
  // Short plain texts only: each round costs two key derivations.
  if (plain.size() <= 64) {
    if (tb::AES::Decrypt(tb::AES::Encrypt(plain, password), password) != plain)
      Fail("Encrypt then Decrypt changed the text");
  }
  return 0;
}
