/*
 * Loads SDL_image from its shared library on first use and hands out one table of its functions
 * for the whole process, or null.
 */
#include "engine/image/sdl/image_api.h"

#include "engine/platform/shared_library.h"

namespace tb {

const ImageApi* SdlImage(std::string* error) {
  static const LibraryApi<ImageApi> library("libSDL2_image-2.0.so.0",
                                            [](SymbolBinder& bind, ImageApi& a) {
                                              bind(a.Init, "IMG_Init");
                                              bind(a.LoadTyped_RW, "IMG_LoadTyped_RW");
                                              bind(a.SavePNG, "IMG_SavePNG");
                                            });
  static const ImageApi* const api = [] {
    const ImageApi* a = library.Get();
    if (a) a->Init(IMG_INIT_PNG | IMG_INIT_JPG);
    return a;
  }();
  // The initializer above runs once and takes no error string, so a failing call asks the library
  // again for the reason.
  if (!api) library.Get(error);
  return api;
}

}  // namespace tb
