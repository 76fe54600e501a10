#pragma once

#include <SDL_ttf.h>

#include <string>

namespace tb {

// SDL_ttf's functions, through a table so the desktop game loads the library (and
// FreeType, HarfBuzz and GLib with it) only when text is first measured or drawn on a
// window or a screenshot; headless runs without a screenshot never load it. The browser
// links it in.
struct TtfApi {
  decltype(&TTF_Init) Init = nullptr;
  decltype(&TTF_Quit) Quit = nullptr;
  decltype(&TTF_OpenFont) OpenFont = nullptr;
  decltype(&TTF_CloseFont) CloseFont = nullptr;
  decltype(&TTF_SizeUTF8) SizeUTF8 = nullptr;
  decltype(&TTF_RenderUTF8_Blended) RenderUTF8_Blended = nullptr;
};

// Null, with `*error` saying why, when SDL_ttf cannot be loaded.
const TtfApi* Ttf(std::string* error = nullptr);

}  // namespace tb
