/*
 * Checks an address for length, control bytes and scheme, and hands it to the platform override
 * only when it passes them all.
 */
#include "engine/platform/address_opener.h"

#include <array>

#include "engine/log/log.h"
#include "engine/text/utf8.h"

namespace tb {
namespace {

// Long enough for any store or mail address the game builds.
constexpr size_t kMaxAddressLength = 8192;

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool IsAllowedAddress(std::string_view address) {
  if (address.empty() || address.size() > kMaxAddressLength) return false;
  for (char c : address) {
    auto b = static_cast<unsigned char>(c);
    // Without the unsigned cast, bytes from 0x80 up, as in UTF-8 text, would be negative where
    // char is signed and get refused here.
    if (b < 0x20 || b == 0x7F) return false;
  }
  size_t colon = address.find(':');
  if (colon == std::string_view::npos) return false;
  std::string scheme;
  for (char c : address.substr(0, colon)) scheme += Lower(c);
  static constexpr std::array<std::string_view, 4> kSchemes = {"https", "http", "market", "mailto"};
  for (std::string_view allowed : kSchemes) {
    // Something must follow the colon: "HTTPS:x" passes, but "mailto:" has its colon at 6 and size
    // 7, and 7 < 7 fails.
    if (scheme == allowed) return colon + 1 < address.size();
  }
  return false;
}

void AddressOpener::Open(std::string_view address) {
  if (!IsAllowedAddress(address)) {
    Log::Error("Refused to open address: " + StripControlCharacters(address.substr(0, 200)));
    return;
  }
  OpenAllowed(std::string(address));
}

}  // namespace tb
