/*
 * Serves the linked-in SDL_ttf functions from one static table, never null, without calling
 * TTF_Init itself.
 */
#include "engine/render/sdl/ttf_api.h"

namespace tb {

const TtfApi* Ttf(std::string* /*error*/) {
  static const TtfApi api{&TTF_Init,      &TTF_Quit,     &TTF_OpenFont,
                          &TTF_CloseFont, &TTF_SizeUTF8, &TTF_RenderUTF8_Blended};
  return &api;
}

}  // namespace tb
