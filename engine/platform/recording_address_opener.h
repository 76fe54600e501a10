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

 protected:
  void OpenAllowed(const std::string& address) override { _opened.push_back(address); }

 private:
  std::vector<std::string> _opened;
};

}  // namespace tb
