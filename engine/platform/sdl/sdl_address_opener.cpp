#include "engine/platform/sdl/sdl_address_opener.h"

#include <SDL.h>

#include "engine/log/log.h"

namespace tb {

void SdlAddressOpener::OpenAllowed(const std::string& address) {
  // The caller is never told; a missing handler is the operating system's business, but
  // the log says so.
  if (SDL_OpenURL(address.c_str()) != 0) {
    Log::Error(std::string("Could not open address: ") + SDL_GetError());
  }
}

}  // namespace tb
