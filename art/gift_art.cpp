// The seven power-up badges: a framed 16 x 16 plate with the kind's emblem.

#include <cmath>

#include "art/art_names.h"
#include "art/art_palette.h"
#include "art/art_set.h"

namespace tb {
namespace {

using namespace palette;

PixelCanvas Heart() {
  PixelCanvas c(12, 12);
  c.Stamp(0, 0,
          {
              "............",
              "..kk....kk..",
              ".krrk..krrk.",
              "krhhrkkrrrrk",
              "krhrrrrrrrdk",
              "krrrrrrrrrdk",
              ".krrrrrrrdk.",
              "..krrrrrdk..",
              "...krrrdk...",
              "....krdk....",
              ".....kk.....",
              "............",
          },
          PixelPalette{{'k', kInk}, {'r', kRed}, {'h', kRedHi}, {'d', kRedDark}});
  return c;
}

// Builds two upward chevrons from mirrored halves: i steps outward from columns 5 and 6 while
// dropping a row, and t makes the arm two pixels thick. The lower one ends on row 6 + 4 + 1 = 11,
// the last row, so neither can move down.
PixelCanvas Chevrons() {
  PixelCanvas c(12, 12);
  for (int top : {1, 6}) {
    for (int i = 0; i < 5; ++i) {
      for (int t = 0; t < 2; ++t) {
        uint32_t col = top == 1 ? kGoldHi : kGoldLight;
        c.Set(5 - i, top + i + t, t ? kGold : col);
        c.Set(6 + i, top + i + t, t ? kGoldDark : col);
      }
    }
  }
  c.Outline(kInk);
  return c;
}

PixelCanvas StoneRing() {
  PixelCanvas c(12, 12);
  for (int by = 0; by < 3; ++by) {
    for (int bx = 0; bx < 3; ++bx) {
      // The added terms open a one-pixel gap between blocks: x runs 1, 5, 9, so the 3 x 3 blocks
      // cover columns 1-3, 5-7 and 9-11.
      int x = 1 + bx * 3 + (bx > 0) + (bx > 1), y = 1 + by * 3 + (by > 0) + (by > 1);
      if (bx == 1 && by == 1) {  // the castle the ring guards
        c.Stamp(x, y, {"h.h", "lll", "gdg"},
                PixelPalette{{'h', kGoldHi}, {'l', kGoldLight}, {'g', kGold}, {'d', kInk}});
        continue;
      }
      c.Bevel(x, y, 3, 3, kSilver, kPale, kSteel);
    }
  }
  return c;
}

PixelCanvas TwinGun() {
  PixelCanvas c(12, 12);
  for (int x : {3, 7}) {
    c.Fill(x, 1, 2, 7, kSilver);
    c.Fill(x, 1, 1, 7, kPale);
    c.Fill(x - 1, 0, 4, 2, kSteel);
    c.Fill(x, 0, 2, 1, kPale);
  }
  c.Fill(2, 7, 8, 4, kGold);
  c.Fill(2, 7, 8, 1, kGoldHi);
  c.Fill(2, 10, 8, 1, kGoldDark);
  c.Set(5, 8, kGoldDark);
  c.Set(6, 8, kGoldDark);
  c.Outline(kInk);
  return c;
}

PixelCanvas ShieldEmblem() {
  PixelCanvas c(12, 12);
  for (int y = 0; y < 11; ++y) {
    // The sides stay straight for six rows, then close by one pixel each per row. Row 9 has inset
    // 4 and keeps columns 5 and 6; row 10 has x0 = 6 and x1 = 5, so it draws nothing and is left
    // for the outline.
    int inset = y < 6 ? 0 : (y - 5);
    int x0 = 1 + inset, x1 = 10 - inset;
    for (int x = x0; x <= x1; ++x) c.Set(x, y, x <= 5 ? kWaterLight : kWater);
  }
  c.Fill(5, 1, 2, 8, kFoam);
  c.Fill(2, 3, 8, 2, kFoam);
  c.Set(2, 1, kWhite);
  c.Outline(kInk);
  return c;
}

PixelCanvas Snowflake() {
  PixelCanvas c(12, 12);
  // Each straight arm leaves from a different corner of the 2 x 2 core, so the flake keeps its
  // shape under quarter turns. The four extra barbs below follow the same turn: (4, 1), (10, 4),
  // (7, 10), (1, 7).
  for (int i = 1; i <= 5; ++i) {
    uint32_t col = i == 5 ? kWaterLight : kFoam;
    c.Set(5, 5 - i, col);
    c.Set(6, 6 + i, col);
    c.Set(5 - i, 6, col);
    c.Set(6 + i, 5, col);
    if (i <= 4) {
      c.Set(5 - i, 5 - i, col);
      c.Set(6 + i, 6 + i, col);
      c.Set(6 + i, 5 - i, col);
      c.Set(5 - i, 6 + i, col);
    }
  }
  c.Fill(5, 5, 2, 2, kWhite);
  for (auto [x, y] : {std::pair{4, 1}, {7, 10}, {1, 7}, {10, 4}}) c.Set(x, y, kFoam);
  c.Outline(kInk);
  return c;
}

PixelCanvas Bomb() {
  PixelCanvas c(12, 12);
  // Steel, not black: a dark bomb vanished into the badge's dark plate.
  c.Disc(5, 7, 4.4f, kSteel);
  c.Disc(4.4f, 6.4f, 2.2f, kSilver);
  c.Set(3, 5, kPale);
  c.Set(4, 4, kWhite);
  c.Fill(7, 2, 2, 2, kSilver);
  c.Line(8, 2, 10, 0, kGoldLight);
  c.Outline(kInk);
  // The spark is set after the outline, so it gets no ink ring of its own and covers the fuse's
  // end.
  c.Set(11, 0, kYellow);
  c.Set(10, 0, kFlash);
  c.Set(11, 1, kOrange);
  return c;
}

PixelCanvas Badge(const PixelCanvas& emblem) {
  PixelCanvas c(16, 16);
  c.Fill(1, 0, 14, 16, kInk);
  c.Fill(0, 1, 16, 14, kInk);
  c.Fill(1, 1, 14, 14, kPale);
  c.Fill(2, 14, 13, 1, kSteel);
  c.Fill(14, 2, 1, 13, kSteel);
  c.Set(1, 1, kWhite);
  c.Fill(2, 2, 12, 12, kSlate);
  c.Fill(2, 2, 12, 1, kNight);
  // A 12 x 12 emblem at (2, 2) exactly fills the slate well, columns and rows 2 to 13.
  c.Blit(emblem, 2, 2);
  return c;
}

}  // namespace

void DrawGifts(ArtSet& set) {
  // Position is the kind number passed to GiftPictureName: 0 is the heart, 6 the bomb. Reordering
  // the list changes which badge a kind shows.
  const PixelCanvas emblems[art::kGiftPictureCount] = {
      Heart(), Chevrons(), StoneRing(), TwinGun(), ShieldEmblem(), Snowflake(), Bomb()};
  for (int kind = 0; kind < art::kGiftPictureCount; ++kind)
    set.AddWorld(art::GiftPictureName(kind), Badge(emblems[kind]));
}

}  // namespace tb
