// Interface pictures: controls, buttons, panels, the curtain, headings, menus, the map
// editor's palette and the app icon. Everything shares one look: ink outlines, gold
// faces for what can be pressed, riveted steel for what frames.

#include <cmath>
#include <string>
#include <vector>

#include "art/art_names.h"
#include "art/art_palette.h"
#include "art/art_set.h"
#include "art/pixel_font.h"

namespace tb {
namespace {

using namespace palette;

// A rounded, outlined face. Pressed faces sit one pixel lower with the light gone from
// their top edge, so the press reads even without a colour change.
PixelCanvas Face(int w, int h, const Ramp& r, bool pressed) {
  // The two overlapping fills leave the four corner pixels transparent, which rounds the face. On
  // a 20 x 20 button the raised face fills rows 1 to 18 and the pressed one rows 2 to 18, so the
  // bottom edge stays put and the ink line above the face grows by a pixel.
  PixelCanvas c(w, h);
  c.Fill(1, 0, w - 2, h, kInk);
  c.Fill(0, 1, w, h - 2, kInk);
  int top = pressed ? 2 : 1;
  int bottom = h - 2;
  c.Fill(1, top, w - 2, bottom - top + 1, pressed ? r.dark : r.mid);
  if (!pressed) {
    c.Fill(2, top, w - 4, 1, r.hi);
    c.Fill(1, top + 1, 1, bottom - top - 1, r.light);
    c.Fill(2, top + 1, w - 4, 1, r.light);
    // Drawn after the light left column so the shadow covers that column's foot. On a
    // 20-pixel-high face the shadow is rows 17 and 18.
    c.Fill(1, bottom - 1, w - 2, 2, r.dark);
    c.Fill(w - 2, top + 1, 1, bottom - top, r.dark);
  } else {
    c.Fill(2, top, w - 4, 1, r.mid);
    c.Fill(1, 1, w - 2, 1, kInk);
  }
  return c;
}

// Gives the icons below one shared set of letters. Case matters: r and R are two reds, g and G two
// golds. The dot has no entry, and icons stamped in several layers rely on it leaving the pixel
// beneath as it was.
void Stamp(PixelCanvas& c, int x, int y, std::initializer_list<std::string_view> rows) {
  c.Stamp(x, y, rows,
          PixelPalette{{'k', kInk},
                       {'w', kWhite},
                       {'p', kPale},
                       {'s', kSilver},
                       {'t', kSteel},
                       {'r', kRedLight},
                       {'R', kRed},
                       {'y', kYellow},
                       {'g', kGold},
                       {'G', kGoldDark},
                       {'l', kLeafLight},
                       {'b', kWaterLight},
                       {'v', kVioletLight}});
}

// 12 x 12 icons drawn in ink onto a gold face.
using IconFn = void (*)(PixelCanvas&, int, int);

void IconPause(PixelCanvas& c, int x, int y) {
  c.Fill(x + 2, y + 1, 3, 10, kInk);
  c.Fill(x + 7, y + 1, 3, 10, kInk);
}

// Shared body of both sound icons. Its ink stops at column 6, which leaves columns 7 to 11 free
// for the waves or the cross.
void Speaker(PixelCanvas& c, int x, int y) {
  Stamp(c, x, y,
        {
            "............",
            "......k.....",
            ".....kk.....",
            "....kkk.....",
            ".kkkkkk.....",
            ".kkkkkk.....",
            ".kkkkkk.....",
            ".kkkkkk.....",
            "....kkk.....",
            ".....kk.....",
            "......k.....",
        });
}

void IconSoundOn(PixelCanvas& c, int x, int y) {
  Speaker(c, x, y);
  Stamp(c, x, y,
        {
            "............",
            "............",
            ".........k..",
            "..........k.",
            "........k..k",
            ".........k.k",
            ".........k.k",
            "........k..k",
            "..........k.",
            ".........k..",
        });
}

void IconSoundOff(PixelCanvas& c, int x, int y) {
  Speaker(c, x, y);
  // Pass 0 draws the two diagonals of a 5 x 5 box (columns 7 to 11, rows 3 to 7). Pass 1 draws the
  // parallel lines one pixel to either side, their ends shortened so that the thicker cross stays
  // inside the same box.
  for (int t = 0; t < 2; ++t) {
    c.Line(x + 7 + t, y + 3, x + 11, y + 7 - t, kRed);
    c.Line(x + 7, y + 7 - t, x + 11 - t, y + 3, kRed);
    c.Line(x + 7, y + 3 + t, x + 11 - t, y + 7, kRed);
    c.Line(x + 7 + t, y + 7, x + 11, y + 3 + t, kRed);
  }
}

void IconJoystick(PixelCanvas& c, int x, int y) {
  Stamp(c, x, y,
        {
            "....kkkk....",
            "...kppkkk...",
            "...kpkkkk...",
            "....kkkk....",
            ".....kk.....",
            ".....kk.....",
            ".....kk.....",
            "..kkkkkkkk..",
            ".kkRkkkkkkk.",
            ".kk......kk.",
            ".kkkkkkkkkk.",
        });
}

void IconJoystickOff(PixelCanvas& c, int x, int y) {
  IconJoystick(c, x, y);
  // Two parallel strokes, on x + y = 12 and x + y = 10 within the icon. The diagonal between them
  // is left alone, so the joystick still shows through the middle of the bar.
  c.Line(x + 1, y + 11, x + 11, y + 1, kRed);
  c.Line(x, y + 10, x + 10, y, kRed);
}

void IconMenu(PixelCanvas& c, int x, int y) {
  for (int row : {2, 5, 8}) {
    c.Fill(x + 1, y + row, 2, 2, kInk);
    c.Fill(x + 4, y + row, 7, 2, kInk);
  }
}

void IconMoreGames(PixelCanvas& c, int x, int y) {
  Stamp(c, x, y,
        {
            "............",
            ".kkkk..kkkk.",
            ".krrk..kbbk.",
            ".krrk..kbbk.",
            ".kkkk..kkkk.",
            "............",
            "............",
            ".kkkk..kkkk.",
            ".kllk..kvvk.",
            ".kllk..kvvk.",
            ".kkkk..kkkk.",
        });
}

void IconRate(PixelCanvas& c, int x, int y) {
  Stamp(c, x, y,
        {
            ".....kk.....",
            ".....kk.....",
            "....kwwk....",
            "kkkkkwwkkkkk",
            ".kwwwwwwwwk.",
            "..kwwwwwwk..",
            "...kwwwwk...",
            "..kwwwwwwk..",
            "..kwwkkwwk..",
            ".kwwk..kwwk.",
            ".kkk....kkk.",
        });
}

void IconShare(PixelCanvas& c, int x, int y) {
  // Each link is drawn twice, one pixel apart vertically, to make a stroke two pixels thick. The
  // three discs then cover the ends of the links.
  c.Line(x + 2, y + 6, x + 9, y + 2, kInk);
  c.Line(x + 2, y + 5, x + 9, y + 1, kInk);
  c.Line(x + 2, y + 6, x + 9, y + 10, kInk);
  c.Line(x + 2, y + 5, x + 9, y + 9, kInk);
  c.Disc(x + 9.5f, y + 2, 2.2f, kInk);
  c.Disc(x + 2.5f, y + 6, 2.2f, kInk);
  c.Disc(x + 9.5f, y + 10, 2.2f, kInk);
}

void IconBack(PixelCanvas& c, int x, int y) {
  Stamp(c, x, y,
        {
            "............",
            "....k.......",
            "...kk.......",
            "..kkkkkkk...",
            ".kkkkkkkkk..",
            "..kkkkkkkkk.",
            "...kk....kk.",
            "....k....kk.",
            ".........kk.",
            "......kkkkk.",
            "......kkkk..",
        });
}

void IconHome(PixelCanvas& c, int x, int y) {
  Stamp(c, x, y,
        {
            "............",
            ".....kk.....",
            "....kkkk....",
            "...kkkkkk...",
            "..kkkkkkkk..",
            ".kkkkkkkkkk.",
            "..kkkkkkkk..",
            "..kkk..kkk..",
            "..kkk..kkk..",
            "..kkk..kkk..",
            "..kkk..kkk..",
        });
}

void IconPlay(PixelCanvas& c, int x, int y) {
  for (int row = 0; row < 10; ++row) {
    // Row lengths run 1, 3, 5, 7, 9, 9, 7, 5, 3, 1, and the cap of 8 on the next line blunts the
    // tip. The widest rows therefore end at column 10, inside the 12-pixel icon.
    int len = 1 + std::min(row, 9 - row) * 2;
    c.Fill(x + 3, y + 1 + row, std::min(len, 8), 1, kInk);
  }
}

void IconEditor(PixelCanvas& c, int x, int y) {
  Stamp(c, x, y,
        {
            ".........kk.",
            "........kppk",
            ".......krkpk",
            "......krrrk.",
            ".....krrrk..",
            "....krrrk...",
            "...krrrk....",
            "..krrrk.....",
            ".kykrk......",
            ".kyyk.......",
            ".kkk........",
        });
}

void IconClear(PixelCanvas& c, int x, int y) {
  c.Fill(x + 4, y, 4, 1, kInk);
  c.Fill(x + 1, y + 1, 10, 2, kInk);
  c.Fill(x + 2, y + 4, 8, 7, kInk);
  // The grooves use the middle gold of the button's raised face, so they read as slots cut through
  // the ink. Give them another colour if this icon goes on a face with a different ramp.
  for (int sx : {4, 7}) c.Fill(x + sx, y + 5, 1, 5, kGold);
}

void IconClose(PixelCanvas& c, int x, int y) {
  // A 2 x 2 block steps along each diagonal. Both strokes cover columns and rows 1 to 10, which
  // leaves an even one-pixel margin in the 12-pixel icon.
  for (int i = 0; i < 9; ++i) {
    c.Fill(x + 1 + i, y + 1 + i, 2, 2, kInk);
    c.Fill(x + 9 - i, y + 1 + i, 2, 2, kInk);
  }
}

void IconVideo(PixelCanvas& c, int x, int y) {
  Stamp(c, x, y,
        {
            "............",
            ".kkkkkkkkkk.",
            ".k........k.",
            ".k..rr....k.",
            ".k..rrr...k.",
            ".k..rrrr..k.",
            ".k..rrr...k.",
            ".k..rr....k.",
            ".k........k.",
            ".kkkkkkkkkk.",
            "....kkkk....",
        });
  // Darkens the inside of the frame, columns 2 to 9 and rows 2 to 8, without touching the ink
  // around it. This also paints over the red triangle from the first stamp, so the second stamp
  // has to come after it.
  c.Fill(x + 2, y + 2, 8, 7, kNight);
  Stamp(c, x, y,
        {
            "............",
            "............",
            "............",
            "....rr......",
            "....rrr.....",
            "....rrrr....",
            "....rrr.....",
            "....rr......",
        });
}

// A 12 x 12 icon at offset 4 sits centred on the 20 x 20 face, and it moves down one pixel with a
// pressed face. A null icon is allowed and gives a blank button.
PixelCanvas IconButton(IconFn icon, bool pressed = false) {
  PixelCanvas c = Face(20, 20, kGoldRamp, pressed);
  if (icon) icon(c, 4, 4 + (pressed ? 1 : 0));
  return c;
}

// Works on its own copy of the canvas and returns it. Each rivet is a 2 x 2 block whose top-left
// pixel is the given point, lit from the upper left. Because the block also reaches one pixel
// right and down, inset must be at least 1 to keep the far rivets on the canvas.
PixelCanvas Rivets(PixelCanvas c, int inset) {
  int w = c.Width(), h = c.Height();
  for (auto [x, y] : {std::pair{inset, inset},
                      {w - 1 - inset, inset},
                      {inset, h - 1 - inset},
                      {w - 1 - inset, h - 1 - inset}}) {
    c.Set(x, y, kPale);
    c.Set(x + 1, y + 1, kSlate);
    c.Set(x + 1, y, kSilver);
    c.Set(x, y + 1, kSilver);
  }
  return c;
}

// A riveted steel frame around a dark well; `header` rows at the top form a title strip.
PixelCanvas Panel(int w, int h, int header) {
  PixelCanvas c(w, h);
  c.Fill(1, 0, w - 2, h, kInk);
  c.Fill(0, 1, w, h - 2, kInk);
  c.Fill(1, 1, w - 2, h - 2, kSteel);
  c.Fill(1, 1, w - 2, 1, kPale);
  c.Fill(1, 1, 1, h - 2, kSilver);
  c.Fill(2, 2, w - 4, 1, kSilver);
  c.Fill(1, h - 2, w - 2, 1, kSlate);
  c.Fill(w - 2, 2, 1, h - 3, kSlate);
  // From the outside in, the frame is one pixel of ink, three of steel and one of ink, so the well
  // starts at pixel 5. The hatching, the title strip and the cleared promotion tile in
  // DrawInterface all count on that 5.
  c.Fill(4, 4, w - 8, h - 8, kInk);
  c.Fill(5, 5, w - 10, h - 10, kNight);
  for (int y = 5; y < h - 5; ++y)
    for (int x = 5; x < w - 5; ++x)
      if ((x + y) % 6 == 0) c.Set(x, y, kGround);
  // The strip goes over the hatching so its face stays plain. With header 14 it fills rows 5 to
  // 18, followed by an ink line on row 19 and a gold line on row 20. A header of 0 leaves the well
  // whole.
  if (header > 0) {
    c.Fill(5, 5, w - 10, header, kSlate);
    c.Fill(5, 5, w - 10, 1, kSteel);
    c.Fill(5, 5 + header, w - 10, 1, kInk);
    c.Fill(5, 6 + header, w - 10, 1, kGoldDark);
  }
  return Rivets(std::move(c), 2);
}

// Lettering with an ink outline and a drop shadow, trimmed to its own size.
PixelCanvas Lettering(const std::vector<std::string>& lines, int scale, uint32_t top,
                      uint32_t bottom) {
  // Needs at least one line, because the height below takes the gap after the last line back off
  // and would be negative for an empty list. Shorter lines are centred on the widest one.
  int w = 0;
  for (const std::string& line : lines) w = std::max(w, PixelFont::Width(line, scale));
  int lineHeight = PixelFont::kGlyphHeight * scale + scale * 2;
  int h = int(lines.size()) * lineHeight - scale * 2;
  PixelCanvas text(w, h), shadow(w, h);
  for (size_t i = 0; i < lines.size(); ++i) {
    int x = (w - PixelFont::Width(lines[i], scale)) / 2;
    PixelFont::Draw(text, x, int(i) * lineHeight, lines[i], scale, top, bottom);
    PixelFont::Draw(shadow, x, int(i) * lineHeight, lines[i], scale, kInk, kInk);
  }
  int pad = 2;
  // The canvas leaves two pixels round the text, plus one more right and below for the shadow's
  // offset, so a w x h text gives (w + 5) x (h + 5). The shadow goes down first so the letters
  // cover it, and the outline comes last so it wraps letters and shadow as one shape.
  PixelCanvas c(w + 2 * pad + 1, h + 2 * pad + 1);
  c.Blit(shadow, pad + 1, pad + 1);
  c.Blit(text, pad, pad);
  c.Outline(kInk);
  return c;
}

// The ramp colours only the hull and turret. Ink, tracks and barrel are fixed, so the enemy icon
// and both players' life icons keep one silhouette.
PixelCanvas StatusTank(const Ramp& r) {
  PixelCanvas c(8, 8);
  c.Stamp(0, 0,
          {
              "...pp...",
              "kk.pp.kk",
              "ksmppmsk",
              "ksmmmmsk",
              "ksmhdmsk",
              "ksmddmsk",
              "ksmmmmsk",
              "kk....kk",
          },
          PixelPalette{
              {'k', kInk}, {'s', kSteel}, {'m', r.mid}, {'h', r.hi}, {'d', r.dark}, {'p', kPale}});
  return c;
}

PixelCanvas LevelFlag() {
  PixelCanvas c(8, 8);
  Stamp(c, 0, 0,
        {
            "kkkkkk..",
            "kpyyyyk.",
            "kpyyggk.",
            "kpkkkk..",
            "kp......",
            "kp......",
            "kp......",
            "kkk.....",
        });
  return c;
}

PixelCanvas JoystickBase() {
  PixelCanvas c(64, 64);
  c.Disc(32, 32, 31.5f, WithAlpha(kInk, 230));
  c.Disc(32, 32, 30.5f, WithAlpha(kSlate, 220));
  c.Ring(32, 32, 30.5f, 29.5f, WithAlpha(kSteel, 230));
  c.Disc(32, 32, 25.5f, WithAlpha(kInk, 200));
  c.Disc(32, 32, 24.5f, WithAlpha(kNight, 170));
  // Direction marks in the rim.
  for (int i = 0; i < 3; ++i) {
    // Lengths of 2, 4 and 6 pixels going inwards make small triangles with their tips at the outer
    // edge. Starting at 31 - i keeps each one centred between pixels 31 and 32, the middle of the
    // 64-pixel canvas, and 61 - i mirrors 2 + i.
    c.Fill(31 - i, 2 + i, 2 + 2 * i, 1, kSilver);
    c.Fill(31 - i, 61 - i, 2 + 2 * i, 1, kSilver);
    c.Fill(2 + i, 31 - i, 1, 2 + 2 * i, kSilver);
    c.Fill(61 - i, 31 - i, 1, 2 + 2 * i, kSilver);
  }
  return c;
}

PixelCanvas JoystickKnob() {
  PixelCanvas c(28, 28);
  c.Disc(14, 14, 13.8f, kInk);
  c.Disc(14, 14, 12.8f, kGoldDark);
  // Each smaller, lighter disc moves further up and left, which makes the knob look domed and lit
  // from that side. The ring follows the highlights so that it stays unbroken across them.
  c.Disc(13.2f, 13.2f, 11.6f, kGold);
  c.Disc(11.5f, 11, 6.5f, kGoldLight);
  c.Disc(10, 9, 2.6f, kGoldHi);
  c.Ring(14, 14, 7.2f, 6.2f, kGoldDark);
  return c;
}

// Width of the cross's arms, which therefore cover pixels 21 to 42 of 64. The literals 1 and 43 in
// PadArmRect and the arm length 20 in DPadHighlight follow from this value and must change with
// it.
constexpr int kPadArm = 22;

// Directions are 0 up, 1 down, 2 left and 3 or anything else right, the same order PadArmRect and
// DrawInterface use. The span grows 2, 4, 6, 8, 10 from the tip inwards, and 56 mirrors 7 on the
// 64-pixel canvas.
void PadArrow(PixelCanvas& c, int direction, uint32_t color) {
  // Arrow tips point outward from the centre of the cross.
  for (int i = 0; i < 5; ++i) {
    int span = 2 + 2 * i;
    switch (direction) {
      case 0:
        c.Fill(32 - span / 2, 7 + i, span, 1, color);
        break;
      case 1:
        c.Fill(32 - span / 2, 56 - i, span, 1, color);
        break;
      case 2:
        c.Fill(7 + i, 32 - span / 2, 1, span, color);
        break;
      default:
        c.Fill(56 - i, 32 - span / 2, 1, span, color);
        break;
    }
  }
}

void PadArmRect(int direction, int& x, int& y) {
  int lo = 32 - kPadArm / 2;
  // Top-left corners of the arms outside the central square. The zeros are placeholders: up and
  // down take x from lo, and left and right take y from it.
  static constexpr int kX[4] = {0, 0, 1, 43}, kY[4] = {1, 43, 0, 0};
  x = direction < 2 ? lo : kX[direction];
  y = direction < 2 ? kY[direction] : lo;
}

PixelCanvas DPad() {
  PixelCanvas c(64, 64);
  int lo = 32 - kPadArm / 2;
  c.Fill(lo - 1, 0, kPadArm + 2, 64, kInk);
  c.Fill(0, lo - 1, 64, kPadArm + 2, kInk);
  c.Bevel(lo, 1, kPadArm, 62, kSlate, kSteel, kNight);
  c.Bevel(1, lo, 62, kPadArm, kSlate, kSteel, kNight);
  // The horizontal bar is bevelled second, so its edge lines run across the vertical one. This
  // fill wipes them from the middle, and the two bars read as a single cross.
  c.Fill(lo + 1, lo, kPadArm - 2, kPadArm, kSlate);
  c.Disc(32, 32, 6, kNight);
  c.Disc(32, 32, 5, kInk);
  for (int d = 0; d < 4; ++d) PadArrow(c, d, kSilver);
  return c;
}

// Uses the same 64 x 64 canvas as DPad, so it lines up when laid over the pad at the same place.
// The translucent patch is one pixel in from the arm's edges, which leaves the bevel visible, and
// the brighter arrow lands exactly on the pad's own.
PixelCanvas DPadHighlight(int direction) {
  PixelCanvas c(64, 64);
  int x, y;
  PadArmRect(direction, x, y);
  bool vertical = direction < 2;
  c.Fill(x + 1, y + 1, (vertical ? kPadArm : 20) - 2, (vertical ? 20 : kPadArm) - 2,
         WithAlpha(kGoldLight, 140));
  PadArrow(c, direction, kGoldHi);
  return c;
}

PixelCanvas FireButton(bool pressed) {
  PixelCanvas c(48, 48);
  int dy = pressed ? 1 : 0;
  c.Disc(24, 24, 23.8f, kInk);
  c.Disc(24, 24 + dy, 22.6f, kRedDark);
  c.Disc(23.4f, 23.4f + dy, 21, pressed ? kRedDark : kRed);
  if (!pressed) {
    // The mid-red disc covers most of the light one but sits 2 pixels right and 2.5 down, leaving
    // a bright crescent at the upper left. A pressed button skips this and looks flat.
    c.Disc(20, 18, 11, kRedLight);
    c.Disc(22, 20.5f, 11, kRed);
    c.Disc(15, 13, 2.8f, kRedHi);
  }
  float cy = 24 + dy;
  // The bright ring lies between radii 8 and 10, with thin ink rings hugging both sides so it
  // stands out from the red. The bars drawn afterwards cross it and stop short of the 2 x 2 centre
  // dot.
  c.Ring(24, cy, 10, 8, kFlash);
  c.Ring(24, cy, 10.8f, 10, kInk);
  c.Ring(24, cy, 8, 7.2f, kInk);
  c.Fill(23, int(cy) - 14, 2, 9, kFlash);
  c.Fill(23, int(cy) + 5, 2, 9, kFlash);
  c.Fill(10, int(cy) - 1, 9, 2, kFlash);
  c.Fill(29, int(cy) - 1, 9, 2, kFlash);
  c.Fill(23, int(cy) - 1, 2, 2, kFlash);
  return c;
}

PixelCanvas ModeSelect() {
  PixelCanvas c(24, 24);
  for (int corner = 0; corner < 4; ++corner) {
    // The low bit of corner picks right over left and the high bit bottom over top. Each bracket
    // is 6 pixels long and stays one pixel off the canvas edge, which leaves room for the ink
    // outline.
    int x = corner % 2 ? 24 - 7 : 1, y = corner / 2 ? 24 - 7 : 1;
    c.Fill(x, corner / 2 ? y + 4 : y, 6, 2, kYellow);
    c.Fill(corner % 2 ? x + 4 : x, y, 2, 6, kYellow);
  }
  c.Outline(kInk);
  return c;
}

PixelCanvas LevelButton(bool pressed, bool locked) {
  // DrawInterface asks for the locked face only unpressed, so the lock has a fixed position and
  // does not follow the one-pixel press as the icons in IconButton do.
  PixelCanvas c = Face(24, 24, locked ? kSteelRamp : kGoldRamp, pressed);
  // The lock sits in the upper half; the level number is lettered in the lower.
  if (locked) {
    Stamp(c, 6, 2,
          {
              "...kkkk...",
              "..kttttk..",
              ".kt....tk.",
              ".kt....tk.",
              "kkkkkkkkkk",
              "kppppppppk",
              "kpssttsssk",
              "kpssttsssk",
              "kpsssssssk",
              "kttttttttk",
              "kkkkkkkkkk",
          });
  }
  return c;
}

PixelCanvas Arrow(bool right) {
  PixelCanvas c(16, 24);
  for (int y = 0; y < 20; ++y) {
    // Lengths climb from 1 to 10 and fall back, giving a triangle with its tip at mid-height. The
    // left arrow mirrors the columns, 13 - i for 2 + i, while the shading stays lit from above for
    // both.
    int len = 1 + std::min(y, 19 - y);
    for (int i = 0; i < len && i < 12; ++i) {
      int x = right ? 2 + i : 13 - i;
      uint32_t color = y < 10 ? (y < 2 ? kGoldHi : kGoldLight) : (y > 16 ? kGoldDark : kGold);
      c.Set(x, y + 2, color);
    }
  }
  c.Outline(kInk);
  return c;
}

// Heavy doors: ribbed plates and a hazard edge where the halves meet, with the seal that
// the two halves share split across the seam.
PixelCanvas Curtain(bool top) {
  // At four reference units per art pixel a door is 1280 x 368 units: the full width, and 8 units
  // more than half of the 720-unit height.
  constexpr int kW = 320, kH = 92;
  PixelCanvas c(kW, kH);
  c.Fill(0, 0, kW, kH, kSteel);
  for (int y = 0; y < kH; ++y) {
    int k = y % 12;
    if (k == 0) c.Fill(0, y, kW, 1, kSilver);
    if (k == 10) c.Fill(0, y, kW, 1, kSlate);
    if (k == 11) c.Fill(0, y, kW, 1, kNight);
  }
  for (int x = 0; x < kW; x += 40) {
    c.Fill(x, 0, 1, kH, kInk);
    c.Fill(x + 1, 0, 1, kH, kSilver);
    for (int y = 5; y < kH - 12; y += 12) {
      c.Set(x + 4, y, kPale);
      c.Set(x + 5, y + 1, kSlate);
      c.Set(x + 35, y, kPale);
      c.Set(x + 36, y + 1, kSlate);
    }
  }
  // The hazard band lies along the edge that meets the other door: rows 82 to 91 of the top door,
  // rows 0 to 9 of the bottom one. It is painted after the ribs and rivets so that it covers them.
  int band = top ? kH - 10 : 0;
  c.Fill(0, band, kW, 10, kYellow);
  // Counting y backwards on the bottom door mirrors the slant. Both doors use x + 9 on the row at
  // the seam, so their five-pixel stripes meet there and form chevrons.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < kW; ++x)
      if (((x + (top ? y : 9 - y)) / 5) % 2) c.Set(x, band + y, kInk);
  c.Fill(0, top ? band - 1 : band + 10, kW, 1, kInk);
  c.Fill(0, top ? kH - 1 : 0, kW, 1, kInk);
  // The seal is centred on the seam itself, just past the top door's last row or on the bottom
  // door's first edge. Half of every circle falls off each canvas, and the closed doors complete
  // it.
  float sealY = top ? kH : 0;
  c.Disc(kW / 2.0f, sealY, 22, kInk);
  c.Disc(kW / 2.0f, sealY, 21, kGoldDark);
  c.Disc(kW / 2.0f, sealY, 19, kGold);
  c.Ring(kW / 2.0f, sealY, 16, 14.8f, kGoldLight);
  c.Ring(kW / 2.0f, sealY, 12, 11, kGoldDark);
  for (int i = 0; i < 12; ++i) {
    // The half step puts the twelve studs at 15, 45, 75 degrees and so on, so none lies on the
    // seam and each door shows six.
    float a = (i + 0.5f) * 3.14159265f / 6;
    c.Set(int(kW / 2.0f + std::cos(a) * 17.5f), int(sealY + std::sin(a) * 17.5f), kGoldHi);
  }
  return c;
}

PixelCanvas TitleCard() {
  PixelCanvas c(120, 32);
  c.Fill(1, 0, 118, 32, kInk);
  c.Fill(0, 1, 120, 30, kInk);
  c.Fill(1, 1, 118, 30, kGold);
  c.Fill(1, 1, 118, 1, kGoldHi);
  c.Fill(1, 30, 118, 1, kGoldDark);
  c.Fill(3, 3, 114, 26, kInk);
  c.Fill(4, 4, 112, 24, kNight);
  PixelFont::Draw(c, 10, 9, "LEVEL", 2, kPale, kSilver);
  return c;
}

PixelCanvas Backdrop() {
  PixelCanvas c(32, 32);
  c.Fill(0, 0, 32, 32, kGround);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      // Bricks are 16 wide and courses 8 high, with odd courses shifted by 8. The 32-pixel canvas
      // holds two bricks across and four courses down, an even number, so the pattern continues
      // when the picture is repeated.
      bool joint = y % 8 == 7 || (x + (y / 8 % 2) * 8) % 16 == 15;
      if (joint)
        c.Set(x, y, kInk);
      else if (y % 8 == 0)
        c.Set(x, y, kNight);
    }
  }
  return c;
}

PixelCanvas TitleLogo() {
  PixelCanvas tank = Lettering({"TANK"}, 5, kGoldHi, kGold);
  PixelCanvas bastion = Lettering({"BASTION"}, 4, kGoldLight, kGoldDark);
  int w = std::max(tank.Width(), bastion.Width());
  // The extra 10 rows are 2 above the brick strip, 6 for the strip and 2 below it. They must agree
  // with the offsets by + 0 and by + 8 used further down.
  PixelCanvas c(w, tank.Height() + bastion.Height() + 10);
  c.Blit(tank, (w - tank.Width()) / 2, 0);
  // A brick course between the words.
  int by = tank.Height() + 2;
  c.Fill(0, by, w, 6, kMortar);
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < 5; ++y) {
      // Rows 0 and 1 are the upper course and rows 3 and 4 the lower, shifted by half a brick. Row
      // 2 is skipped so the mortar fill shows as the bed joint.
      int row = y < 2 ? 0 : 1;
      if (y == 2) continue;
      bool joint = (x + row * 4) % 8 == 7;
      if (!joint) c.Set(x, by + y + (row ? 0 : 0), y % 3 == 0 ? kBrickLight : kBrick);
    }
  }
  c.Fill(0, by + 5, w, 1, kInk);
  c.Fill(0, by - 1, w, 1, kInk);
  c.Blit(bastion, (w - bastion.Width()) / 2, by + 8);
  return c;
}

PixelCanvas EditorEmpty() {
  PixelCanvas c(16, 16);
  c.Fill(0, 0, 16, 16, kGround);
  // Only the right and bottom edges are dotted, so cells set side by side share one dotted line
  // instead of showing two.
  for (int i = 0; i < 16; i += 2) {
    c.Set(i, 15, kNight);
    c.Set(15, i, kNight);
  }
  c.Set(15, 15, kSlate);
  return c;
}

PixelCanvas EditorEraser() {
  PixelCanvas c(16, 16);
  Stamp(c, 1, 2,
        {
            ".......kkkkk..",
            "......kbbbbbk.",
            ".....kbpbbbbbk",
            "....kbbbbbbbk.",
            "...kwbbbbbbk..",
            "..kwwkbbbbk...",
            ".kwwwwkbbk....",
            "kwwwwwwkk.....",
            "kwwwwwwk......",
            ".kwwwwk.......",
            "..kkkk........",
        });
  // The shared letters have no pink, so the rubber's tip is stamped in white and swapped here. The
  // blue sleeve's glint is kPale rather than kWhite and keeps its colour.
  c.Recolor(kWhite, kPinkLight);
  c.Fill(1, 14, 12, 1, kSteel);
  return c;
}

PixelCanvas AppIcon(const PixelCanvas& tank) {
  PixelCanvas c(48, 48);
  c.Fill(2, 0, 44, 48, kInk);
  c.Fill(0, 2, 48, 44, kInk);
  c.Fill(1, 1, 46, 46, kInk);
  c.Fill(2, 2, 44, 44, kGold);
  c.Fill(3, 3, 42, 42, kGoldDark);
  c.Fill(4, 4, 40, 40, kNight);
  // A brick wall along the bottom for the tank to guard.
  for (int y = 36; y < 44; ++y)
    for (int x = 4; x < 44; ++x) {
      // Two courses of three brick rows and one mortar row, the second shifted by half a brick.
      int row = (y - 36) / 4, k = (y - 36) % 4;
      bool joint = k == 3 || (x + row * 4) % 8 == 7;
      c.Set(x, y, joint ? kMortar : (k == 0 ? kBrickLight : kBrick));
    }
  for (int y = 0; y < tank.Height(); ++y)
    for (int x = 0; x < tank.Width(); ++x) {
      uint32_t p = tank.Get(x, y);
      // Transparent pixels are skipped so the night background and the wall stay visible round the
      // tank. Every other pixel becomes a 2 x 2 block, so a 16-pixel-wide tank covers columns 8 to
      // 39 and is centred in the 48-pixel icon.
      if ((p >> 24) == 0) continue;
      c.Fill(8 + 2 * x, 3 + 2 * y, 2, 2, p);
    }
  return c;
}

}  // namespace

// The set must already hold the block pictures and the player's tank frame, because the editor
// cells and the app icon read them back through Canvas. Run DrawBlocks and the tank drawing on the
// same set first.
void DrawInterface(ArtSet& set) {
  // Status column.
  set.AddUi(art::kIconEnemy, StatusTank(kSteelRamp));
  set.AddUi(art::kIconLife, StatusTank(kGoldRamp));
  set.AddUi(art::kIconLife2, StatusTank(kTealRamp));
  set.AddUi(art::kIconLevel, LevelFlag());

  // Touch controls.
  set.AddUi(art::kJoystickBase, JoystickBase());
  set.AddUi(art::kJoystickKnob, JoystickKnob());
  set.AddUi(art::kDPad, DPad());
  // The order of kDPadHighlights has to match the direction numbers: up, down, left, right.
  for (int d = 0; d < 4; ++d) set.AddUi(art::kDPadHighlights[size_t(d)], DPadHighlight(d));
  set.AddUi(art::kButtonFire, FireButton(false));
  set.AddUi(art::kButtonFirePressed, FireButton(true));
  set.AddUi(art::kModeSelect, ModeSelect());

  // Icon buttons.
  set.AddUi(art::kButtonPause, IconButton(IconPause));
  set.AddUi(art::kButtonSoundOn, IconButton(IconSoundOn));
  set.AddUi(art::kButtonSoundOff, IconButton(IconSoundOff));
  set.AddUi(art::kButtonJoystickOn, IconButton(IconJoystick));
  set.AddUi(art::kButtonJoystickOff, IconButton(IconJoystickOff));
  set.AddUi(art::kButtonMenu, IconButton(IconMenu));
  set.AddUi(art::kButtonMoreGames, IconButton(IconMoreGames));
  set.AddUi(art::kButtonRate, IconButton(IconRate));
  set.AddUi(art::kButtonShare, IconButton(IconShare));
  set.AddUi(art::kButtonBack, IconButton(IconBack));
  set.AddUi(art::kButtonHome, IconButton(IconHome));
  set.AddUi(art::kButtonPlay, IconButton(IconPlay));
  set.AddUi(art::kButtonEditor, IconButton(IconEditor));
  set.AddUi(art::kButtonClear, IconButton(IconClear));
  set.AddUi(art::kButtonClose, IconButton(IconClose));
  set.AddUi(art::kButtonVideo, IconButton(IconVideo));
  set.AddUi(art::kButtonBlank, IconButton(nullptr));
  set.AddUi(art::kButtonBlankPressed, IconButton(nullptr, true));
  set.AddUi(art::kButtonWide, Face(56, 16, kGoldRamp, false));
  set.AddUi(art::kButtonWidePressed, Face(56, 16, kGoldRamp, true));

  // Panels and screens.
  set.AddUi(art::kPopupPanel, Panel(160, 112, 14));
  set.AddUi(art::kResultBoard, Panel(220, 160, 16));
  set.AddUi(art::kPromoPanel, Panel(180, 96, 12));
  // With no title strip the well is a plain 38 x 38 square, which the next line clears to
  // transparent while keeping the frame and its inner ink line.
  PixelCanvas tile = Panel(48, 48, 0);
  tile.Fill(5, 5, 38, 38, 0);  // the promotion picture shows through
  set.AddUi(art::kPromoTile, tile);
  set.AddUi(art::kTitleCard, TitleCard());
  set.AddUi(art::kCurtainTop, Curtain(true));
  set.AddUi(art::kCurtainBottom, Curtain(false));
  set.AddUi(art::kHeadingVictory, Lettering({"VICTORY"}, 3, kGoldHi, kGold));
  set.AddUi(art::kHeadingGameOver, Lettering({"GAME OVER"}, 3, kRedHi, kRed));
  set.AddUi(art::kTitleLogo, TitleLogo());
  set.AddUi(art::kBackdrop, Backdrop());

  // The game-over sign pulses from deep red to white-hot and back.
  constexpr uint32_t kPulseTop[4] = {kRedLight, kRedHi, kFlash, kRedHi};
  constexpr uint32_t kPulseBottom[4] = {kRedDark, kRed, kRedLight, kRed};
  std::vector<PixelCanvas> pulse;
  for (int f = 0; f < 4; ++f)
    pulse.push_back(Lettering({"GAME", "OVER"}, 3, kPulseTop[f], kPulseBottom[f]));
  set.AddClip(art::kGameOverAni, pulse, 6, true, false);

  // Level select.
  set.AddUi(art::kLevelButton, LevelButton(false, false));
  set.AddUi(art::kLevelButtonPressed, LevelButton(true, false));
  set.AddUi(art::kLevelButtonLocked, LevelButton(false, true));
  set.AddUi(art::kArrowLeft, Arrow(false));
  set.AddUi(art::kArrowRight, Arrow(true));

  // Map editor palette: the cells show the board's own squares.
  set.AddUi(art::kEditorEmpty, EditorEmpty());
  PixelCanvas brick(16, 16);
  // Picture indices are one below the block codes in DrawBlocks: 8, 9, 22 and 23 are codes 9, 10,
  // 23 and 24, the brick quarters 0 to 3. They go top left, top right, bottom left and bottom
  // right. Likewise 10 is stone, 12 water and 36 tree.
  brick.Blit(set.Canvas(art::BlockPictureName(8)), 0, 0);
  brick.Blit(set.Canvas(art::BlockPictureName(9)), 8, 0);
  brick.Blit(set.Canvas(art::BlockPictureName(22)), 0, 8);
  brick.Blit(set.Canvas(art::BlockPictureName(23)), 8, 8);
  set.AddUi(art::kEditorBrick, brick);
  set.AddUi(art::kEditorStone, set.Canvas(art::BlockPictureName(10)));
  // The tree has gaps between its leaves, so it is laid over an empty cell to give them a floor.
  PixelCanvas tree = EditorEmpty();
  tree.Blit(set.Canvas(art::BlockPictureName(36)), 0, 0);
  set.AddUi(art::kEditorTree, tree);
  set.AddUi(art::kEditorWater, set.Canvas(art::BlockPictureName(12)));
  set.AddUi(art::kEditorEraser, EditorEraser());

  PixelCanvas icon = AppIcon(set.Canvas(art::FrameName(art::PlayerStateName(4), 0)));
  set.Add(icon.ToPicture(std::string(art::kAppIcon), {0.5f, 0.5f}, 1));
}

}  // namespace tb
