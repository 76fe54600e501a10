// Writes the game's icon, drawn by the art code, as a SIZE x SIZE PNG: the pixel art scaled
// up by the largest whole factor that fits and centred on a clear square, so every
// installed size stays crisp.
//   icon_export OUT.png [SIZE] [--maskable]
// --maskable draws it for launchers that cut icons to their own shape: the art stays
// inside the middle circle of 80 % that every such shape keeps, on a square filled with the
// page's background colour.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "art/art_library.h"
#include "engine/image/sdl/sdl_images.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: icon_export OUT.png [SIZE] [--maskable]\n");
    return 2;
  }
  const tb::Picture* icon = tb::FindPicture("AppIcon");
  if (!icon || icon->width <= 0) {
    std::fprintf(stderr, "icon_export: no AppIcon picture\n");
    return 1;
  }
  const int wanted = argc > 2 ? std::atoi(argv[2]) : 192;
  const bool maskable = argc > 3 && std::string_view(argv[3]) == "--maskable";
  if (wanted < icon->width || wanted < icon->height || wanted > 4096) {
    std::fprintf(stderr, "icon_export: SIZE runs from %d to 4096\n", icon->width);
    return 2;
  }
  // A square fits the safe circle when its side is at most 0.8 / sqrt(2) of the icon's.
  const int room = maskable ? wanted * 56 / 100 : wanted;
  const int factor = std::max(1, std::min(room / icon->width, room / icon->height));
  const int left = (wanted - icon->width * factor) / 2;
  const int top = (wanted - icon->height * factor) / 2;
  const int w = wanted;
  const int h = wanted;
  constexpr uint32_t kBackground = 0xFF0D0F16;  // the page's theme colour
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * h, maskable ? kBackground : 0);
  for (int y = 0; y < icon->height * factor; ++y) {
    for (int x = 0; x < icon->width * factor; ++x) {
      const uint32_t pixel =
          icon->pixels[static_cast<size_t>(y / factor) * icon->width + x / factor];
      // The pixel art is opaque or clear; a clear pixel shows the background.
      if (maskable && (pixel >> 24) < 0x80) continue;
      pixels[static_cast<size_t>(y + top) * w + x + left] = pixel;
    }
  }
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!surface || !tb::WritePngFile(surface, argv[1])) {
    std::fprintf(stderr, "icon_export: cannot write %s: %s\n", argv[1], SDL_GetError());
    return 1;
  }
  SDL_FreeSurface(surface);
  return 0;
}
