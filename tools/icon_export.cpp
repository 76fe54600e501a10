// Writes the game's icon, drawn by the art code, as a PNG scaled up by a whole factor:
//   icon_export OUT.png [SIZE]
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "art/art_library.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: icon_export OUT.png [SIZE]\n");
    return 2;
  }
  const tb::Picture* icon = tb::FindPicture("AppIcon");
  if (!icon || icon->width <= 0) {
    std::fprintf(stderr, "icon_export: no AppIcon picture\n");
    return 1;
  }
  const int wanted = argc > 2 ? std::atoi(argv[2]) : 192;
  const int factor = wanted >= icon->width ? wanted / icon->width : 1;
  const int w = icon->width * factor;
  const int h = icon->height * factor;
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      pixels[static_cast<size_t>(y) * w + x] =
          icon->pixels[static_cast<size_t>(y / factor) * icon->width + x / factor];
    }
  }
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!surface || IMG_SavePNG(surface, argv[1]) != 0) {
    std::fprintf(stderr, "icon_export: cannot write %s: %s\n", argv[1], SDL_GetError());
    return 1;
  }
  SDL_FreeSurface(surface);
  return 0;
}
