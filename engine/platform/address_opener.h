#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace tb {

// The schemes the game ever opens: web pages, the store app, a mail draft.
bool IsAllowedAddress(std::string_view address);

// Hands an address to the operating system, which picks the browser, store or mail app.
// Open() refuses (and logs) any address outside the allow-list or holding control
// characters before an implementation sees it; implementations never go through a shell.
// All on the main thread.
class AddressOpener {
 public:
  virtual ~AddressOpener() = default;
  // False, logged, when the address is refused or no app could be started for it. An app
  // started for it may still fail a moment later: TakeFailure tells.
  bool Open(std::string_view address);
  // True once after an open failed within the last few seconds, at once or when the app
  // started for it gave up; a screen polls it to tell the player nothing opened.
  bool TakeFailure();

 protected:
  virtual bool OpenAllowed(const std::string& address) = 0;
  // An opener whose app reports back later: true once for each open that failed since the
  // last call.
  virtual bool TakeLateFailure() { return false; }

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point _failedAt;
  bool _failed = false;
};

}  // namespace tb
