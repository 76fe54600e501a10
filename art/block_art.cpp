// Board pictures: brick quarters, stone, water, cover squares, the floor, the border and
// the castle.

#include <cmath>
#include <tuple>

#include "art/art_names.h"
#include "art/art_palette.h"
#include "art/art_set.h"

namespace tb {
namespace {

using namespace palette;

constexpr Vector2 kSquarePivot{0.25f, 0.75f};

// Brick courses are three pixels of brick over one of mortar, with the joints of
// alternate courses half a brick apart. The pattern repeats every eight pixels both
// ways, so every quarter tiles with itself and with the other three in any arrangement.
PixelCanvas BrickQuarter(int quarter) {
  PixelCanvas c(8, 8);
  c.Stamp(0, 0,
          {
              "lllllllm",
              "bbbbbbbm",
              "dddddddm",
              "mmmmmmmm",
              "lllmllll",
              "bbbmbbbb",
              "dddmdddd",
              "mmmmmmmm",
          },
          PixelPalette{{'l', kBrickLight}, {'b', kBrick}, {'d', kBrickDark}, {'m', kMortar}});
  // Each quarter wears differently so a long wall does not look stamped.
  static constexpr int kWear[4][4] = {{2, 1, 5, 5}, {5, 2, 1, 6}, {1, 5, 6, 1}, {4, 1, 2, 5}};
  c.Set(kWear[quarter][0], kWear[quarter][1], kBrickDark);
  c.Set(kWear[quarter][2], kWear[quarter][3], kBrickLight);
  return c;
}

// Dressed stone: one long block over two short ones, each bevelled, with a grey grain.
PixelCanvas StoneSquare() {
  PixelCanvas c(16, 16);
  c.Fill(0, 0, 16, 16, kSlate);
  auto stone = [&](int x, int y, int w, int h, uint32_t seed) {
    c.Fill(x, y, w, h, kSilver);
    for (int j = y + 1; j < y + h - 1; ++j)
      for (int i = x + 1; i < x + w - 1; ++i) {
        uint32_t g = PixelHash(i, j, seed) % 23;
        if (g == 0) c.Set(i, j, kPale);
        if (g == 1 || g == 2) c.Set(i, j, kSteel);
      }
    c.Fill(x, y, w - 1, 1, kPale);
    c.Fill(x, y, 1, h - 1, kPale);
    c.Fill(x + 1, y + h - 1, w - 1, 1, kSteel);
    c.Fill(x + w - 1, y + 1, 1, h - 1, kSteel);
    c.Set(x, y, kWhite);
  };
  stone(0, 0, 15, 7, 1);
  stone(0, 8, 7, 7, 2);
  stone(8, 8, 7, 7, 3);
  return c;
}

PixelCanvas SteelPlate() {
  PixelCanvas c(16, 16);
  c.Bevel(0, 0, 16, 16, kSteel, kSilver, kSlate);
  c.Fill(0, 15, 16, 1, kNight);
  c.Fill(15, 0, 1, 16, kNight);
  c.Fill(2, 7, 12, 1, kSlate);
  c.Fill(2, 8, 12, 1, kSilver);
  for (auto [x, y] : {std::pair{3, 3}, {12, 3}, {3, 11}, {12, 11}}) {
    c.Set(x, y, kPale);
    c.Set(x + 1, y + 1, kSlate);
  }
  return c;
}

// Both water looks repeat every 16 pixels, so neighbouring squares join.
PixelCanvas WaterSquare(bool deep) {
  PixelCanvas c(16, 16);
  uint32_t base = deep ? kWaterDark : kWater;
  uint32_t shade = deep ? kWaterDeep : kWaterDark;
  uint32_t crest = deep ? kWater : kWaterLight;
  uint32_t glint = deep ? kWaterLight : kFoam;
  c.Fill(0, 0, 16, 16, base);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      if ((x + 2 * y) % 8 == 0 && PixelHash(x, y, deep ? 41 : 13) % 3 != 0) c.Set(x, y, shade);
  PixelPalette p{{'c', crest}, {'g', glint}, {'s', shade}};
  auto wave = [&](int x, int y) { c.Stamp(x, y, {".cgc.", "c...s"}, p); };
  if (deep) {
    wave(1, 2);
    wave(9, 6);
    wave(3, 11);
    wave(11, 13);
  } else {
    wave(2, 1);
    wave(10, 4);
    wave(5, 9);
    wave(12, 12);
    wave(0, 14);
  }
  return c;
}

struct LeafColours {
  uint32_t deep, dark, mid, light, hi;
};

void Bush(PixelCanvas& c, float cx, float cy, float r, const LeafColours& k) {
  c.Disc(cx, cy, r, k.dark);
  c.Disc(cx - 0.6f, cy - 0.7f, r - 1.0f, k.mid);
  c.Disc(cx - 1.4f, cy - 1.5f, r * 0.45f, k.light);
  c.Set(int(cx - 1.9f), int(cy - 2.2f), k.hi);
}

void LeafDither(PixelCanvas& c, const LeafColours& k, uint32_t seed) {
  for (int y = 0; y < c.Height(); ++y) {
    for (int x = 0; x < c.Width(); ++x) {
      uint32_t px = c.Get(x, y);
      if (px == k.mid && PixelHash(x, y, seed) % 7 == 0) c.Set(x, y, k.dark);
      if (px == k.dark && PixelHash(x, y, seed) % 9 == 0) c.Set(x, y, k.deep);
    }
  }
}

// Tree cover: leafy clumps that fill the square and let a little floor show between.
PixelCanvas TreeSquare() {
  LeafColours k{kLeafDeep, kLeafDark, kLeaf, kLeafLight, kLeafHi};
  PixelCanvas c(16, 16);
  Bush(c, 8, 8.5f, 5, k);
  Bush(c, 4, 4.5f, 4.3f, k);
  Bush(c, 12, 4, 4.3f, k);
  Bush(c, 4.5f, 12, 4.3f, k);
  Bush(c, 12, 12, 4.3f, k);
  LeafDither(c, k, 37);
  c.Outline(kLeafDeep);
  return c;
}

PixelCanvas ShrubSquare() {
  LeafColours k{kOliveDark, kOlive, kOliveLight, kOliveHi, kWhite};
  PixelCanvas c(16, 16);
  Bush(c, 8, 8, 6.8f, k);
  Bush(c, 4, 5, 3.6f, k);
  Bush(c, 12, 11, 3.6f, k);
  LeafDither(c, k, 39);
  c.Outline(kOliveDark);
  for (auto [x, y] : {std::pair{6, 10}, {10, 5}, {4, 8}, {11, 9}}) c.Set(x, y, kRedLight);
  return c;
}

PixelCanvas Ground() {
  PixelCanvas c(16, 16);
  c.Fill(0, 0, 16, 16, kGround);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      if (PixelHash(x, y, 5) % 17 == 0) c.Set(x, y, kGroundSpeck);
  return c;
}

PixelCanvas Border() {
  PixelCanvas c(8, 8);
  c.Bevel(0, 0, 8, 8, kSlate, kSteel, kNight);
  c.Fill(3, 3, 2, 2, kNight);
  c.Set(3, 3, kInk);
  return c;
}

// The castle, seen from the front as the board's landmark: two towers, a wall with a
// gate, and the banner the player defends.
PixelCanvas Castle(bool destroyed) {
  PixelCanvas c(32, 32);
  auto wallCourse = [&](int x0, int y0, int w, int h, uint32_t face, uint32_t joint,
                        uint32_t light) {
    c.Fill(x0, y0, w, h, face);
    for (int y = y0; y < y0 + h; ++y) {
      int row = (y - y0) % 4;
      if (row == 3) {
        c.Fill(x0, y, w, 1, joint);
        continue;
      }
      int shift = ((y - y0) / 4) % 2 ? 3 : 0;
      for (int x = x0; x < x0 + w; ++x) {
        if ((x - x0 + shift) % 6 == 5) c.Set(x, y, joint);
        if (row == 0 && (x - x0 + shift) % 6 != 5) c.Set(x, y, light);
      }
    }
  };
  // Curtain wall and merlons.
  wallCourse(3, 14, 26, 17, kSilver, kSteel, kPale);
  for (int x = 3; x < 29; x += 4) c.Fill(x, 11, 2, 3, kSilver);
  // Towers.
  for (int tx : {0, 23}) {
    wallCourse(tx, 8, 9, 23, kPale, kSilver, kWhite);
    for (int x = tx; x < tx + 9; x += 3) c.Fill(x, 5, 2, 3, kPale);
    c.Fill(tx + 3, 13, 3, 4, kNight);  // arrow slit
    c.Fill(tx + 4, 14, 1, 2, kInk);
  }
  // Gate.
  c.Fill(12, 21, 8, 10, kNight);
  c.Fill(13, 20, 6, 1, kNight);
  for (int x = 13; x < 20; x += 2) c.Fill(x, 22, 1, 9, kGoldDark);
  c.Fill(12, 25, 8, 1, kGoldDark);
  c.Fill(11, 31, 10, 1, kSteel);
  // Banner on a pole above the gate.
  c.Fill(15, 0, 1, 13, kSteel);
  c.Fill(16, 1, 1, 12, kSlate);
  c.Stamp(17, 1,
          {
              "gggggg",
              "gyyggg.",
              "gylyyg",
              "gyyggg",
              "gggggd",
              "ddddd",
          },
          PixelPalette{{'g', kGold}, {'y', kGoldLight}, {'l', kGoldHi}, {'d', kGoldDark}});
  c.Fill(12, 15, 8, 4, kGoldDark);
  c.Fill(13, 16, 6, 2, kGold);
  c.Set(15, 16, kGoldHi);
  c.Set(16, 16, kGoldLight);
  c.Outline(kInk);

  if (!destroyed) return c;

  // The ruin: the top broken off along a jagged line, the stone darkened by fire,
  // scorch marks, and rubble heaped in front of the gate.
  static constexpr int kBreak[11] = {15, 12, 17, 20, 22, 23, 21, 18, 13, 16, 14};
  for (int x = 0; x < 32; ++x)
    for (int y = 0; y < kBreak[x / 3]; ++y) c.Set(x, y, 0);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      uint32_t px = c.Get(x, y);
      uint32_t to = px;
      if (px == kWhite || px == kPale) to = kSilver;
      if (px == kSilver) to = kSteel;
      if (px == kSteel) to = kSlate;
      if (px == kGold || px == kGoldLight || px == kGoldHi) to = kGoldDark;
      c.Set(x, y, to);
    }
  }
  for (auto [x, y, r] : {std::tuple{7.0f, 22.0f, 3.2f}, {24.0f, 24.0f, 2.8f}, {15.0f, 27.0f, 2.2f}})
    for (int j = int(y - r); j <= int(y + r); ++j)
      for (int i = int(x - r); i <= int(x + r); ++i) {
        float dx = i + 0.5f - x, dy = j + 0.5f - y;
        if (dx * dx + dy * dy <= r * r && c.IsOpaque(i, j) && PixelHash(i, j, 81) % 4)
          c.Set(i, j, kNight);
      }
  static constexpr int kRubble[][2] = {{9, 29}, {12, 28}, {15, 29}, {18, 27}, {20, 29},
                                       {5, 30}, {24, 30}, {13, 30}, {17, 30}};
  for (auto [x, y] : kRubble) c.Bevel(x, y, 3, 2, kSteel, kSilver, kSlate);
  c.Outline(kInk);
  // Smoke still rises from the break.
  c.Disc(14, 12, 2.5f, WithAlpha(kSteel, 150));
  c.Disc(17, 8, 3, WithAlpha(kSteel, 110));
  c.Disc(15, 4, 2.5f, WithAlpha(kSilver, 70));
  return c;
}

}  // namespace

void DrawBlocks(ArtSet& set) {
  PixelCanvas stone = StoneSquare(), plate = SteelPlate();
  PixelCanvas water = WaterSquare(false), deepWater = WaterSquare(true);
  PixelCanvas tree = TreeSquare(), shrub = ShrubSquare();
  for (int index = 0; index < art::kBlockPictureCount; ++index) {
    int code = index + 1;
    std::string name = art::BlockPictureName(index);
    switch (code) {
      case 9:
      case 10:
      case 23:
      case 24:
        set.AddWorld(name, BrickQuarter((code == 10 || code == 24) + 2 * (code > 14)));
        break;
      case 11:
      case 12:
      case 25:
      case 26:
        set.AddWorld(name, stone, kSquarePivot);
        break;
      case 13:
      case 14:
      case 27:
      case 28:
        set.AddWorld(name, water, kSquarePivot);
        break;
      case 41:
      case 42:
      case 55:
      case 56:
        set.AddWorld(name, deepWater, kSquarePivot);
        break;
      case 37:
      case 38:
      case 51:
      case 52:
        set.AddWorld(name, tree, kSquarePivot);
        break;
      default:
        set.AddWorld(name, code <= 28 ? plate : shrub, kSquarePivot);
        break;
    }
  }
  set.AddWorld(art::kGround, Ground());
  set.AddWorld(art::kBorder, Border());
  set.AddWorld(art::kCastle, Castle(false));
  set.AddWorld(art::kCastleDestroyed, Castle(true));
}

}  // namespace tb
