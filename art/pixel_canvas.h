#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/image/picture.h"

namespace tb {

// A fixed hash of a pixel position, for speckles and dithering that come out the same on
// every run and every machine.
constexpr uint32_t PixelHash(int x, int y, uint32_t seed) {
  uint32_t h = uint32_t(x) * 0x8DA6B343u ^ uint32_t(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
  h ^= h >> 13;
  h *= 0x5BD1E995u;
  h ^= h >> 15;
  return h;
}

// Maps the characters of a string-art grid to colours; '.' and ' ' stay transparent.
class PixelPalette {
 public:
  PixelPalette() { _colors.fill(0); }
  PixelPalette(std::initializer_list<std::pair<char, uint32_t>> entries);
  PixelPalette& With(char key, uint32_t color);
  uint32_t operator[](char key) const { return _colors[static_cast<unsigned char>(key) & 127]; }

 private:
  std::array<uint32_t, 128> _colors;
};

// A small RGBA drawing surface for building pictures: y grows downwards, (0, 0) is the
// top-left pixel, and every call clips to the surface so shapes may overhang its edges.
class PixelCanvas {
 public:
  PixelCanvas(int width, int height);

  int Width() const { return _width; }
  int Height() const { return _height; }
  uint32_t Get(int x, int y) const;
  bool IsOpaque(int x, int y) const { return (Get(x, y) >> 24) != 0; }

  void Set(int x, int y, uint32_t color);
  // Paints only where the surface is already opaque (shading inside a shape).
  void Tint(int x, int y, uint32_t color);
  void Fill(int x, int y, int w, int h, uint32_t color);
  void Frame(int x, int y, int w, int h, uint32_t color);
  // A raised box: light top and left edges, dark bottom and right edges.
  void Bevel(int x, int y, int w, int h, uint32_t face, uint32_t light, uint32_t dark);
  void Line(int x0, int y0, int x1, int y1, uint32_t color);
  // Pixel centres within `radius` of (cx, cy); half-pixel centres give even-sized discs.
  void Disc(float cx, float cy, float radius, uint32_t color);
  void Ring(float cx, float cy, float outer, float inner, uint32_t color);
  // Draws a string-art grid with its top-left pixel at (x, y).
  void Stamp(int x, int y, std::initializer_list<std::string_view> rows,
             const PixelPalette& palette);
  void Stamp(int x, int y, const std::vector<std::string>& rows, const PixelPalette& palette);
  // Alpha-over copy of another canvas.
  void Blit(const PixelCanvas& source, int x, int y);
  // Surrounds every opaque region with a one-pixel border (4-neighbourhood).
  void Outline(uint32_t color);
  // Replaces one exact colour by another everywhere.
  void Recolor(uint32_t from, uint32_t to);
  void MirrorLeftToRight();  // copies the left half onto the right half, mirrored
  void Clear() { _pixels.assign(_pixels.size(), 0); }

  Picture ToPicture(std::string name, Vector2 pivot, float pixelsPerUnit) const;

 private:
  int _width;
  int _height;
  std::vector<uint32_t> _pixels;
};

}  // namespace tb
