#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "engine/platform/address_opener.h"

namespace tb {

// The desktop's URL handler, or an Android intent, never through a shell. On a Linux
// desktop the game starts xdg-open itself, since SDL_OpenURL reports success whether or
// not anything opened: a missing xdg-open fails at once, and one that gives up within a
// few seconds (no browser) is a late failure. Elsewhere SDL_OpenURL, trusted.
class SdlAddressOpener : public AddressOpener {
 public:
  SdlAddressOpener();
  // `program` in the place of xdg-open (tests).
  explicit SdlAddressOpener(std::string program);

 protected:
  bool OpenAllowed(const std::string& address) override;
  bool TakeLateFailure() override;

 private:
  std::string _program;
  // Counted by the threads that wait for each xdg-open; they may outlive the opener.
  std::shared_ptr<std::atomic<int>> _lateFailures = std::make_shared<std::atomic<int>>(0);
};

}  // namespace tb
