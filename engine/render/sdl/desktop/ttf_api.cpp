/*
 * Binds the SDL2_ttf functions that text drawing needs, once per process, and gives each caller
 * the same table.
 */
#include "engine/render/sdl/ttf_api.h"

#include "engine/platform/shared_library.h"

namespace tb {

// TTF_Init is bound here but not called: whoever takes the table calls Init before OpenFont and
// pairs it with Quit.
const TtfApi* Ttf(std::string* error) {
  static const LibraryApi<TtfApi> library("libSDL2_ttf-2.0.so.0",
                                          [](SymbolBinder& bind, TtfApi& a) {
                                            bind(a.Init, "TTF_Init");
                                            bind(a.Quit, "TTF_Quit");
                                            bind(a.OpenFont, "TTF_OpenFont");
                                            bind(a.CloseFont, "TTF_CloseFont");
                                            bind(a.SizeUTF8, "TTF_SizeUTF8");
                                            bind(a.RenderUTF8_Blended, "TTF_RenderUTF8_Blended");
                                          });
  return library.Get(error);
}

}  // namespace tb
