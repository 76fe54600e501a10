#pragma once

#include <string>
#include <string_view>

namespace tb {

// The schemes the game ever opens: web pages, the store app, a mail draft.
bool IsAllowedAddress(std::string_view address);

// Hands an address to the operating system, which picks the browser, store or mail app.
// Open() refuses (and logs) any address outside the allow-list or holding control
// characters before an implementation sees it; implementations never go through a shell.
// Opening never reports to the caller whether an app took the address.
class AddressOpener {
 public:
  virtual ~AddressOpener() = default;
  void Open(std::string_view address);

 protected:
  virtual void OpenAllowed(const std::string& address) = 0;
};

}  // namespace tb
