/*
 * Checks the built-in pictures, animation clips and sounds against fixed rules for size, scale,
 * pivot, opacity, looping and loudness. Tests look assets up by name or walk the full lists, then
 * read pixels as 0xAARRGGBB words stored row by row. State names lead to clips, and the frame
 * names in a clip lead back to pictures. One test draws and synthesises everything a second time
 * and compares it by index with the shared lists, so the order of its draw calls matters. The last
 * tests measure colour contrast against the battle ground and the power-up plate.
 */
#include "art/art_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "art/art_names.h"
#include "art/art_palette.h"
#include "art/art_scale.h"
#include "art/art_set.h"
#include "art/sound_synth.h"
#include "engine/image/picture.h"
#include "engine/render/scene/animation_clip.h"

namespace tb {
namespace {

// A missing name records a failure and yields a shared empty picture, so a caller can still bind a
// reference. ADD_FAILURE is used because gtest's ASSERT macros return without a value and cannot
// stand in a function that returns one.
const Picture& Pic(std::string_view name) {
  const Picture* p = FindPicture(name);
  if (!p) {
    ADD_FAILURE() << "no picture " << name;
    static const Picture empty;
    return empty;
  }
  return *p;
}

// Alpha is the top byte, so one pixel below 255 is enough to fail. A picture with no pixels
// passes, but a missing name has already been reported by Pic.
bool FullyOpaque(const Picture& p) {
  return std::all_of(p.pixels.begin(), p.pixels.end(), [](uint32_t c) { return c >> 24 == 255; });
}

TEST(ArtLibrary, EveryListedPictureExistsOnceWithPixels) {
  std::set<std::string> seen;
  for (const Picture& p : AllPictures()) {
    // The second member of insert's result is false when the name was already in the set, which is
    // how a duplicate shows up.
    EXPECT_TRUE(seen.insert(p.name).second) << "duplicate " << p.name;
    EXPECT_GT(p.width, 0) << p.name;
    EXPECT_GT(p.height, 0) << p.name;
    // Pixel lookups elsewhere use y * width + x, which stays in range only while this equality
    // holds. The casts make the product a size_t, matching the vector's size.
    EXPECT_EQ(p.pixels.size(), size_t(p.width) * size_t(p.height)) << p.name;
    // A single pixel with nonzero alpha is enough; the lambda's shifted value converts to true.
    EXPECT_TRUE(std::any_of(p.pixels.begin(), p.pixels.end(), [](uint32_t c) { return c >> 24; }))
        << p.name << " is blank";
  }
  // World art is drawn at eight pixels per tile, interface art at the interface scale.
  const std::set<std::string_view> world = {art::kGround, art::kBorder, art::kCastle,
                                            art::kCastleDestroyed, art::kBullet};
  for (std::string_view name : art::kNamedPictures) {
    float expected = world.count(name) ? kWorldPixelsPerUnit : kUiPixelsPerUnit;
    // The icon is not in the world set, so the line above gave it the interface scale; this
    // override must come after it.
    if (name == art::kAppIcon) expected = 1;
    EXPECT_FLOAT_EQ(Pic(name).pixelsPerUnit, expected) << name;
  }
  for (std::string_view name : art::kDPadHighlights)
    EXPECT_FLOAT_EQ(Pic(name).pixelsPerUnit, kUiPixelsPerUnit);
  for (int kind = 0; kind < art::kGiftPictureCount; ++kind) {
    const Picture& p = Pic(art::GiftPictureName(kind));
    EXPECT_EQ(p.width, 16);
    EXPECT_EQ(p.height, 16);
  }
  // Unknown names give null rather than a default picture, and Pic depends on that to notice them.
  EXPECT_EQ(FindPicture("NoSuchPicture"), nullptr);
}

TEST(ArtLibrary, BlockPicturesCoverTheirTileOrSquare) {
  for (int index = 0; index < art::kBlockPictureCount; ++index) {
    const Picture& p = Pic(art::BlockPictureName(index));
    // Pictures are indexed from 0 but tile codes start at 1, so index 8 is code 9, the first
    // brick.
    int code = index + 1;
    bool brick = code == 9 || code == 10 || code == 23 || code == 24;
    // At eight pixels per tile a brick covers one tile and any other block a square of two by two.
    // For the square, the pivot checked below is 0.25 * 16 = 4 pixels from the left and 4 from the
    // top, the middle of its top-left tile.
    EXPECT_EQ(p.width, brick ? 8 : 16) << code;
    EXPECT_EQ(p.height, brick ? 8 : 16) << code;
    EXPECT_FLOAT_EQ(p.pixelsPerUnit, kWorldPixelsPerUnit);
    // A square's block stands at its anchor tile's centre: a quarter in from the top-left.
    EXPECT_EQ(p.pivot, brick ? Vector2(0.5f, 0.5f) : Vector2(0.25f, 0.75f)) << code;
  }
  // Walls and water leave no hole for the floor to show through.
  for (int code : {9, 10, 23, 24, 11, 12, 25, 26, 13, 14, 27, 28, 41, 42, 55, 56})
    EXPECT_TRUE(FullyOpaque(Pic(art::BlockPictureName(code - 1)))) << code;
  // The two water looks differ; every code of a group shows its group's look.
  EXPECT_NE(Pic(art::BlockPictureName(12)).pixels, Pic(art::BlockPictureName(40)).pixels);
  // Each group holds the codes n, n + 1, n + 14 and n + 15, for example 11, 12, 25 and 26. All
  // four must have the same pixels, so it makes no difference which of them is looked up. The
  // first entry spells out its pair and array types so that the braced entries after it can
  // convert to them.
  for (auto [anchor, others] : {std::pair{11, std::array{12, 25, 26}},
                                {13, {14, 27, 28}},
                                {41, {42, 55, 56}},
                                {37, {38, 51, 52}}})
    for (int code : others)
      EXPECT_EQ(Pic(art::BlockPictureName(code - 1)).pixels,
                Pic(art::BlockPictureName(anchor - 1)).pixels)
          << code;
}

TEST(ArtLibrary, BrickQuartersShareOneMortarGridSoAnyFourJoin) {
  // Turns a brick picture into a mask of which pixels have the mortar colour. Comparing masks
  // rather than pixels lets the four quarters differ in brick shade, while the joints must fall in
  // the same places.
  auto mortar = [](const Picture& p) {
    std::vector<bool> m;
    // The first pixel of row 3, at index 24, supplies the mortar colour. It is taken from the
    // picture under test, so the mask does not depend on a palette constant.
    for (uint32_t c : p.pixels) m.push_back(c == p.pixels[size_t(3) * 8]);  // row 3 is mortar
    return m;
  };
  // Index 8 is code 9; the other three quarters are compared with it.
  const auto reference = mortar(Pic(art::BlockPictureName(8)));
  for (int code : {10, 23, 24}) EXPECT_EQ(mortar(Pic(art::BlockPictureName(code - 1))), reference);
}

TEST(ArtLibrary, EveryAnimationFrameExistsAndClipsKeepOneSize) {
  std::set<std::string> seen;
  for (const AnimationClip& clip : AllAnimations()) {
    EXPECT_TRUE(seen.insert(clip.name).second) << "duplicate " << clip.name;
    // This must stop the test, since front() on an empty vector is undefined.
    ASSERT_FALSE(clip.frames.empty()) << clip.name;
    EXPECT_GT(clip.framesPerSecond, 0) << clip.name;
    // The first frame sets the size for the whole clip, so a later frame of another size fails
    // under its own name.
    const Picture& first = Pic(clip.frames.front());
    for (const std::string& frame : clip.frames) {
      const Picture& p = Pic(frame);
      EXPECT_EQ(p.width, first.width) << frame;
      EXPECT_EQ(p.height, first.height) << frame;
    }
  }
  std::vector<std::string> expected = {
      std::string(art::kProtect), std::string(art::kSpawnFlash), std::string(art::kExplosionSmall),
      std::string(art::kExplosionLarge), std::string(art::kGameOverAni)};
  // These loops add the four player levels and each pairing of enemy kind and look. Levels, kinds
  // and looks count from 1 here, unlike picture indices.
  for (int level = 1; level <= 4; ++level) expected.push_back(art::PlayerStateName(level));
  for (int kind = 1; kind <= art::kEnemyKindCount; ++kind)
    for (int look = 1; look <= art::kEnemyLookCount; ++look)
      expected.push_back(art::EnemyStateName(kind, look));
  for (const std::string& name : expected) EXPECT_NE(FindAnimation(name), nullptr) << name;
  EXPECT_EQ(FindAnimation("Tank1-5"), nullptr);
  // Effects play once and hand themselves back; the flash and the shield loop.
  EXPECT_FALSE(FindAnimation(art::kExplosionSmall)->loop);
  EXPECT_FALSE(FindAnimation(art::kExplosionLarge)->loop);
  EXPECT_TRUE(FindAnimation(art::kSpawnFlash)->loop);
  EXPECT_TRUE(FindAnimation(art::kProtect)->loop);
}

// Builds the state names of the player's four levels, then of each enemy kind in each of its
// looks, for the test below to walk.
std::vector<std::string> TankStates() {
  std::vector<std::string> states;
  for (int level = 1; level <= 4; ++level) states.push_back(art::PlayerStateName(level));
  for (int kind = 1; kind <= art::kEnemyKindCount; ++kind)
    for (int look = 1; look <= art::kEnemyLookCount; ++look)
      states.push_back(art::EnemyStateName(kind, look));
  return states;
}

TEST(ArtLibrary, TanksAreTwoTilesFaceUpAndRunTheirTracks) {
  for (const std::string& state : TankStates()) {
    const AnimationClip* clip = FindAnimation(state);
    ASSERT_NE(clip, nullptr) << state;
    EXPECT_TRUE(clip->loop);
    // The test reads frames 0 and 1 of each clip, so a tank clip needs at least two frames.
    const Picture& p = Pic(clip->frames[0]);
    EXPECT_EQ(p.width, 16) << state;
    EXPECT_EQ(p.height, 16) << state;
    // The gun points up: it reaches further up than the tracks at the sides.
    auto firstRow = [&](int x) {
      // Counts clear pixels down column x until the first drawn one, so a smaller result means the
      // shape reaches higher. A column with nothing drawn gives 16, and the bound is tested first
      // so that row 16 is never read.
      int y = 0;
      while (y < 16 && !(p.pixels[size_t(y) * 16 + x] >> 24)) ++y;
      return y;
    };
    // Columns 7 and 8 are the middle of the 16-pixel picture, 0 and 15 its sides. If the gun
    // starts at row 0 and the tracks at row 2, 0 < 2 passes; a tank drawn facing sideways would
    // tend to fail.
    EXPECT_LT(std::min(firstRow(7), firstRow(8)), std::min(firstRow(0), firstRow(15))) << state;
    // The track frames differ, so a driving tank looks like it drives.
    EXPECT_NE(p.pixels, Pic(clip->frames[1]).pixels) << state;
  }
}

TEST(ArtLibrary, ArmourLooksDifferAndTheSpecialLookBlinks) {
  for (int kind = 1; kind <= art::kEnemyKindCount; ++kind) {
    // The set is keyed by whole pixel arrays, so it holds four entries only when the first frames
    // of looks 1 to 4 are all different.
    std::set<std::vector<uint32_t>> looks;
    for (int look = 1; look <= 4; ++look)
      looks.insert(Pic(FindAnimation(art::EnemyStateName(kind, look))->frames[0]).pixels);
    EXPECT_EQ(looks.size(), 4u) << "kind " << kind;
    const AnimationClip* special = FindAnimation(art::EnemyStateName(kind, 5));
    ASSERT_NE(special, nullptr);
    bool plain = false, marked = false;
    for (const std::string& f : special->frames) {
      // A frame of look 5 counts as plain when it matches the first frame of one of the four
      // armour looks, and as marked otherwise. The clip must hold both sorts, or it would not
      // blink.
      bool isArmour = looks.count(Pic(f).pixels) > 0;
      plain |= isArmour;
      marked |= !isArmour;
    }
    EXPECT_TRUE(plain && marked) << "kind " << kind;
  }
}

TEST(ArtLibrary, ControlsAndPressLooksFitTogether) {
  // A pressed look replaces its face in place, and highlights overlay the pad exactly.
  for (auto [face, pressed] : {std::pair{art::kButtonFire, art::kButtonFirePressed},
                               {art::kButtonWide, art::kButtonWidePressed},
                               {art::kButtonBlank, art::kButtonBlankPressed},
                               {art::kLevelButton, art::kLevelButtonPressed},
                               {art::kLevelButton, art::kLevelButtonLocked},
                               {art::kButtonSoundOn, art::kButtonSoundOff},
                               {art::kButtonJoystickOn, art::kButtonJoystickOff},
                               {art::kCurtainTop, art::kCurtainBottom}}) {
    // Equal sizes let one picture take the other's place without moving or stretching the control,
    // and the pixel check makes sure the change can be seen.
    EXPECT_EQ(Pic(face).width, Pic(pressed).width) << pressed;
    EXPECT_EQ(Pic(face).height, Pic(pressed).height) << pressed;
    EXPECT_NE(Pic(face).pixels, Pic(pressed).pixels) << pressed;
  }
  // The four directions count from 0, and each highlight must have the pad's full size rather than
  // that of one arm.
  for (int d = 0; d < 4; ++d) {
    EXPECT_EQ(Pic(art::DPadHighlightName(d)).width, Pic(art::kDPad).width);
    EXPECT_EQ(Pic(art::DPadHighlightName(d)).height, Pic(art::kDPad).height);
  }
  // The knob travels half the difference of the widths, so the base must be wider.
  EXPECT_GT(Pic(art::kJoystickBase).width, Pic(art::kJoystickKnob).width);
  // Closed, the curtain halves cover the 1280 x 720 canvas; moved 392 up and 374 down they
  // leave it.
  float top = Pic(art::kCurtainTop).height / kUiPixelsPerUnit;
  // Dividing by the interface scale turns picture pixels into canvas units, the unit of the 1280,
  // 720, 392 and 374 below.
  float bottom = Pic(art::kCurtainBottom).height / kUiPixelsPerUnit;
  EXPECT_GE(Pic(art::kCurtainTop).width / kUiPixelsPerUnit, 1280);
  EXPECT_GE(top + bottom, 720);
  // A half taller than its travel would leave a strip on screen: a top of 400 moved up 392 still
  // shows 8. With the sum check, two halves of 360 pass, while 400 and 320 do not.
  EXPECT_LE(top, 392);
  EXPECT_LE(bottom, 374);
}

TEST(ArtLibrary, SoundsAreShortAudibleAndFillEveryUsedSlot) {
  std::set<std::string> seen;
  for (const SoundClip& s : AllSounds()) {
    EXPECT_TRUE(seen.insert(s.name).second) << "duplicate " << s.name;
    EXPECT_EQ(s.sampleRate, 22050) << s.name;
    // An empty clip must end the test here, because back() is called on the samples below.
    ASSERT_FALSE(s.samples.empty()) << s.name;
    double limit = s.name == art::kSoundStartJingle ? 2.5 : 1.0;
    EXPECT_LE(s.Seconds(), limit) << s.name;
    int peak = 0;
    // Samples are signed, so the peak is taken over absolute values. The cast to int leaves room
    // for 32768, which a 16-bit sample cannot hold.
    for (int16_t v : s.samples) peak = std::max(peak, std::abs(int(v)));
    EXPECT_GT(peak, 4000) << s.name << " is nearly silent";
    size_t clipped = size_t(std::count_if(s.samples.begin(), s.samples.end(),
                                          [](int16_t v) { return std::abs(int(v)) >= 30000; }));
    // Fewer than one sample in a hundred may be at 30000 or beyond. The division is whole: 22050
    // samples allow up to 219, and a clip of under 100 samples gets a limit of 0 and fails.
    EXPECT_LT(clipped, s.samples.size() / 100) << s.name << " clips";
    // No click at the end: the last sample has faded out.
    EXPECT_LT(std::abs(int(s.samples.back())), 600) << s.name;
  }
  for (std::string_view name : art::kNamedSounds) EXPECT_NE(FindSound(name), nullptr) << name;
  for (int slot : {0, 1, 2, 3, 9, 10})
    EXPECT_NE(FindSound(art::kSoundSlots[size_t(slot)]), nullptr);
  // Slots 4 to 8 must stay empty; with the list above, this settles slots 0 to 10.
  for (int slot = 4; slot <= 8; ++slot) EXPECT_TRUE(art::kSoundSlots[size_t(slot)].empty());
  EXPECT_EQ(FindSound("NoSuchSound"), nullptr);
}

TEST(ArtLibrary, GenerationIsDeterministic) {
  ArtSet again;
  // The draw calls must run in the order that built the shared list, because the comparison below
  // goes by index. Swapping two of them would fail on names even with identical pixels.
  DrawBlocks(again);
  DrawTanks(again);
  DrawEffects(again);
  DrawGifts(again);
  DrawInterface(again);
  const std::vector<Picture>& cached = AllPictures();
  // A size mismatch must stop the test, or the loop could index past the shorter list.
  ASSERT_EQ(again.Pictures().size(), cached.size());
  for (size_t i = 0; i < cached.size(); ++i) {
    EXPECT_EQ(again.Pictures()[i].name, cached[i].name);
    EXPECT_EQ(again.Pictures()[i].pixels, cached[i].pixels) << cached[i].name;
  }
  std::vector<SoundClip> sounds = SynthesiseSounds();
  ASSERT_EQ(sounds.size(), AllSounds().size());
  for (size_t i = 0; i < sounds.size(); ++i)
    EXPECT_EQ(sounds[i].samples, AllSounds()[i].samples) << sounds[i].name;
}

}  // namespace
}  // namespace tb

namespace tb {
namespace {

// Relative luminance of an 0xAARRGGBB colour, and the contrast of two of them (1 to 21).
double Luminance(uint32_t c) {
  // Undoes the screen's gamma for one colour byte, giving 0 for black and 1 for full strength. The
  // mask drops the higher bytes that the caller's shift leaves in place, so alpha has no effect.
  auto channel = [](uint32_t v) {
    const double s = static_cast<double>(v & 0xFF) / 255;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c >> 16) + 0.7152 * channel(c >> 8) + 0.0722 * channel(c);
}
double Contrast(uint32_t a, uint32_t b) {
  const double la = Luminance(a), lb = Luminance(b);
  // The lighter colour goes on top, so argument order does not matter. The 0.05 keeps the divisor
  // above zero: white on black gives 1.05 / 0.05 = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What must read against the battle's near-black ground: every enemy look's silhouette
// edge, and the whole bullet, which also has a white-hot core two pixels across.
TEST(ArtLibrary, EnemiesAndBulletsStandOutFromTheGround) {
  const uint32_t ground = palette::kGround;
  // Positions outside the picture count as clear, so a drawn pixel on the border is part of the
  // silhouette. The bounds come first in the condition, which keeps the index valid.
  auto opaque = [](const Picture& p, int x, int y) {
    return x >= 0 && y >= 0 && x < p.width && y < p.height &&
           (p.pixels[size_t(y) * p.width + x] >> 24) != 0;
  };
  for (int kind = 1; kind <= art::kEnemyKindCount; ++kind) {
    for (int look = 1; look <= 5; ++look) {
      const Picture* p = FindPicture(art::FrameName(art::EnemyStateName(kind, look), 0));
      ASSERT_NE(p, nullptr);
      for (int y = 0; y < p->height; ++y) {
        for (int x = 0; x < p->width; ++x) {
          if (!opaque(*p, x, y)) continue;
          // One clear neighbour to the left, right, above or below makes an edge; diagonal ones do
          // not count.
          const bool edge = !opaque(*p, x - 1, y) || !opaque(*p, x + 1, y) ||
                            !opaque(*p, x, y - 1) || !opaque(*p, x, y + 1);
          if (edge) {
            EXPECT_GE(Contrast(p->pixels[size_t(y) * p->width + x], ground), 3)
                << p->name << " at " << x << "," << y;
          }
        }
      }
    }
  }
  const Picture* bullet = FindPicture(art::kBullet);
  ASSERT_NE(bullet, nullptr);
  int core = 0;
  // Both loops stop one short of the end because each step reads a two-by-two block starting at x,
  // y.
  for (int y = 0; y + 1 < bullet->height; ++y) {
    for (int x = 0; x + 1 < bullet->width; ++x) {
      auto bright = [&](int dx, int dy) {
        return Luminance(bullet->pixels[size_t(y + dy) * bullet->width + x + dx]) > 0.8;
      };
      // Each block whose four pixels are all bright adds 1. Overlapping blocks count separately,
      // so a patch three wide and two high gives 2, but one block is enough.
      core += bright(0, 0) && bright(1, 0) && bright(0, 1) && bright(1, 1);
    }
  }
  EXPECT_GE(core, 1) << "no white-hot core two pixels across";
  // Unlike the enemies, the bullet is held to the contrast limit on each drawn pixel, inside as
  // well as at the edge.
  for (uint32_t c : bullet->pixels) {
    if (c >> 24) {
      EXPECT_GE(Contrast(c, ground), 3);
    }
  }
}

// Each power-up's emblem is drawn in colours that stand off the badge's dark plate (slate,
// with a night-blue top row), not in the plate's own darkness.
TEST(ArtLibrary, PowerUpEmblemsStandOffTheirPlate) {
  for (int kind = 0; kind < art::kGiftPictureCount; ++kind) {
    const Picture* p = FindPicture(art::GiftPictureName(kind));
    ASSERT_NE(p, nullptr);
    int drawn = 0, clear = 0;
    // Rows and columns 2 to 13 are the inner part of the 16-pixel badge; the two-pixel rim is left
    // out of the count.
    for (int y = 2; y < 14; ++y) {
      for (int x = 2; x < 14; ++x) {
        const uint32_t c = p->pixels[size_t(y) * p->width + x];
        // Ink and slate are skipped wherever they appear, but night blue only in row 2. Further
        // down it counts as part of the emblem and is measured.
        if (c == palette::kInk || c == palette::kSlate || (y == 2 && c == palette::kNight))
          continue;
        ++drawn;
        clear += Contrast(c, palette::kSlate) >= 1.5;
      }
    }
    // Whole-number form of at least 60 percent: with 50 emblem pixels drawn, 30 must stand clear
    // of the slate, as 300 >= 300.
    EXPECT_GE(clear * 10, drawn * 6) << p->name << ": " << clear << " of " << drawn;
  }
}

}  // namespace
}  // namespace tb
