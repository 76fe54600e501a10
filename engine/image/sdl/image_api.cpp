/*
 * Writes a surface to a PNG file through the SDL_image table, logging why when the library or the
 * write fails.
 */
#include "engine/image/sdl/image_api.h"

#include "engine/log/log.h"

namespace tb {

bool WritePngFile(SDL_Surface* surface, const std::string& path) {
  std::string why;
  const ImageApi* image = SdlImage(&why);
  if (!image) {
    Log::Error("render: cannot write " + path + ": " + why +
               " (Debian package libsdl2-image-2.0-0)");
    return false;
  }
  // IMG_SavePNG returns 0 on success; a null surface never reaches it.
  if (!surface || image->SavePNG(surface, path.c_str()) != 0) {
    Log::Error("render: cannot write " + path + ": " + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace tb
