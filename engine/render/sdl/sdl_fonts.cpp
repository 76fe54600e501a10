/*
 * Finds, opens and caches the fonts used to measure text and render it to surfaces. Measure and
 * RenderWhite both go through Get, which opens a face on the first request for a pixel size and
 * style and keeps it until the destructor. When no font can be had, Measure falls back to an
 * estimate and RenderWhite returns null.
 */
#include "engine/render/sdl/sdl_fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "engine/log/log.h"

namespace tb {

namespace {

bool gMissingLogged = false;

// All causes share one flag, so only the first failure is logged.
void LogMissingOnce(const std::string& what) {
  if (gMissingLogged) return;
  gMissingLogged = true;
  Log::Error("text: " + what + "; text is not drawn");
}

bool Readable(const std::string& path) {
  return std::ifstream(path).good();
}

}  // namespace

SdlFonts::SdlFonts() {
  _ready = TTF_Init() == 0;
  if (!_ready) LogMissingOnce(std::string("font engine failed to start: ") + SDL_GetError());
}

SdlFonts::~SdlFonts() {
  for (auto& [key, font] : _fonts) {
    // Failed opens are cached as null. The fonts must be closed before TTF_Quit shuts the library
    // down.
    if (font) TTF_CloseFont(font);
  }
  if (_ready) TTF_Quit();
}

std::string SdlFonts::FindFontFile(FontStyle style) {
  const char* file = style == FontStyle::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  std::vector<std::string> folders;
  // The fonts folder beside the program is searched before the system ones. SDL hands over
  // ownership of the string, hence the SDL_free.
  if (char* base = SDL_GetBasePath()) {
    folders.push_back(std::string(base) + "fonts/");
    SDL_free(base);
  }
  for (const char* folder : {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/TTF/",
                             "/usr/share/fonts/dejavu/", "/usr/share/fonts/dejavu-sans-fonts/",
                             "/usr/local/share/fonts/", "/usr/share/fonts/truetype/"}) {
    folders.emplace_back(folder);
  }
  for (const std::string& folder : folders) {
    if (Readable(folder + file)) return folder + file;
  }
  return {};
}

TTF_Font* SdlFonts::Get(int pixelSize, FontStyle style) {
  if (!_ready) return nullptr;
  // Clamped before the key is made, so sizes 600 and 900 share the one face of 512.
  pixelSize = std::clamp(pixelSize, 1, 512);
  auto key = std::make_pair(pixelSize, style);
  auto it = _fonts.find(key);
  if (it != _fonts.end()) return it->second;
  TTF_Font* font = nullptr;
  std::string path = FindFontFile(style);
  if (path.empty() && style == FontStyle::Bold) path = FindFontFile(FontStyle::Regular);
  if (path.empty()) {
    LogMissingOnce("no DejaVu Sans font found (package fonts-dejavu-core)");
  } else {
    font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) LogMissingOnce("cannot open " + path + ": " + SDL_GetError());
  }
  // A null is stored too, so a missing font does not cost a search of the folders at every draw.
  _fonts.emplace(key, font);
  return font;
}

Vector2 SdlFonts::Measure(std::string_view text, int pixelSize, FontStyle style) {
  TTF_Font* font = Get(pixelSize, style);
  // The estimate counts bytes, not characters: 5 bytes at 20 pixels give 60 by 23.4.
  if (!font) return {text.size() * pixelSize * 0.6f, pixelSize * 1.17f};
  int w = 0;
  int h = 0;
  TTF_SizeUTF8(font, std::string(text).c_str(), &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

SDL_Surface* SdlFonts::RenderWhite(std::string_view text, int pixelSize, FontStyle style) {
  TTF_Font* font = Get(pixelSize, style);
  if (!font) return nullptr;
  // The string copy supplies the terminating null that a string_view need not have. The caller
  // must free the surface.
  return TTF_RenderUTF8_Blended(font, std::string(text).c_str(), SDL_Color{255, 255, 255, 255});
}

}  // namespace tb
