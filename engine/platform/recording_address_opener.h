#pragma once

#include <string>
#include <vector>

#include "engine/platform/address_opener.h"

namespace tb {

// Opens nothing; keeps every address that passed the allow-list, in order. The default
// opener until the app installs a real one, and what tests look at.
class RecordingAddressOpener : public AddressOpener {
 public:
  const std::vector<std::string>& Opened() const { return _opened; }
  void Clear() { _opened.clear(); }
  // From now on every open fails (at once, or as if the app it started gave up: `late`),
  // as on a machine with no browser.
  void SetFailing(bool failing, bool late = false) {
    _failing = failing;
    _late = late;
  }

 protected:
  bool OpenAllowed(const std::string& address) override {
    _opened.push_back(address);
    if (_failing && _late) _lateFailures++;
    return !_failing || _late;
  }
  bool TakeLateFailure() override {
    if (_lateFailures == 0) return false;
    _lateFailures = 0;
    return true;
  }

 private:
  std::vector<std::string> _opened;
  bool _failing = false;
  bool _late = false;
  int _lateFailures = 0;
};

}  // namespace tb
