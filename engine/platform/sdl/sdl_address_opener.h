#pragma once

#include "engine/platform/address_opener.h"

namespace tb {

// SDL_OpenURL: the desktop's URL handler, or an Android intent. SDL starts the handler
// with the address as one argument, never through a shell.
class SdlAddressOpener : public AddressOpener {
 protected:
  void OpenAllowed(const std::string& address) override;
};

}  // namespace tb
