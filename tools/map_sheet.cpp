// Draws the level maps as one contact sheet so the whole campaign can be reviewed at a
// glance.
//
//   map_sheet OUT.png [--maps DIR] [--from A] [--to B] [--scale S] [--columns C]
//
// Flat colours per code group: brick rust (quarters checkered so partial walls show),
// stone grey, the two water looks blue and teal, trees green over whatever is beneath,
// the castle gold, the hidden ring framed in grey, spawn areas and the players' starts
// outlined. A code the game does not know is drawn magenta.

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/image/sdl/sdl_images.h"
#include "engine/storage/files.h"
#include "game/board/map_load.h"
#include "game/board/tile_code.h"

namespace tb {
namespace {

struct Rgb {
  uint8_t r, g, b;
};

// Integer mix of two colours: percentB is the share of b and must stay within 0 to 100 so each
// channel fits a byte. The division drops the fraction: 22 and 34 at 72 give 3064 / 100, so 30.
Rgb Blend(Rgb a, Rgb b, int percentB) {
  auto mix = [&](uint8_t x, uint8_t y) {
    return static_cast<uint8_t>((x * (100 - percentB) + y * percentB) / 100);
  };
  return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
}

void Fill(SDL_Surface* s, int x, int y, int w, int h, Rgb c) {
  SDL_Rect rect{x, y, w, h};
  SDL_FillRect(s, &rect, SDL_MapRGB(s->format, c.r, c.g, c.b));
}

// The border is one pixel thick and lies inside the w by h rectangle, so neighbouring frames do
// not overlap.
void Frame(SDL_Surface* s, int x, int y, int w, int h, Rgb c) {
  Fill(s, x, y, w, 1, c);
  Fill(s, x, y + h - 1, w, 1, c);
  Fill(s, x, y, 1, h, c);
  Fill(s, x + w - 1, y, 1, h, c);
}

// Row plus column parity alternates the two shades between adjacent cells, which keeps single
// cells countable inside a solid brick or stone area.
Rgb TerrainColour(int32_t code, int row, int column) {
  const bool odd = (row + column) % 2 == 1;
  switch (TerrainKind(code)) {
    case TileKind::Brick:
      return odd ? Rgb{150, 66, 30} : Rgb{190, 92, 44};
    case TileKind::Stone:
      return odd ? Rgb{150, 150, 158} : Rgb{178, 178, 186};
    case TileKind::Water:
      return code >= 41 ? Rgb{24, 150, 176} : Rgb{40, 84, 214};
    case TileKind::None:
      // Code 0 is empty ground; a non-zero code without a kind shows as magenta.
      return code == 0 ? Rgb{22, 22, 26} : Rgb{255, 0, 255};
  }
  return {255, 0, 255};
}

// Paint order matters: the frames come last so that the cell fills cannot cover them. A missing
// layer is tolerated: no terrain reads as code 0, and no tree or ring layer draws nothing.
void DrawBoard(SDL_Surface* s, int x0, int y0, int scale, const TitleMap& map) {
  const Layer* terrain = map.Find(kLayerTerrain);
  const Layer* tree = map.Find(kLayerTree);
  const Layer* ring = map.Find(kLayerRockProtect);
  for (int r = 0; r < kMapSize; ++r)
    for (int c = 0; c < kMapSize; ++c) {
      Rgb colour = TerrainColour(terrain ? terrain->At(r, c, kMapSize) : 0, r, c);
      const int32_t t = tree ? tree->At(r, c, kMapSize) : 0;
      // At 72 percent the cover still lets 28 percent of the terrain colour through. Codes 37 to
      // 52 tint green, other positive codes magenta.
      if (t > 0)
        colour = Blend(colour, t >= 37 && t <= 52 ? Rgb{34, 150, 48} : Rgb{255, 0, 255}, 72);
      // Overrides both terrain and trees, so whatever the map holds in these cells is not visible
      // on the sheet.
      if (r >= 52 && c >= 26 && c <= 29) colour = {236, 196, 40};
      Fill(s, x0 + c * scale, y0 + r * scale, scale, scale, colour);
    }
  // The castle's heart, the ring frames, the keep-clear areas.
  Fill(s, x0 + 27 * scale, y0 + 53 * scale, 2 * scale, 2 * scale, {200, 40, 30});
  // Ring pieces are two cells square, so only the cell at even row and even column is read for
  // each.
  if (ring)
    for (int r = 0; r < kMapSize; r += 2)
      for (int c = 0; c < kMapSize; c += 2)
        if (ring->At(r, c, kMapSize) > 0)
          Frame(s, x0 + c * scale, y0 + r * scale, 2 * scale, 2 * scale, {120, 120, 128});
  for (int c : {2, 26, 50})
    Frame(s, x0 + c * scale, y0 + 2 * scale, 4 * scale, 4 * scale, {200, 60, 200});
  for (int c : {19, 32})  // the two players' starts
    Frame(s, x0 + c * scale, y0 + 50 * scale, 5 * scale, 4 * scale, {240, 230, 80});
}

// Returns 2 for bad arguments, 1 when something failed along the way and 0 when all maps were
// drawn and the sheet written.
int Run(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(
        stderr,
        "usage: map_sheet OUT.png [--maps DIR] [--from A] [--to B] [--scale S] [--columns C]\n");
    return 2;
  }
  std::string out = argv[1], dir = "assets/Maps";
  int from = 1, to = 99, scale = 3, columns = 10;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string key = argv[i], value = argv[i + 1];
    if (key == "--maps")
      dir = value;
    else if (key == "--from")
      from = std::atoi(value.c_str());
    else if (key == "--to")
      to = std::atoi(value.c_str());
    else if (key == "--scale")
      scale = std::atoi(value.c_str());
    else if (key == "--columns")
      columns = std::atoi(value.c_str());
    else {
      std::fprintf(stderr, "map_sheet: unknown option %s\n", key.c_str());
      return 2;
    }
  }
  // Text that is not a number becomes 0 in atoi and is refused here. Columns of at least 1 also
  // keeps the divisions below from dividing by zero.
  if (from < 1 || to < from || scale < 1 || columns < 1) {
    std::fprintf(stderr, "map_sheet: bad range, scale or columns\n");
    return 2;
  }
  if (TTF_Init() != 0) {
    std::fprintf(stderr, "map_sheet: %s\n", TTF_GetError());
    return 1;
  }
  TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 13);
  if (!font) {
    std::fprintf(stderr, "map_sheet: %s\n", TTF_GetError());
    return 1;
  }
  const int count = to - from + 1, board = kMapSize * scale, pad = 8, label = 18;
  // Rounds up so a partly filled last row gets its space: 99 levels in 10 columns give 108 / 10,
  // so 10 rows.
  const int rows = (count + columns - 1) / columns;
  const int width = pad + columns * (board + pad), height = pad + rows * (board + label + pad);
  SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  Fill(sheet, 0, 0, width, height, {60, 60, 66});
  int status = 0;
  for (int level = from; level <= to; ++level) {
    // Slots count from the first level asked for: with from 1 and 10 columns, level 23 has i 22
    // and lands in column 2, row 2, both from zero.
    const int i = level - from;
    const int x = pad + (i % columns) * (board + pad);
    const int y = pad + (i / columns) * (board + label + pad);
    const std::string name = "Map" + std::to_string(level);
    const MapLoad load = LoadBoardMap(ReadWholeFile(dir + "/" + name + ".json"), "Maps/" + name);
    std::string caption = std::to_string(level);
    if (load) {
      DrawBoard(sheet, x, y + label, scale, *load.map);
    } else {
      // A refused map keeps its slot as a dark red square and the loop goes on, so one bad file
      // costs the exit code but not the sheet.
      std::fprintf(stderr, "map_sheet: %s\n", load.error.c_str());
      Fill(sheet, x, y + label, board, board, {120, 0, 0});
      caption += " (refused)";
      status = 1;
    }
    SDL_Surface* text =
        TTF_RenderUTF8_Blended(font, caption.c_str(), SDL_Color{235, 235, 235, 255});
    if (text) {
      SDL_Rect at{x, y + 1, text->w, text->h};
      SDL_BlitSurface(text, nullptr, sheet, &at);
      SDL_FreeSurface(text);
    }
  }
  if (!WritePngFile(sheet, out)) {
    std::fprintf(stderr, "map_sheet: cannot write %s\n", out.c_str());
    status = 1;
  }
  SDL_FreeSurface(sheet);
  TTF_CloseFont(font);
  TTF_Quit();
  return status;
}

}  // namespace
}  // namespace tb

int main(int argc, char** argv) {
  return tb::Run(argc, argv);
}
