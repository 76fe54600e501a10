#pragma once

#include <cstdint>

namespace tb::palette {

// The one palette every picture draws from, so world and interface art read as one set.
// Colours are 0xAARRGGBB; ramps run dark to light.
inline constexpr uint32_t kClear = 0x00000000;

inline constexpr uint32_t kInk = 0xFF0C0B14;  // outlines
inline constexpr uint32_t kNight = 0xFF1B1C2B;
inline constexpr uint32_t kSlate = 0xFF33394F;
inline constexpr uint32_t kSteel = 0xFF586880;
inline constexpr uint32_t kSilver = 0xFF92A4B6;
inline constexpr uint32_t kPale = 0xFFCCD8E2;
inline constexpr uint32_t kWhite = 0xFFF6F4EC;

// art::kGround is a picture name, so code using both must qualify one.
inline constexpr uint32_t kGround = 0xFF111219;
inline constexpr uint32_t kGroundSpeck = 0xFF1C1E28;

inline constexpr uint32_t kMortar = 0xFF3A2A26;
inline constexpr uint32_t kBrickDark = 0xFF6E2A1C;
inline constexpr uint32_t kBrick = 0xFFA8462A;
inline constexpr uint32_t kBrickLight = 0xFFD4743E;

inline constexpr uint32_t kGoldDark = 0xFF70460E;
inline constexpr uint32_t kGold = 0xFFC08A22;
inline constexpr uint32_t kGoldLight = 0xFFEEC24A;
inline constexpr uint32_t kGoldHi = 0xFFFFEEA0;

inline constexpr uint32_t kLeafDeep = 0xFF0E2A1C;
inline constexpr uint32_t kLeafDark = 0xFF1A4A2A;
inline constexpr uint32_t kLeaf = 0xFF2E7E3A;
inline constexpr uint32_t kLeafLight = 0xFF5EB04A;
inline constexpr uint32_t kLeafHi = 0xFFA6DA6A;

// This ramp has no fifth shade; ShrubSquare fills its highlight with kWhite.
inline constexpr uint32_t kOliveDark = 0xFF2E3A16;
inline constexpr uint32_t kOlive = 0xFF5A6E28;
inline constexpr uint32_t kOliveLight = 0xFF92A84A;
inline constexpr uint32_t kOliveHi = 0xFFCEDA86;

// The deep water look uses this ramp one step darker: its base is kWaterDark where the other look
// has kWater.
inline constexpr uint32_t kWaterDeep = 0xFF0E1E46;
inline constexpr uint32_t kWaterDark = 0xFF173E80;
inline constexpr uint32_t kWater = 0xFF2868BC;
inline constexpr uint32_t kWaterLight = 0xFF5AA6E8;
inline constexpr uint32_t kFoam = 0xFFBEE6FF;

inline constexpr uint32_t kTealDark = 0xFF0E3C44;
inline constexpr uint32_t kTeal = 0xFF1E7A7A;
inline constexpr uint32_t kTealLight = 0xFF4CC0B0;

inline constexpr uint32_t kVioletDark = 0xFF2A1A50;
inline constexpr uint32_t kViolet = 0xFF54389A;
inline constexpr uint32_t kVioletLight = 0xFF8C6AD6;
inline constexpr uint32_t kVioletHi = 0xFFC8B0F4;

inline constexpr uint32_t kRedDark = 0xFF5C1020;
inline constexpr uint32_t kRed = 0xFFB42832;
inline constexpr uint32_t kRedLight = 0xFFE85A4A;
inline constexpr uint32_t kRedHi = 0xFFFFA890;

inline constexpr uint32_t kPinkDark = 0xFF7A1450;
inline constexpr uint32_t kPink = 0xFFD83A88;
inline constexpr uint32_t kPinkLight = 0xFFFF7CB8;
inline constexpr uint32_t kPinkHi = 0xFFFFC8E2;

inline constexpr uint32_t kOrange = 0xFFF08A2A;
inline constexpr uint32_t kYellow = 0xFFF8DC48;
inline constexpr uint32_t kFlash = 0xFFFFF8D8;

// Four shades of one colour, from shadow to highlight, for shading a shape.
struct Ramp {
  // Initialisers are positional, so this order must stay dark to light.
  uint32_t dark, mid, light, hi;
};
inline constexpr Ramp kGoldRamp{kGoldDark, kGold, kGoldLight, kGoldHi};
inline constexpr Ramp kSteelRamp{kSlate, kSteel, kSilver, kPale};
// Player two's tank and its lives: a sea green no enemy wears.
inline constexpr Ramp kTealRamp{kTealDark, kTeal, kTealLight, 0xFFBDF5E6};

// The same colour at another opacity (glows, shields).
constexpr uint32_t WithAlpha(uint32_t color, uint32_t alpha) {
  // The old alpha is replaced, not scaled: kSteel at 150 becomes 0x96586880. Keep alpha within
  // 0..255, as higher bits are shifted out and 256 would give full transparency.
  return (alpha << 24) | (color & 0x00FFFFFF);
}

}  // namespace tb::palette
