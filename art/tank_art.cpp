// Tanks: the player's four upgrade levels and the four enemy kinds with their armour
// looks, all 16 x 16 (two tiles), facing up, with two frames of track movement.

#include <cmath>
#include <vector>

#include "art/art_names.h"
#include "art/art_palette.h"
#include "art/art_set.h"

namespace tb {
namespace {

using namespace palette;

constexpr Ramp kPlayerRamp = kGoldRamp;
constexpr Ramp kPlayer2Ramp = kTealRamp;
constexpr Ramp kArmourRamps[4] = {
    {kSteel, kSilver, kPale, kWhite},
    {kOliveDark, kOlive, kOliveLight, kOliveHi},
    {kVioletDark, kViolet, kVioletLight, kVioletHi},
    {kRedDark, kRed, kRedLight, kRedHi},
};
constexpr Ramp kSpecialRamp{kPinkDark, kPink, kPinkLight, kPinkHi};

enum class Turret { Round, Square };

struct TankDesign {
  // Tracks: columns [0, treadWidth) and [16 - treadWidth, 16), rows treadTop..treadBottom.
  int treadWidth = 4;
  int treadTop = 2;
  int treadBottom = 15;
  // Hull rectangle, inclusive.
  int hullLeft = 3, hullRight = 12, hullTop = 3, hullBottom = 14;
  bool cutNose = false;  // bevelled front corners
  bool skirts = false;   // armour plates over the tracks
  Turret turret = Turret::Round;
  float turretY = 9;  // centre row of the turret
  float turretRadius = 2.6f;
  int barrelTop = 2;  // first row of the barrel
  bool twinBarrel = false;
  bool muzzleBrake = false;
  bool hatch = false;
  bool rearVents = false;
  bool stripe = false;  // a stripe down the hull
};

void Tread(PixelCanvas& c, const TankDesign& d, int x0, int phase) {
  int w = d.treadWidth;
  c.Fill(x0, d.treadTop, w, d.treadBottom - d.treadTop + 1, kInk);
  for (int y = d.treadTop + 1; y < d.treadBottom; ++y) {
    int k = (y + phase) % 4;
    uint32_t link = k == 0 ? kPale : (k == 1 ? kSilver : (k == 2 ? kSteel : kInk));
    c.Fill(x0 + 1, y, w - 2, 1, link);
  }
  // Road wheels show as a bright rim at the track's ends.
  c.Set(x0 + 1, d.treadTop + 1, kSilver);
  c.Set(x0 + w - 2, d.treadBottom - 1, kSteel);
}

void Hull(PixelCanvas& c, const TankDesign& d, const Ramp& r) {
  int x0 = d.hullLeft, x1 = d.hullRight, y0 = d.hullTop, y1 = d.hullBottom;
  c.Fill(x0, y0, x1 - x0 + 1, y1 - y0 + 1, kInk);
  c.Bevel(x0 + 1, y0 + 1, x1 - x0 - 1, y1 - y0 - 1, r.mid, r.light, r.dark);
  // The front plate catches the light.
  c.Fill(x0 + 2, y0 + 2, x1 - x0 - 3, 1, r.light);
  if (d.cutNose) {
    c.Set(x0, y0, 0);
    c.Set(x1, y0, 0);
    c.Set(x0 + 1, y0, 0);
    c.Set(x1 - 1, y0, 0);
    c.Set(x0, y0 + 1, 0);
    c.Set(x1, y0 + 1, 0);
    c.Set(x0 + 1, y0 + 1, kInk);
    c.Set(x1 - 1, y0 + 1, kInk);
    c.Set(x0 + 2, y0, kInk);
    c.Set(x1 - 2, y0, kInk);
  }
  // Engine deck at the rear, lamps at the front corners.
  for (int x = x0 + 3; x < x1 - 2; x += 2) c.Set(x, y1 - 2, r.dark);
  c.Set(x0 + 1, y0 + 1, kYellow);
  c.Set(x1 - 1, y0 + 1, kYellow);
  if (d.stripe) {
    c.Fill(x0 + 2, y1 - 3, x1 - x0 - 3, 1, r.dark);
  }
  if (d.rearVents) {
    for (int x = x0 + 2; x < x1 - 1; x += 2) c.Set(x, y1 - 1, kInk);
  }
}

void Skirts(PixelCanvas& c, const TankDesign& d, const Ramp& r) {
  for (int x0 : {0, 16 - d.treadWidth}) {
    // Short enough that the running track shows above and below.
    int top = d.treadTop + 5, bottom = d.treadBottom - 5;
    c.Fill(x0, top, d.treadWidth, bottom - top + 1, kInk);
    c.Bevel(x0 + 1, top + 1, d.treadWidth - 2, bottom - top - 1, r.mid, r.light, r.dark);
    for (int y = top + 3; y < bottom - 1; y += 4) c.Set(x0 + 1, y, r.dark);
  }
}

void Barrel(PixelCanvas& c, int x, int top, int bottom, bool brake) {
  c.Fill(x - 1, top, 4, bottom - top + 1, kInk);
  c.Fill(x, top + 1, 1, bottom - top, kPale);
  c.Fill(x + 1, top + 1, 1, bottom - top, kSteel);
  if (brake) {
    c.Fill(x - 2, top, 6, 3, kInk);
    c.Fill(x - 1, top + 1, 4, 1, kSilver);
    c.Set(x + 2, top + 1, kSteel);
  }
}

void TurretShape(PixelCanvas& c, const TankDesign& d, const Ramp& r) {
  float cx = 8, cy = d.turretY, rad = d.turretRadius;
  switch (d.turret) {
    case Turret::Round:
      c.Disc(cx, cy, rad + 1, kInk);
      c.Disc(cx, cy, rad, r.dark);
      c.Disc(cx - 0.5f, cy - 0.5f, rad - 0.8f, r.mid);
      c.Disc(cx - 1.2f, cy - 1.2f, rad * 0.4f, r.light);
      break;
    case Turret::Square: {
      int half = int(rad + 0.5f);
      int x0 = 8 - half - 1, y0 = int(cy) - half - 1, size = 2 * half + 2;
      c.Fill(x0, y0, size, size, kInk);
      c.Bevel(x0 + 1, y0 + 1, size - 2, size - 2, r.mid, r.light, r.dark);
      c.Set(x0 + 2, y0 + 2, r.hi);
      break;
    }
  }
  if (d.hatch) {
    int hy = int(cy) + 1;
    c.Fill(8, hy, 2, 2, r.dark);
    c.Set(8, hy, r.hi);
  }
}

PixelCanvas Tank(const TankDesign& d, const Ramp& r, int frame) {
  PixelCanvas c(16, 16);
  int phase = frame * 2;
  Tread(c, d, 0, phase);
  Tread(c, d, 16 - d.treadWidth, phase);
  Hull(c, d, r);
  // Fenders over the track ends tie the tracks and the hull into one body.
  if (!d.cutNose) {  // the raider's tracks stay bare in front
    c.Fill(0, d.treadTop, 16, 1, kInk);
    c.Fill(1, d.treadTop + 1, 14, 1, r.light);
    c.Fill(0, d.treadTop + 1, 1, 2, kInk);
    c.Fill(15, d.treadTop + 1, 1, 2, kInk);
    c.Fill(1, d.treadTop + 2, 14, 1, r.dark);
  }
  c.Fill(1, d.treadBottom - 2, 14, 1, r.mid);
  c.Fill(1, d.treadBottom - 1, 14, 1, r.dark);
  c.Fill(0, d.treadBottom - 2, 1, 2, kInk);
  c.Fill(15, d.treadBottom - 2, 1, 2, kInk);
  c.Fill(0, d.treadBottom, 16, 1, kInk);
  if (d.skirts) Skirts(c, d, r);
  int barrelBottom = int(d.turretY);
  if (d.twinBarrel) {
    Barrel(c, 6, d.barrelTop, barrelBottom, d.muzzleBrake);
    Barrel(c, 9, d.barrelTop, barrelBottom, d.muzzleBrake);
  } else {
    Barrel(c, 7, d.barrelTop, barrelBottom, d.muzzleBrake);
  }
  TurretShape(c, d, r);
  return c;
}

TankDesign PlayerDesign(int level) {
  TankDesign d;
  switch (level) {
    case 1:
      d.barrelTop = 1;
      d.turretRadius = 2.5f;
      break;
    case 2:
      d.barrelTop = 1;
      d.muzzleBrake = true;
      d.turretRadius = 2.8f;
      d.hatch = true;
      break;
    case 3:
      d.barrelTop = 0;
      d.muzzleBrake = true;
      d.turretRadius = 3.1f;
      d.skirts = true;
      d.hatch = true;
      break;
    default:
      d.barrelTop = 0;
      d.twinBarrel = true;
      d.turret = Turret::Square;
      d.turretRadius = 2.4f;
      d.skirts = true;
      d.rearVents = true;
      break;
  }
  return d;
}

TankDesign EnemyDesign(int kind) {
  TankDesign d;
  switch (kind) {
    case 1:  // a light scout: short and round
      d.treadTop = 3;
      d.treadBottom = 14;
      d.hullTop = 4;
      d.hullBottom = 12;
      d.turretRadius = 2.4f;
      d.turretY = 8.5f;
      d.barrelTop = 2;
      break;
    case 2:  // a fast raider: pointed nose, wedge turret
      d.cutNose = true;
      d.turretRadius = 2.4f;
      d.turretY = 9.5f;
      d.barrelTop = 1;
      d.stripe = true;
      break;
    case 3:  // a gunner: long gun in a square turret
      d.turret = Turret::Square;
      d.turretRadius = 2.0f;
      d.turretY = 10;
      d.barrelTop = 0;
      d.muzzleBrake = true;
      d.rearVents = true;
      break;
    default:  // a heavy: plated all round, broad turret
      d.skirts = true;
      d.turret = Turret::Square;
      d.turretRadius = 2.6f;
      d.turretY = 9;
      d.barrelTop = 1;
      d.hatch = true;
      d.rearVents = true;
      break;
  }
  return d;
}

// An enemy's dark outline would vanish into the near-black ground, so its outer edge is
// drawn in a pale rim instead: the silhouette reads at a glance whatever the armour look.
PixelCanvas Rimmed(PixelCanvas c) {
  PixelCanvas out = c;
  for (int y = 0; y < c.Height(); ++y) {
    for (int x = 0; x < c.Width(); ++x) {
      if (!c.IsOpaque(x, y) || c.Get(x, y) != kInk) continue;
      if (!c.IsOpaque(x - 1, y) || !c.IsOpaque(x + 1, y) || !c.IsOpaque(x, y - 1) ||
          !c.IsOpaque(x, y + 1))
        out.Set(x, y, kPale);
    }
  }
  return out;
}

PixelCanvas Shield(int frame) {
  PixelCanvas c(20, 20);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      float dx = x + 0.5f - 10, dy = y + 0.5f - 10;
      float d = std::sqrt(dx * dx + dy * dy);
      float angle = std::atan2(dy, dx);
      int segment = int(std::floor((angle + 3.14159265f) / (3.14159265f / 6))) + frame;
      if (d <= 9.9f && d > 8.6f) {
        c.Set(x, y, segment % 2 ? kFoam : WithAlpha(kWaterLight, 200));
      } else if (d <= 8.6f && d > 7.6f && segment % 2) {
        c.Set(x, y, WithAlpha(kWaterLight, 150));
      } else if (d <= 7.6f) {
        c.Set(x, y, WithAlpha(kWaterLight, 36));
      }
    }
  }
  return c;
}

// Drawn over the player's body, 20 x 20 like the shield: hot corner brackets and a glow at
// the muzzle that pulse together, so a tank that carries the gun reads as armed at a
// glance whatever its level, and the gun's loss to a hit is seen.
PixelCanvas GunMark(int frame) {
  PixelCanvas c(20, 20);
  const uint32_t hot = frame == 0 ? kYellow : kOrange;
  const uint32_t rim = frame == 0 ? kRedLight : kRed;
  for (int cx : {0, 1}) {
    for (int cy : {0, 1}) {
      const int x = cx ? 15 : 1, y = cy ? 15 : 1;          // each bracket's 4 x 4 box
      const int ox = cx ? x + 3 : x, oy = cy ? y + 3 : y;  // its corner
      c.Fill(x, oy, 4, 1, rim);
      c.Fill(ox, y, 1, 4, rim);
      c.Set(ox, oy, hot);
    }
  }
  // The twin barrels of the top level end at row 2 of this overlay.
  c.Disc(10, 1.5f, frame == 0 ? 2.2f : 1.7f, WithAlpha(kOrange, 210));
  c.Disc(10, 1.5f, frame == 0 ? 1.2f : 0.8f, kFlash);
  return c;
}

}  // namespace

void DrawTanks(ArtSet& set) {
  constexpr float kTrackRate = 10;
  for (int level = 1; level <= 4; ++level) {
    TankDesign d = PlayerDesign(level);
    set.AddClip(art::PlayerStateName(level), {Tank(d, kPlayerRamp, 0), Tank(d, kPlayerRamp, 1)},
                kTrackRate, true, true);
    set.AddClip(art::PlayerStateName(level, 2),
                {Tank(d, kPlayer2Ramp, 0), Tank(d, kPlayer2Ramp, 1)}, kTrackRate, true, true);
  }
  for (int kind = 1; kind <= art::kEnemyKindCount; ++kind) {
    TankDesign d = EnemyDesign(kind);
    for (int look = 1; look <= 4; ++look) {
      const Ramp& r = kArmourRamps[look - 1];
      set.AddClip(art::EnemyStateName(kind, look), {Rimmed(Tank(d, r, 0)), Rimmed(Tank(d, r, 1))},
                  kTrackRate, true, true);
    }
    // The marked tank flashes between its plain look and a hot pink one, four times a
    // second, with the tracks running throughout.
    const Ramp& plain = kArmourRamps[0];
    set.AddClip(art::EnemyStateName(kind, 5),
                {Rimmed(Tank(d, plain, 0)), Rimmed(Tank(d, plain, 1)),
                 Rimmed(Tank(d, kSpecialRamp, 0)), Rimmed(Tank(d, kSpecialRamp, 1))},
                8, true, true);
  }
  set.AddClip(art::kProtect, {Shield(0), Shield(1)}, 12, true, true);
  set.AddClip(art::kGunMark, {GunMark(0), GunMark(1)}, 4, true, true);
}

}  // namespace tb
