/*
 * Decodes a whole PNG or JPEG held in memory into a Picture of packed 32-bit pixels. SDL_image
 * loads the bytes as the format already read from the header, SDL converts the surface to one
 * pixel layout, and the rows are copied out so no SDL surface outlives the call. A failed step
 * gives nothing. The install function registers this decoder as the HTTP client's default.
 */
#include "engine/net/sdl/sdl_picture_decoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/image/sdl/sdl_images.h"
#include "engine/net/http_client.h"

namespace tb {

std::optional<Picture> DecodePictureWithSdl(std::span<const uint8_t> bytes,
                                            const PictureInfo& info) {
  // SDL takes the length as an int, so a larger size would not survive the cast below.
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) return std::nullopt;
  StartImageDecoders();
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return std::nullopt;
  const char* type = info.format == PictureFormat::Png ? "PNG" : "JPG";
  // The 1 hands `rw` over: SDL_image closes it even when loading fails.
  SDL_Surface* loaded = IMG_LoadTyped_RW(rw, 1, type);
  if (!loaded) return std::nullopt;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!argb) return std::nullopt;
  Picture picture;
  picture.width = argb->w;
  picture.height = argb->h;
  picture.pixels.resize(static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h));
  SDL_LockSurface(argb);
  const auto* row = static_cast<const uint8_t*>(argb->pixels);
  // Rows advance by the pitch, which may exceed width * 4 bytes, while the picture's rows are
  // packed without padding.
  for (int y = 0; y < argb->h; ++y, row += argb->pitch) {
    std::memcpy(picture.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(argb->w), row,
                static_cast<size_t>(argb->w) * sizeof(uint32_t));
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return picture;
}

void InstallSdlPictureDecoder() {
  HttpClient::SetDefaultPictureDecoder(&DecodePictureWithSdl);
}

}  // namespace tb
