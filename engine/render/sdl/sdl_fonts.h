#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "engine/math/vector2.h"
#include "engine/render/draw_list.h"

typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;

namespace tb {

// The text faces (DejaVu Sans, found at run time among the usual font folders), opened
// once per pixel size. Without a face, text is measured roughly and not drawn; that is
// logged once per run.
class SdlFonts {
 public:
  SdlFonts();
  ~SdlFonts();
  SdlFonts(const SdlFonts&) = delete;
  SdlFonts& operator=(const SdlFonts&) = delete;

  // Null when no face could be opened.
  TTF_Font* Get(int pixelSize, FontStyle style);
  Vector2 Measure(std::string_view text, int pixelSize, FontStyle style);
  // The text drawn in white on transparency (colour it when drawing); null without a face.
  SDL_Surface* RenderWhite(std::string_view text, int pixelSize, FontStyle style);

  // The file of the face for the style, or "" when none is installed.
  static std::string FindFontFile(FontStyle style);

 private:
  bool _ready = false;
  std::map<std::pair<int, FontStyle>, TTF_Font*> _fonts;
};

}  // namespace tb
