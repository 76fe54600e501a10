/*
 * Draws shapes, string art and other canvases into one row-major pixel array, then copies that
 * array into a Picture. Shapes, stamps and blits all write through Set, whose bounds check does
 * the clipping, while Outline and Recolor work on the array directly. Drawing replaces what is
 * there, so later calls cover earlier ones; Blit alone mixes colours by alpha. ToPicture takes a
 * snapshot, so drawing done after it doesn't reach that picture.
 */
#include "art/pixel_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tb {

PixelPalette::PixelPalette(std::initializer_list<std::pair<char, uint32_t>> entries) {
  _colors.fill(0);
  for (auto [key, color] : entries) With(key, color);
}

PixelPalette& PixelPalette::With(char key, uint32_t color) {
  // The mask keeps the index inside the 128 entries, and the lookup masks the same way. Byte 0xC1
  // therefore shares the entry of 'A' (0x41).
  _colors[static_cast<unsigned char>(key) & 127] = color;
  return *this;
}

// A negative size becomes 0, giving an empty canvas on which Get returns 0 and Set does nothing.
PixelCanvas::PixelCanvas(int width, int height)
    : _width(std::max(width, 0)),
      _height(std::max(height, 0)),
      _pixels(size_t(_width) * size_t(_height), 0) {}

uint32_t PixelCanvas::Get(int x, int y) const {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return 0;
  return _pixels[size_t(y) * _width + x];
}

void PixelCanvas::Set(int x, int y, uint32_t color) {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return;
  _pixels[size_t(y) * _width + x] = color;
}

void PixelCanvas::Tint(int x, int y, uint32_t color) {
  if (IsOpaque(x, y)) Set(x, y, color);
}

void PixelCanvas::Fill(int x, int y, int w, int h, uint32_t color) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) Set(i, j, color);
}

void PixelCanvas::Frame(int x, int y, int w, int h, uint32_t color) {
  // Without this check a zero height would still paint the one-pixel top and bottom rows.
  if (w <= 0 || h <= 0) return;
  Fill(x, y, w, 1, color);
  Fill(x, y + h - 1, w, 1, color);
  Fill(x, y, 1, h, color);
  Fill(x + w - 1, y, 1, h, color);
}

void PixelCanvas::Bevel(int x, int y, int w, int h, uint32_t face, uint32_t light, uint32_t dark) {
  Fill(x, y, w, h, face);
  Fill(x, y, w, 1, light);
  Fill(x, y, 1, h, light);
  // The dark edges go last, so they own the top-right and bottom-left corners.
  Fill(x, y + h - 1, w, 1, dark);
  Fill(x + w - 1, y, 1, h, dark);
}

void PixelCanvas::Line(int x0, int y0, int x1, int y1, uint32_t color) {
  int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  // Bresenham's error term, in integers for any direction. From (0, 0) to (3, 1) it starts at 3 -
  // 1 = 2 and paints (0, 0), (1, 0), (2, 1), (3, 1).
  int err = dx + dy;
  for (;;) {
    Set(x0, y0, color);
    if (x0 == x1 && y0 == y1) break;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void PixelCanvas::Disc(float cx, float cy, float radius, uint32_t color) {
  // A negative inner radius means no hole; 0 would drop a pixel centred exactly on (cx, cy).
  Ring(cx, cy, radius, -1, color);
}

void PixelCanvas::Ring(float cx, float cy, float outer, float inner, uint32_t color) {
  int x0 = int(std::floor(cx - outer)), x1 = int(std::ceil(cx + outer));
  int y0 = int(std::floor(cy - outer)), y1 = int(std::ceil(cy + outer));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      float d2 = dx * dx + dy * dy;
      if (d2 <= outer * outer && (inner < 0 || d2 > inner * inner)) Set(x, y, color);
    }
  }
}

void PixelCanvas::Stamp(int x, int y, std::initializer_list<std::string_view> rows,
                        const PixelPalette& palette) {
  int j = 0;
  for (std::string_view row : rows) {
    for (size_t i = 0; i < row.size(); ++i) {
      uint32_t c = palette[row[i]];
      if ((c >> 24) != 0) Set(x + int(i), y + j, c);
    }
    ++j;
  }
}

void PixelCanvas::Stamp(int x, int y, const std::vector<std::string>& rows,
                        const PixelPalette& palette) {
  for (size_t j = 0; j < rows.size(); ++j) {
    for (size_t i = 0; i < rows[j].size(); ++i) {
      uint32_t c = palette[rows[j][i]];
      if ((c >> 24) != 0) Set(x + int(i), y + int(j), c);
    }
  }
}

void PixelCanvas::Blit(const PixelCanvas& source, int x, int y) {
  for (int j = 0; j < source.Height(); ++j) {
    for (int i = 0; i < source.Width(); ++i) {
      uint32_t s = source.Get(i, j);
      uint32_t a = s >> 24;
      if (a == 0) continue;
      if (a == 255) {
        Set(x + i, y + j, s);
        continue;
      }
      // Partial alpha only comes from glow effects; blend straight over.
      uint32_t d = Get(x + i, y + j);
      uint32_t da = d >> 24;
      auto mix = [&](int shift) {
        uint32_t sc = (s >> shift) & 255, dc = (d >> shift) & 255;
        return ((sc * a + dc * (255 - a)) / 255) << shift;
      };
      // Over an opaque pixel this gives a + (255 - a) = 255, so it stays opaque.
      uint32_t outA = a + da * (255 - a) / 255;
      Set(x + i, y + j, (outA << 24) | mix(16) | mix(8) | mix(0));
    }
  }
}

void PixelCanvas::Outline(uint32_t color) {
  // Neighbours are read from the untouched pixels; writing in place would make each new border
  // pixel count as opaque and spread the border.
  std::vector<uint32_t> out = _pixels;
  for (int y = 0; y < _height; ++y) {
    for (int x = 0; x < _width; ++x) {
      if (IsOpaque(x, y)) continue;
      if (IsOpaque(x - 1, y) || IsOpaque(x + 1, y) || IsOpaque(x, y - 1) || IsOpaque(x, y + 1))
        out[size_t(y) * _width + x] = color;
    }
  }
  _pixels = std::move(out);
}

void PixelCanvas::Recolor(uint32_t from, uint32_t to) {
  // Alpha is part of the match: the same RGB with another alpha stays.
  std::replace(_pixels.begin(), _pixels.end(), from, to);
}

void PixelCanvas::MirrorLeftToRight() {
  // An odd width keeps its middle column: at width 5, columns 0 and 1 go to 4 and 3.
  for (int y = 0; y < _height; ++y)
    for (int x = 0; x < _width / 2; ++x) Set(_width - 1 - x, y, Get(x, y));
}

Picture PixelCanvas::ToPicture(std::string name, Vector2 pivot, float pixelsPerUnit) const {
  Picture p;
  p.name = std::move(name);
  p.width = _width;
  p.height = _height;
  p.pixels = _pixels;
  p.pivot = pivot;
  p.pixelsPerUnit = pixelsPerUnit;
  return p;
}

}  // namespace tb
