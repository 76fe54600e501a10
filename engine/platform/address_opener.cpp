#include "engine/platform/address_opener.h"

#include <array>

#include "engine/log/log.h"
#include "engine/text/utf8.h"

namespace tb {
namespace {

// Long enough for any store or mail address the game builds.
constexpr size_t kMaxAddressLength = 8192;
constexpr std::chrono::seconds kFailureNews{5};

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

bool AddressOpener::Open(std::string_view address) {
  bool opened = IsAllowedAddress(address);
  if (!opened) {
    Log::Error("Refused to open address: " + StripControlCharacters(address.substr(0, 200)));
  } else {
    opened = OpenAllowed(std::string(address));
  }
  if (!opened) {
    _failed = true;
    _failedAt = Clock::now();
  }
  return opened;
}

bool AddressOpener::TakeFailure() {
  // A failure nobody looked at while it was news (the press was on another screen) is
  // not told later, out of the blue.
  const bool recent = _failed && Clock::now() - _failedAt < kFailureNews;
  _failed = false;
  return TakeLateFailure() || recent;
}

}  // namespace tb
