// Renders every picture, every animation frame and a waveform of every sound onto one
// labelled PNG, with a small sample board on top, so the art can be judged at a glance.
//
//   contact_sheet OUT.png [--wav DIR] [--crop X Y W H]
//
// --wav also writes each sound as a WAV file into DIR for listening; --crop saves only
// that part of the sheet, for a close look.

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "art/art_library.h"
#include "art/art_names.h"
#include "engine/image/sdl/sdl_images.h"

namespace {

using namespace tb;

// Flow wraps its boxes against this width, and main creates the sheet with it, so the two must
// stay equal or boxes would be clipped or wrapped too early.
constexpr int kSheetWidth = 2200;
constexpr int kMargin = 24;
constexpr int kGap = 14;
constexpr uint32_t kBackground = 0xFF26262C;

// A drawing surface with 32-bit ARGB pixels. It owns the surface but borrows both fonts, so the
// fonts must outlive it. main ensures that with an inner block that ends before the fonts are
// closed.
class Sheet {
 public:
  Sheet(int width, int height, TTF_Font* font, TTF_Font* heading) : _font(font), _heading(heading) {
    _surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(_surface, nullptr, kBackground);
  }
  ~Sheet() { SDL_FreeSurface(_surface); }
  // The destructor frees the surface, so a copy would free the same one twice.
  Sheet(const Sheet&) = delete;
  Sheet& operator=(const Sheet&) = delete;

  int Width() const { return _surface->w; }

  // Draws one pixel with straight alpha over what is already there, and ignores positions outside
  // the sheet, so callers need no clipping of their own. Half-transparent red 0x80FF0000 over
  // 0xFF303036 has a = 128, so red becomes (255 * 128 + 48 * 127) / 255 = 151 and green 48 * 127 /
  // 255 = 23.
  void Blend(int x, int y, uint32_t color) {
    if (x < 0 || y < 0 || x >= _surface->w || y >= _surface->h) return;
    // The pitch counts bytes and may include padding, so the row is found on a byte pointer before
    // the cast to pixels.
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(_surface->pixels) +
                                            size_t(y) * _surface->pitch);
    uint32_t a = color >> 24;
    if (a == 255) {
      row[x] = color;
      return;
    }
    uint32_t d = row[x];
    auto mix = [&](int shift) {
      uint32_t s = (color >> shift) & 255, t = (d >> shift) & 255;
      return ((s * a + t * (255 - a)) / 255) << shift;
    };
    // The result is forced opaque, which lets the next blend ignore the alpha of the pixel below.
    row[x] = 0xFF000000 | mix(16) | mix(8) | mix(0);
  }

  // Goes through Blend, so it is clipped and respects alpha. A zero or negative size draws
  // nothing.
  void Fill(int x, int y, int w, int h, uint32_t color) {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) Blend(i, j, color);
  }

  // Squares of 8 sheet pixels that show through wherever a picture is transparent. At i = 8, j = 0
  // the sum is 1 and gives the lighter shade; at i = 8, j = 8 it is 2 and gives the darker one
  // again.
  void Checker(int x, int y, int w, int h) {
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i)
        Blend(x + i, y + j, ((i / 8 + j / 8) % 2) ? 0xFF3A3A42 : 0xFF303036);
  }

  // Nearest-neighbour: every art pixel becomes a crisp scale x scale block.
  void Draw(const Picture& p, int x, int y, int scale) {
    for (int j = 0; j < p.height; ++j)
      for (int i = 0; i < p.width; ++i) {
        uint32_t c = p.pixels[size_t(j) * p.width + i];
        // A fully transparent pixel would leave the sheet unchanged, so its whole block is
        // skipped.
        if ((c >> 24) == 0) continue;
        for (int v = 0; v < scale; ++v)
          for (int u = 0; u < scale; ++u) Blend(x + i * scale + u, y + j * scale + v, c);
      }
  }

  // x and y are the top left corner, and rgb carries no alpha byte. Returns the width drawn, or 0
  // when the text could not be rendered.
  int Text(const std::string& text, int x, int y, bool heading = false, uint32_t rgb = 0xDDDDE4) {
    SDL_Color color{uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255};
    SDL_Surface* s = TTF_RenderUTF8_Blended(heading ? _heading : _font, text.c_str(), color);
    if (!s) return 0;
    SDL_Rect dst{x, y, s->w, s->h};
    SDL_BlitSurface(s, nullptr, _surface, &dst);
    int w = s->w;
    SDL_FreeSurface(s);
    return w;
  }

  // Measures with the label font, so the result does not hold for headings. It stays 0 if
  // measuring fails.
  int TextWidth(const std::string& text) {
    int w = 0, h = 0;
    TTF_SizeUTF8(_font, text.c_str(), &w, &h);
    return w;
  }

  bool Save(const std::string& path, SDL_Rect src) {
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, src.w, src.h, 32, SDL_PIXELFORMAT_ARGB8888);
    // Without this the blit would blend the sheet into the empty output surface instead of copying
    // its pixels as they are. Parts of src that lie beyond the sheet stay transparent.
    SDL_SetSurfaceBlendMode(_surface, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(_surface, &src, out, nullptr);
    bool ok = WritePngFile(out, path);
    SDL_FreeSurface(out);
    return ok;
  }

 private:
  SDL_Surface* _surface = nullptr;
  TTF_Font* _font = nullptr;
  TTF_Font* _heading = nullptr;
};

// Places boxes left to right, wrapping at the sheet's edge.
struct Flow {
  // x and y are where the next box goes, and rowHeight is the tallest box in the current row. A
  // rowHeight of 0 means nothing was placed since Start, which main's section lambda relies on.
  int x = kMargin, y = 0, rowHeight = 0;
  void Start(int top) {
    x = kMargin;
    y = top;
    rowHeight = 0;
  }
  std::pair<int, int> Place(int w, int h) {
    // The second test keeps a box wider than the sheet from wrapping forever: at the left margin
    // it is placed as it is. Sound boxes 400 wide land at x = 24, 438, 852, 1266 and 1680; the
    // next would start at 2094 and pass 2176, so it wraps.
    if (x + w > kSheetWidth - kMargin && x > kMargin) {
      x = kMargin;
      y += rowHeight + kGap;
      rowHeight = 0;
    }
    std::pair<int, int> at{x, y};
    x += w + kGap;
    rowHeight = std::max(rowHeight, h);
    return at;
  }
  int Bottom() const { return y + rowHeight; }
};

// World pictures get 5 or 6 depending on their width. Others shrink as their longer side grows: 32
// pixels gives 4, 64 gives 3 and 120 gives 2.
int ScaleFor(const Picture& p) {
  bool world = p.pixelsPerUnit > 1;
  if (world) return p.width > 16 ? 5 : 6;
  int big = std::max(p.width, p.height);
  return big > 100 ? 2 : (big > 32 ? 3 : 4);
}

// A slash in the name marks an animation frame, which main leaves out of the picture sections
// because the animation strips show it.
bool IsFrame(const std::string& name) {
  return name.find('/') != std::string::npos;
}

// The box is as wide as the picture or its label, whichever is wider, so labels of neighbours do
// not overlap. The extra 20 pixels of height hold the label.
int Cell(Sheet& sheet, Flow& flow, const Picture& p, int scale) {
  std::string label = p.name + "  " + std::to_string(p.width) + "x" + std::to_string(p.height);
  int w = std::max(p.width * scale, sheet.TextWidth(label));
  int h = p.height * scale + 20;
  auto [x, y] = flow.Place(w, h);
  sheet.Checker(x, y, p.width * scale, p.height * scale);
  sheet.Draw(p, x, y, scale);
  sheet.Text(label, x, y + p.height * scale + 2);
  return h;
}

// Looks a picture up and falls back to a 4 x 4 magenta square, so a wrong name stands out on the
// sheet instead of stopping the run. The fallback is static because a reference to it is returned.
const Picture& Pic(std::string_view name) {
  static const Picture missing{"missing", 4, 4, std::vector<uint32_t>(16, 0xFFFF00FF)};
  const Picture* p = FindPicture(name);
  if (!p) {
    // A string_view need not end in a null character, so its length is passed along.
    std::fprintf(stderr, "contact_sheet: no picture named %.*s\n", int(name.size()), name.data());
    return missing;
  }
  return *p;
}

// A corner of a battle: walls, water, trees over a tank, the castle and some action.
int SampleBoard(Sheet& sheet, int left, int top, int scale) {
  // The board is measured in tiles of 8 art pixels. At scale 4 a tile is 32 sheet pixels and the
  // board 1088 x 640.
  constexpr int kCols = 34, kRows = 20;
  int tile = 8 * scale;
  int x0 = left, y0 = top;
  const Picture& ground = Pic(art::kGround);
  for (int r = 0; r < kRows; r += 2)
    for (int c = 0; c < kCols; c += 2) sheet.Draw(ground, x0 + c * tile, y0 + r * tile, scale);
  auto tileAt = [&](int r, int c) { return std::pair{x0 + c * tile, y0 + r * tile}; };
  // Tile codes count from 1 and block pictures from 0, so code 9 draws block picture 8.
  auto block = [&](int code, int r, int c) {
    auto [x, y] = tileAt(r, c);
    sheet.Draw(Pic(art::BlockPictureName(code - 1)), x, y, scale);
  };
  auto brickSquare = [&](int r, int c) {
    block(9, r, c);
    block(10, r, c + 1);
    block(23, r + 1, c);
    block(24, r + 1, c + 1);
  };
  // Centred on a tile meeting point, as tanks and gifts stand.
  auto at = [&](std::string_view name, double r, double c) {
    // Takes fractional tiles, for things between meeting points. At scale 4, row 9.2 is int(9.2 *
    // 32) = 294 pixels below the top, and half the picture's size is then taken off to centre it.
    const Picture& p = Pic(name);
    auto [x, y] = tileAt(0, 0);
    sheet.Draw(p, x + int(c * tile) - p.width * scale / 2, y + int(r * tile) - p.height * scale / 2,
               scale);
  };
  for (int c = 0; c < kCols; ++c) {
    auto [x, y] = tileAt(0, c);
    sheet.Draw(Pic(art::kBorder), x, y, scale);
  }
  for (int c = 2; c < 14; c += 2) brickSquare(2, c);
  brickSquare(4, 2);
  brickSquare(6, 2);
  // The upper half of a brick square: codes 9 and 10 without 23 and 24 beneath.
  block(9, 4, 12);
  block(10, 4, 13);
  for (int c = 16; c < 22; c += 2) block(11, 2, c);
  block(11, 4, 20);
  for (int c = 24; c < 32; c += 2) block(13, 4, c);
  for (int c = 24; c < 32; c += 2) block(41, 6, c);
  at(art::FrameName(art::EnemyStateName(1, 1), 0), 8, 8);
  at(art::FrameName(art::EnemyStateName(2, 2), 0), 8, 12);
  at(art::FrameName(art::EnemyStateName(3, 3), 0), 8, 16);
  at(art::FrameName(art::EnemyStateName(4, 4), 0), 8, 20);
  at(art::FrameName(art::EnemyStateName(2, 5), 2), 12, 26);
  at(art::FrameName(art::kSpawnFlash, 1), 12, 30);
  at(art::FrameName(art::PlayerStateName(1), 0), 16, 4);
  at(art::FrameName(art::PlayerStateName(3), 0), 16, 9);
  // Same spot as the tank before it, and drawn later so that it lies on top.
  at(art::FrameName(art::kProtect, 0), 16, 9);
  at(art::FrameName(art::PlayerStateName(4), 1), 11, 4);
  at(art::kBullet, 9.2, 4);
  at(art::FrameName(art::kExplosionSmall, 1), 5, 8);
  at(art::FrameName(art::kExplosionLarge, 2), 12, 16);
  at(art::GiftPictureName(4), 16, 20);
  at(art::GiftPictureName(6), 16, 23);
  // Trees drawn after the tank under them.
  at(art::FrameName(art::PlayerStateName(2), 0), 15, 14);
  for (int r = 12; r < 18; r += 2)
    for (int c = 12; c < 16; c += 2) block(37, r, c);
  // Castle with its brick ring.
  for (int r = 14; r < 20; r += 2) {
    brickSquare(r, 24);
    brickSquare(r, 30);
  }
  brickSquare(14, 26);
  brickSquare(14, 28);
  auto [cx, cy] = tileAt(16, 26);
  sheet.Draw(Pic(art::kCastle), cx, cy, scale);
  for (int r = 14; r < 18; r += 2) block(11, r, 32);
  // The bottom edge in sheet pixels, so that the caller can place something below.
  return y0 + kRows * tile;
}

// Writes a 44-byte header and then the samples as 16-bit mono PCM. Numbers go out as they lie in
// memory, so the host must be little-endian, as WAV is. 1000 samples make 2000 data bytes and a
// RIFF size of 2036, which leaves out the first 8 bytes.
void WriteWav(const SoundClip& clip, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  uint32_t bytes = uint32_t(clip.samples.size() * 2);
  out.write("RIFF", 4);
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(uint32_t(clip.sampleRate));
  // Bytes per second, then below it bytes per sample frame and bits per sample. All three follow
  // from one channel of two bytes and must change together.
  u32(uint32_t(clip.sampleRate * 2));
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  out.write(reinterpret_cast<const char*>(clip.samples.data()), bytes);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: contact_sheet OUT.png [--wav DIR]\n");
    return 2;
  }
  std::string out = argv[1];
  std::string wavDir;
  SDL_Rect crop{0, 0, 0, 0};
  // An option that is unknown or lacks its values is skipped without a message. --crop takes all
  // four numbers or none.
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--wav") == 0 && i + 1 < argc) wavDir = argv[++i];
    if (std::strcmp(argv[i], "--crop") == 0 && i + 4 < argc) {
      crop = {std::atoi(argv[i + 1]), std::atoi(argv[i + 2]), std::atoi(argv[i + 3]),
              std::atoi(argv[i + 4])};
      i += 4;
    }
  }

  // Must be set before SDL_Init. With the dummy driver and no subsystems started, the tool needs
  // no display.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  if (SDL_Init(0) != 0 || TTF_Init() != 0) {
    std::fprintf(stderr, "contact_sheet: %s\n", SDL_GetError());
    return 1;
  }
  const char* fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  const char* boldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  TTF_Font* font = TTF_OpenFont(fontPath, 12);
  TTF_Font* heading = TTF_OpenFont(boldPath, 20);
  if (!font || !heading) {
    std::fprintf(stderr, "contact_sheet: %s\n", TTF_GetError());
    return 1;
  }

  // Declared outside the block because the last message prints the final height after the sheet is
  // gone.
  int y = kMargin;
  {
    // The height is an upper bound, about 141 MB of pixels. Drawing below it is clipped, and
    // without --crop just the used part is saved.
    Sheet sheet(kSheetWidth, 16000, font, heading);
    Flow flow;
    auto section = [&](const std::string& title) {
      // Continues below the last row of boxes, or from y if none were placed since the last Start.
      // With y = 100 and no boxes, the title goes to 128 and the first box to 160.
      y = (flow.rowHeight ? flow.Bottom() : y) + kGap * 2;
      sheet.Text(title, kMargin, y, true, 0xFFE08A);
      y += 32;
      flow.Start(y);
    };

    sheet.Text("Tank Bastion art: " + std::to_string(AllPictures().size()) + " pictures, " +
                   std::to_string(AllAnimations().size()) + " animations, " +
                   std::to_string(AllSounds().size()) + " sounds",
               kMargin, y, true);
    y += 36;
    int boardBottom = SampleBoard(sheet, kMargin, y, 4);
    // Right of the large board: 24 + 34 * 32 + 28 = 1140. The two smaller boards and their caption
    // take 514 pixels of height, less than the large board's 640, so boardBottom is the lowest
    // edge.
    int side = kMargin + 34 * 32 + kGap * 2;
    sheet.Text("the same at 2x and at 1x, as big as a 1280 x 720 window shows it", side, y);
    int half = SampleBoard(sheet, side, y + 20, 2);
    SampleBoard(sheet, side, half + kGap, 1);
    y = boardBottom;
    flow.Start(y);

    section("Blocks (tile code c shows Block(c-1))");
    for (int i = 0; i < art::kBlockPictureCount; ++i) {
      const Picture& p = Pic(art::BlockPictureName(i));
      Cell(sheet, flow, p, 5);
    }

    section("World pictures");
    // Names starting with Block were drawn in the section above and are left out here.
    for (const Picture& p : AllPictures())
      if (p.pixelsPerUnit > 1 && !IsFrame(p.name) && p.name.rfind("Block", 0) != 0)
        Cell(sheet, flow, p, ScaleFor(p));

    section("Animations");
    for (const AnimationClip& clip : AllAnimations()) {
      // The first frame sets the scale and the row height for the whole strip, so a clip must have
      // at least one frame.
      const Picture& first = Pic(clip.frames.front());
      int scale = ScaleFor(first);
      char info[96];
      std::snprintf(info, sizeof info, "%s  %d frames @ %.0f fps%s", clip.name.c_str(),
                    int(clip.frames.size()), clip.framesPerSecond, clip.loop ? ", loops" : "");
      int w = 0;
      // Counts the same 4-pixel step after each frame that the drawing loop below uses, so the box
      // fits the strip.
      for (const std::string& f : clip.frames) w += Pic(f).width * scale + 4;
      w = std::max(w, sheet.TextWidth(info));
      int h = first.height * scale + 20;
      auto [x, yy] = flow.Place(w, h);
      int fx = x;
      for (const std::string& f : clip.frames) {
        const Picture& p = Pic(f);
        sheet.Checker(fx, yy, p.width * scale, p.height * scale);
        sheet.Draw(p, fx, yy, scale);
        fx += p.width * scale + 4;
      }
      sheet.Text(info, x, yy + first.height * scale + 2);
    }

    section("Interface pictures (2 to 4 sheet pixels per art pixel; the canvas uses 4)");
    for (const Picture& p : AllPictures())
      if (p.pixelsPerUnit <= 1 && !IsFrame(p.name)) Cell(sheet, flow, p, ScaleFor(p));

    section("Sounds");
    for (const SoundClip& clip : AllSounds()) {
      constexpr int kW = 400, kH = 70;
      auto [x, yy] = flow.Place(kW, kH + 20);
      sheet.Fill(x, yy, kW, kH, 0xFF1A1A20);
      size_t n = clip.samples.size();
      for (int px = 0; px < kW && n > 0; ++px) {
        // Column px covers samples a up to b. With 8000 samples each column takes 20; with fewer
        // than 400 samples the max still gives it one, so neighbouring columns repeat samples.
        size_t a = n * px / kW, b = std::max(a + 1, n * (px + 1) / kW);
        int lo = 0, hi = 0;
        for (size_t i = a; i < b && i < n; ++i) {
          lo = std::min<int>(lo, clip.samples[i]);
          hi = std::max<int>(hi, clip.samples[i]);
        }
        // lo and hi start at 0, so the bar always touches the middle line. A peak of 32767 rises
        // 34 pixels and a low of -32768 falls 35, which keeps the bar within the 70-pixel panel.
        int y0 = yy + kH / 2 - hi * (kH / 2) / 32768, y1 = yy + kH / 2 - lo * (kH / 2) / 32768;
        // Silence still draws one pixel, which gives a flat line.
        sheet.Fill(x + px, y0, 1, std::max(1, y1 - y0), 0xFF7CD060);
      }
      char info[96];
      std::snprintf(info, sizeof info, "%s  %.2f s", clip.name.c_str(), clip.Seconds());
      sheet.Text(info, x, yy + kH + 2);
      // DIR must already exist, since opening a file does not create its directory.
      if (!wavDir.empty()) WriteWav(clip, wavDir + "/" + clip.name + ".wav");
    }
    y = flow.Bottom() + kMargin;
    // A crop width of 0 or less, also what a non-numeric width gives, means the whole used part of
    // the sheet.
    SDL_Rect region = crop.w > 0 ? crop : SDL_Rect{0, 0, sheet.Width(), y};
    if (!sheet.Save(out, region)) {
      std::fprintf(stderr, "contact_sheet: %s\n", SDL_GetError());
      return 1;
    }
  }
  TTF_CloseFont(font);
  TTF_CloseFont(heading);
  TTF_Quit();
  SDL_Quit();
  std::printf("contact_sheet: wrote %s (%d px high)\n", out.c_str(), y);
  return 0;
}
