/*
 * Sets up SDL_image's decoders and writes surfaces as PNG files.
 */
#include "engine/image/sdl/sdl_images.h"

#include <SDL_image.h>

#include "engine/log/log.h"

namespace tb {

void StartImageDecoders() {
  // A local static is initialized once even when threads race here; the others wait for it to
  // finish.
  static const int started = IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  (void)started;
}

bool WritePngFile(SDL_Surface* surface, const std::string& path) {
  StartImageDecoders();
  if (!surface || IMG_SavePNG(surface, path.c_str()) != 0) {
    Log::Error("render: cannot write " + path + ": " + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace tb
