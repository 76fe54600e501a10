#pragma once

#include <SDL_image.h>

#include <string>

namespace tb {

// SDL_image's functions, through a table so the desktop game loads the library (and its
// PNG, JPEG, TIFF and WebP decoders) only when it writes a PNG or decodes a downloaded
// picture. The browser links it in.
struct ImageApi {
  decltype(&IMG_Init) Init = nullptr;
  decltype(&IMG_LoadTyped_RW) LoadTyped_RW = nullptr;
  decltype(&IMG_SavePNG) SavePNG = nullptr;
};

// Null, with `*error` saying why, when SDL_image cannot be loaded. PNG and JPEG decoding
// are set up before the table is handed out.
const ImageApi* SdlImage(std::string* error = nullptr);

// Writes the surface as a PNG file; false, with the reason logged, when it cannot.
bool WritePngFile(SDL_Surface* surface, const std::string& path);

}  // namespace tb
