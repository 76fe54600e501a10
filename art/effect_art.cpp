// The bullet, the two explosions and the flash that announces a tank.

#include <cmath>
#include <vector>

#include "art/art_names.h"
#include "art/art_palette.h"
#include "art/art_set.h"

namespace tb {
namespace {

using namespace palette;

constexpr float kPi = 3.14159265f;

// Lit all the way to its edge, with no dark outline to sink into the ground: a hot rim
// round a white-hot core.
PixelCanvas Bullet() {
  PixelCanvas c(4, 6);
  c.Stamp(0, 0,
          {
              ".yy.",
              "ywwy",
              "ywwy",
              "oyyo",
              "oyyo",
              ".rr.",
          },
          PixelPalette{{'w', kWhite}, {'y', kYellow}, {'o', kOrange}, {'r', kRedLight}});
  return c;
}

// A ragged fireball: `radius` in pixels, `heat` from 1 (white-hot) down to 0 (smoke).
PixelCanvas Burst(int size, float radius, float heat, uint32_t seed) {
  PixelCanvas c(size, size);
  float centre = size / 2.0f;
  constexpr int kSpikes = 9;
  float spike[kSpikes];
  for (int i = 0; i < kSpikes; ++i)
    spike[i] = 0.7f + 0.3f * float(PixelHash(i, 0, seed) % 100) / 99;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float dx = x + 0.5f - centre, dy = y + 0.5f - centre;
      float d = std::sqrt(dx * dx + dy * dy);
      float a = (std::atan2(dy, dx) + kPi) / (2 * kPi) * kSpikes;
      int i0 = int(a) % kSpikes, i1 = (i0 + 1) % kSpikes;
      float f = a - std::floor(a);
      float edge = radius * (spike[i0] * (1 - f) + spike[i1] * f);
      if (d > edge) continue;
      float u = d / edge;  // 0 at the centre, 1 at the rim
      float t = u + (1 - heat) * 0.9f;
      uint32_t h = PixelHash(x, y, seed + 1);
      uint32_t color;
      if (t < 0.3f)
        color = kFlash;
      else if (t < 0.55f)
        color = kYellow;
      else if (t < 0.8f)
        color = kOrange;
      else if (t < 1.0f)
        color = kRedLight;
      else if (t < 1.25f)
        color = kRed;
      else if (t < 1.45f)
        color = kRedDark;
      else
        color = h % 3 ? kSlate : kNight;  // smoke
      // Cooling smoke breaks up into puffs.
      if (heat < 0.5f && u > 0.4f && h % 5 < unsigned((0.5f - heat) * 8)) continue;
      c.Set(x, y, color);
    }
  }
  // Sparks thrown clear of the fireball while it is still hot.
  if (heat > 0.3f && heat < 0.99f) {
    for (int i = 0; i < 7; ++i) {
      float a = float(PixelHash(i, 1, seed) % 360) * kPi / 180;
      float d = radius * (1.05f + float(PixelHash(i, 2, seed) % 30) / 100);
      int x = int(centre + std::cos(a) * d), y = int(centre + std::sin(a) * d);
      c.Set(x, y, heat > 0.7f ? kFlash : kYellow);
    }
  }
  return c;
}

PixelCanvas Sparkle(int reach, uint32_t seed) {
  PixelCanvas c(16, 16);
  // A four-pointed star with short diagonal glints; centred on the tile meeting point.
  for (int i = -reach; i < reach; ++i) {
    uint32_t arm = std::abs(i + 0.5f) < reach * 0.45f ? kFlash : kFoam;
    c.Set(8 + i, 7, arm);
    c.Set(8 + i, 8, arm);
    c.Set(7, 8 + i, arm);
    c.Set(8, 8 + i, arm);
  }
  int diag = reach / 2;
  for (int i = 1; i <= diag; ++i) {
    uint32_t glint = i == diag ? kWaterLight : kFoam;
    c.Set(8 + i, 8 + i, glint);
    c.Set(7 - i, 8 + i, glint);
    c.Set(8 + i, 7 - i, glint);
    c.Set(7 - i, 7 - i, glint);
  }
  c.Fill(7, 7, 2, 2, kWhite);
  for (int k = 0; k < 3; ++k) {
    int x = int(PixelHash(k, reach, seed) % 14) + 1, y = int(PixelHash(reach, k, seed) % 14) + 1;
    if (!c.IsOpaque(x, y)) c.Set(x, y, kWaterLight);
  }
  return c;
}

}  // namespace

void DrawEffects(ArtSet& set) {
  set.AddWorld(art::kBullet, Bullet());
  set.AddClip(art::kExplosionSmall,
              {Burst(16, 3.2f, 1.0f, 3), Burst(16, 5.6f, 0.8f, 4), Burst(16, 7.0f, 0.35f, 5)}, 15,
              false, true);
  set.AddClip(art::kExplosionLarge,
              {Burst(32, 5, 1.0f, 6), Burst(32, 9, 0.95f, 7), Burst(32, 13, 0.8f, 8),
               Burst(32, 15, 0.5f, 9), Burst(32, 15.5f, 0.2f, 10)},
              12, false, true);
  set.AddClip(art::kSpawnFlash, {Sparkle(2, 1), Sparkle(4, 2), Sparkle(7, 3), Sparkle(4, 4)}, 12,
              true, true);
}

}  // namespace tb
