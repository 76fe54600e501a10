/*
 * Hands out a table of the linked-in SDL_image functions, with its decoders set up on the first
 * call.
 */
#include "engine/image/sdl/image_api.h"

namespace tb {

const ImageApi* SdlImage(std::string* /*error*/) {
  static const ImageApi* const api = [] {
    static const ImageApi a{&IMG_Init, &IMG_LoadTyped_RW, &IMG_SavePNG};
    a.Init(IMG_INIT_PNG | IMG_INIT_JPG);
    return &a;
  }();
  return api;
}

}  // namespace tb
