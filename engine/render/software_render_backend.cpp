#include "engine/render/software_render_backend.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/render/pass_bounds.h"

namespace tb {

namespace {

constexpr uint64_t kTextKeepFrames = 120;
constexpr size_t kTextCacheLimit = 1024;

uint32_t Channel(float v) {
  return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// x / 255, rounded, for x in [0, 255 × 255].
inline uint32_t Div255(uint32_t x) {
  return (x + 1 + (x >> 8)) >> 8;
}

// SDL's "blend" mode: rgb = src × a + dst × (1 − a), alpha = a + dst alpha × (1 − a).
inline uint32_t Blend(uint32_t dst, uint32_t src) {
  const uint32_t a = src >> 24;
  if (a == 255) return src;
  if (a == 0) return dst;
  const uint32_t ia = 255 - a;
  uint32_t rb = (src & 0x00FF00FFu) * a + (dst & 0x00FF00FFu) * ia;
  rb = ((rb + 0x00010001u + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  const uint32_t g = Div255(((src >> 8) & 0xFF) * a + ((dst >> 8) & 0xFF) * ia);
  const uint32_t outA = a + Div255((dst >> 24) * ia);
  return (outA << 24) | rb | (g << 8);
}

struct Tint {
  uint32_t r, g, b, a;
  bool plain;
};

inline uint32_t Modulate(uint32_t c, const Tint& t) {
  if (t.plain) return c;
  const uint32_t a = Div255((c >> 24) * t.a);
  const uint32_t r = Div255(((c >> 16) & 0xFF) * t.r);
  const uint32_t g = Div255(((c >> 8) & 0xFF) * t.g);
  const uint32_t b = Div255((c & 0xFF) * t.b);
  return (a << 24) | (r << 16) | (g << 8) | b;
}

// Packed lerp of two pixels by w/256.
inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t w) {
  const uint32_t iw = 256 - w;
  const uint32_t rb = (((a & 0x00FF00FFu) * iw + (b & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
  const uint32_t ag =
      ((((a >> 8) & 0x00FF00FFu) * iw + ((b >> 8) & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
  return rb | (ag << 8);
}

void Fill(Image& image, int x0, int y0, int x1, int y1, uint32_t argb) {
  x0 = std::clamp(x0, 0, image.width);
  x1 = std::clamp(x1, 0, image.width);
  y0 = std::clamp(y0, 0, image.height);
  y1 = std::clamp(y1, 0, image.height);
  if (x0 >= x1 || y0 >= y1) return;
  uint32_t* first = image.pixels.data() + static_cast<size_t>(y0) * image.width + x0;
  std::fill(first, first + (x1 - x0), argb);
  // The library's copy is faster than a store loop the compiler may not widen.
  for (int y = y0 + 1; y < y1; ++y) {
    std::memcpy(first + static_cast<size_t>(y - y0) * image.width, first,
                static_cast<size_t>(x1 - x0) * 4);
  }
}

// Cosine and sine of a counter-clockwise angle, exact for whole quarter turns.
void Turn(float degrees, double& c, double& s) {
  double d = std::fmod(static_cast<double>(degrees), 360.0);
  if (d < 0) d += 360;
  if (d == 0) {
    c = 1, s = 0;
  } else if (d == 90) {
    c = 0, s = 1;
  } else if (d == 180) {
    c = -1, s = 0;
  } else if (d == 270) {
    c = 0, s = -1;
  } else {
    const double r = d * 3.14159265358979323846 / 180;
    c = std::cos(r), s = std::sin(r);
  }
}

// Draws one quad. A destination pixel is covered when its centre maps inside the source
// rectangle; on screen (y down) a counter-clockwise turn by θ maps (x, y) to
// (x cos θ + y sin θ, −x sin θ + y cos θ) about the pivot.
// Rows of the destination a draw may touch: [y0, y1).
struct RowClip {
  int y0;
  int y1;
};

template <bool kLinear>
void DrawQuadTo(Image& dst, const Image* src, const DrawQuad& q, RowClip clip) {
  const Tint tint{Channel(q.tint.r), Channel(q.tint.g), Channel(q.tint.b), Channel(q.tint.a),
                  false};
  if (tint.a == 0 || q.w <= 0 || q.h <= 0) return;
  Tint t = tint;
  t.plain = t.r == 255 && t.g == 255 && t.b == 255 && t.a == 255;

  int sx0 = 0, sy0 = 0, sw = 1, sh = 1;
  if (src) {
    sx0 = std::max(q.source.x, 0);
    sy0 = std::max(q.source.y, 0);
    sw = std::min(q.source.x + q.source.w, src->width) - sx0;
    sh = std::min(q.source.y + q.source.h, src->height) - sy0;
    if (sw <= 0 || sh <= 0) return;
  }
  double c, s;
  Turn(q.rotation, c, s);
  const double cx = q.x + q.pivotX;
  const double cy = q.y + q.pivotY;

  int bx0, by0, bx1, by1;
  if (s == 0 && c == 1) {
    bx0 = static_cast<int>(std::ceil(q.x - 0.5));
    by0 = static_cast<int>(std::ceil(q.y - 0.5));
    bx1 = static_cast<int>(std::ceil(q.x + q.w - 0.5));
    by1 = static_cast<int>(std::ceil(q.y + q.h - 0.5));
  } else {
    double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30;
    for (int corner = 0; corner < 4; ++corner) {
      const double vx = (corner & 1 ? q.w : 0) - q.pivotX;
      const double vy = (corner & 2 ? q.h : 0) - q.pivotY;
      const double x = cx + vx * c + vy * s;
      const double y = cy - vx * s + vy * c;
      minX = std::min(minX, x), maxX = std::max(maxX, x);
      minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    bx0 = static_cast<int>(std::floor(minX));
    by0 = static_cast<int>(std::floor(minY));
    bx1 = static_cast<int>(std::ceil(maxX));
    by1 = static_cast<int>(std::ceil(maxY));
  }
  bx0 = std::max(bx0, 0);
  by0 = std::max({by0, 0, clip.y0});
  bx1 = std::min(bx1, dst.width);
  by1 = std::min({by1, dst.height, clip.y1});
  if (bx0 >= bx1 || by0 >= by1) return;

  // Texel coordinates are affine in the destination pixel: t = A·(px, py) + base.
  const double kx = sw / static_cast<double>(q.w) * (q.flipX ? -1 : 1);
  const double ky = sh / static_cast<double>(q.h) * (q.flipY ? -1 : 1);
  const double offX = q.flipX ? sw : 0;
  const double offY = q.flipY ? sh : 0;
  auto texel = [&](double px, double py, double& tx, double& ty) {
    const double vx = px + 0.5 - cx;
    const double vy = py + 0.5 - cy;
    tx = (vx * c - vy * s + q.pivotX) * kx + offX;
    ty = (vx * s + vy * c + q.pivotY) * ky + offY;
  };
  // Texel positions step in 32.32 fixed point: a 16-bit fraction rounded a full-width
  // step enough to fall a whole texel short across a wide screen, cutting quads short.
  constexpr int kShift = 32;
  constexpr double kOne = 4294967296.0;
  // Steps that do not fit belong to quads a billionth of their texture wide: nothing to see.
  constexpr double kMaxStep = 1 << 30;
  if (std::abs(kx) > kMaxStep || std::abs(ky) > kMaxStep) return;
  const int64_t dTxX = std::llround(kx * c * kOne);
  const int64_t dTyX = std::llround(ky * s * kOne);
  const int64_t limitX = static_cast<int64_t>(sw) << kShift;
  const int64_t limitY = static_cast<int64_t>(sh) << kShift;

  auto inside = [&](int64_t tx, int64_t ty) {
    return tx >= 0 && ty >= 0 && tx < limitX && ty < limitY;
  };
  // Each row starts one step down from the previous row's start.
  const int64_t dTxY = std::llround(-kx * s * kOne);
  const int64_t dTyY = std::llround(ky * c * kOne);
  double startX, startY;
  texel(bx0, by0, startX, startY);
  int64_t rowTx = std::llround(startX * kOne);
  int64_t rowTy = std::llround(startY * kOne);
  // An upright quad covers exactly its bounding pixels; only the texel lookups step, and
  // they are kept within the source at both ends of the run.
  const bool upright = s == 0 && c == 1;
  for (int py = by0; py < by1; ++py, rowTx += dTxY, rowTy += dTyY) {
    int64_t tx = rowTx;
    int64_t ty = rowTy;
    int first = bx0;
    int last = bx1;
    if (upright) {
      // Rounding can leave an end a hair outside the source; moving the run by that hair
      // keeps every lookup inside without dropping a pixel.
      auto fit = [](int64_t& t, int64_t step, int n, int64_t limit) {
        const int64_t end = t + step * (n - 1);
        const int64_t lo = std::min(t, end), hi = std::max(t, end);
        if (lo < 0) {
          t -= lo;
        } else if (hi >= limit) {
          t -= hi - limit + 1;
        }
      };
      fit(tx, dTxX, last - first, limitX);
      ty = std::clamp<int64_t>(ty, 0, limitY - 1);
    } else {
      // A quad's row is one run of covered pixels: trim both ends, then draw without checks.
      while (first < bx1 && !inside(tx, ty)) ++first, tx += dTxX, ty += dTyX;
      while (last > first &&
             !inside(tx + dTxX * (last - 1 - first), ty + dTyX * (last - 1 - first))) {
        --last;
      }
    }
    if (first >= last) continue;
    uint32_t* row = dst.pixels.data() + static_cast<size_t>(py) * dst.width;
    if (!src) {
      const uint32_t color = Modulate(0xFFFFFFFFu, t);
      for (int px = first; px < last; ++px) row[px] = Blend(row[px], color);
      continue;
    }
    if constexpr (kLinear) {
      for (int px = first; px < last; ++px, tx += dTxX, ty += dTyX) {
        // Bilinear within the source rectangle, so neighbours in the atlas never mix in.
        const int64_t half = int64_t{1} << (kShift - 1);
        const int64_t fx = std::max<int64_t>(tx - half, 0);
        const int64_t fy = std::max<int64_t>(ty - half, 0);
        const int ix = static_cast<int>(fx >> kShift);
        const int iy = static_cast<int>(fy >> kShift);
        const uint32_t wx = static_cast<uint32_t>((fx >> (kShift - 8)) & 0xFF);
        const uint32_t wy = static_cast<uint32_t>((fy >> (kShift - 8)) & 0xFF);
        const int x0 = sx0 + std::min(ix, sw - 1);
        const int x1 = sx0 + std::min(ix + 1, sw - 1);
        const int y0 = sy0 + std::min(iy, sh - 1);
        const int y1 = sy0 + std::min(iy + 1, sh - 1);
        const uint32_t* r0 = src->pixels.data() + static_cast<size_t>(y0) * src->width;
        const uint32_t* r1 = src->pixels.data() + static_cast<size_t>(y1) * src->width;
        const uint32_t color = Lerp(Lerp(r0[x0], r0[x1], wx), Lerp(r1[x0], r1[x1], wx), wy);
        row[px] = Blend(row[px], Modulate(color, t));
      }
    } else if (dTyX == 0) {
      // Not turned: one source row for the whole run.
      const uint32_t* srow =
          src->pixels.data() + static_cast<size_t>(sy0 + (ty >> kShift)) * src->width + sx0;
      if (t.plain && dTxX == (int64_t{1} << kShift)) {
        // One to one (a cached layer, text): whole runs of opaque or clear pixels are
        // copied or skipped four at a time.
        const uint32_t* from = srow + (tx >> kShift);
        uint32_t* to = row + first;
        const int n = last - first;
        int i = 0;
        for (; i + 4 <= n; i += 4) {
          const uint32_t all = from[i] & from[i + 1] & from[i + 2] & from[i + 3];
          const uint32_t any = from[i] | from[i + 1] | from[i + 2] | from[i + 3];
          if ((all >> 24) == 255) {
            std::memcpy(to + i, from + i, 16);
          } else if ((any >> 24) != 0) {
            for (int k = i; k < i + 4; ++k) to[k] = Blend(to[k], from[k]);
          }
        }
        for (; i < n; ++i) to[i] = Blend(to[i], from[i]);
      } else if (t.plain) {
        for (int px = first; px < last; ++px, tx += dTxX) {
          row[px] = Blend(row[px], srow[tx >> kShift]);
        }
      } else {
        for (int px = first; px < last; ++px, tx += dTxX) {
          row[px] = Blend(row[px], Modulate(srow[tx >> kShift], t));
        }
      }
    } else {
      for (int px = first; px < last; ++px, tx += dTxX, ty += dTyX) {
        const uint32_t color = src->pixels[static_cast<size_t>(sy0 + (ty >> kShift)) * src->width +
                                           sx0 + (tx >> kShift)];
        row[px] = Blend(row[px], Modulate(color, t));
      }
    }
  }
}

void DrawQuadTo(Image& dst, const Image* src, const DrawQuad& q, RowClip clip) {
  if (src && q.filter == TextureFilter::Linear) {
    DrawQuadTo<true>(dst, src, q, clip);
  } else {
    DrawQuadTo<false>(dst, src, q, clip);
  }
}

// Rows a quad may cover, for skipping it cheaply outside them.
RowClip QuadRows(const DrawQuad& q) {
  if (q.rotation == 0) {
    return {static_cast<int>(std::floor(q.y)), static_cast<int>(std::ceil(q.y + q.h)) + 1};
  }
  const double reach =
      std::hypot(std::max(q.pivotX, q.w - q.pivotX), std::max(q.pivotY, q.h - q.pivotY));
  return {static_cast<int>(std::floor(q.y + q.pivotY - reach)) - 1,
          static_cast<int>(std::ceil(q.y + q.pivotY + reach)) + 1};
}

// Four pixels at a time, each 8-bit channel widened to 16 bits so one multiply serves them
// all (the compiler maps these onto the machine's vector registers where it has them).
using Bytes16 = uint8_t __attribute__((vector_size(16)));
using Lanes16 = uint16_t __attribute__((vector_size(32)));

// dst[i] = lerp(a[i], b[i], w / 256) for n pixels.
void LerpRows(uint32_t* dst, const uint32_t* a, const uint32_t* b, int n, uint16_t w) {
  if (w == 0) {
    std::memcpy(dst, a, static_cast<size_t>(n) * 4);
    return;
  }
  const Lanes16 wb = Lanes16{} + w;
  const Lanes16 wa = Lanes16{} + static_cast<uint16_t>(256 - w);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    Bytes16 va, vb;
    std::memcpy(&va, a + i, 16);
    std::memcpy(&vb, b + i, 16);
    const Lanes16 mixed =
        (__builtin_convertvector(va, Lanes16) * wa + __builtin_convertvector(vb, Lanes16) * wb) >>
        8;
    const Bytes16 out = __builtin_convertvector(mixed, Bytes16);
    std::memcpy(dst + i, &out, 16);
  }
  for (; i < n; ++i) dst[i] = Lerp(a[i], b[i], w);
}

// Scales a rectangle of one image onto a rectangle of another with bilinear filtering
// (sampling at pixel centres, clamped to the source rectangle), a few rows at a time so
// the source rows just drawn are still in cache.
class Stretcher {
 public:
  // Maps source [sx0, sx1) × [sy0, sy1) onto destination [dx0, dx1) × [dy0, dy1) but
  // writes only destination rows [rowBegin, rowEnd).
  Stretcher(Image& dst, int dx0, int dy0, int dx1, int dy1, const Image& src, int sx0, int sy0,
            int sx1, int sy1, bool blend, int rowBegin, int rowEnd)
      : _dst(dst), _src(src), _blend(blend) {
    const int dw = dx1 - dx0;
    const int dh = dy1 - dy0;
    _cx0 = std::max(dx0, 0);
    _cx1 = std::min(dx1, dst.width);
    _cy0 = std::max({dy0, 0, rowBegin});
    _cy1 = std::min({dy1, dst.height, rowEnd});
    _next = _cy0;
    if (dw <= 0 || dh <= 0 || sx1 <= sx0 || sy1 <= sy0 || _cx0 >= _cx1 || _cy0 >= _cy1) {
      _next = _cy1 = _cy0;
      return;
    }
    const double kx = (sx1 - sx0) / static_cast<double>(dw);
    const double ky = (sy1 - sy0) / static_cast<double>(dh);
    _sx0 = sx0;
    _mixed.resize(sx1 - sx0);
    for (int x = _cx0; x < _cx1; ++x) {
      _columns.push_back(MakeTap(sx0 + (x - dx0 + 0.5) * kx - 0.5, sx0, sx1 - 1));
    }
    for (int y = _cy0; y < _cy1; ++y) {
      _rows.push_back(MakeTap(sy0 + (y - dy0 + 0.5) * ky - 0.5, sy0, sy1 - 1));
    }
  }

  // The source rows [first, second) that the rows written are made from.
  std::pair<int, int> SourceRows() const {
    if (_rows.empty()) return {0, 0};
    int first = _rows.front().i0, last = _rows.front().i1;
    for (const Tap& row : _rows) first = std::min(first, row.i0), last = std::max(last, row.i1);
    return {first, last + 1};
  }

  // Writes every output row whose source rows all lie above sourceRowEnd.
  void RowsBefore(int sourceRowEnd) {
    while (_next < _cy1 && _rows[_next - _cy0].i1 < sourceRowEnd) {
      if (_blend) {
        Row<true>(_next);
      } else {
        Row<false>(_next);
      }
      ++_next;
    }
  }

 private:
  struct Tap {
    int i0, i1;
    uint16_t w;
  };
  static Tap MakeTap(double t, int lo, int hi) {
    const double f = std::floor(t);
    const int i = static_cast<int>(f);
    const auto w = static_cast<uint16_t>(std::lround((t - f) * 256));
    Tap out{std::clamp(i, lo, hi), std::clamp(i + 1, lo, hi), w};
    if (out.w >= 256) out = {out.i1, out.i1, 0};
    return out;
  }

  // Vertical first over the source columns in use (a straight run, four pixels at a
  // step), then horizontal through the column taps.
  template <bool kBlend>
  void Row(int y) {
    const Tap& row = _rows[y - _cy0];
    const uint32_t* r0 = _src.pixels.data() + static_cast<size_t>(row.i0) * _src.width + _sx0;
    const uint32_t* r1 = _src.pixels.data() + static_cast<size_t>(row.i1) * _src.width + _sx0;
    LerpRows(_mixed.data(), r0, r1, static_cast<int>(_mixed.size()), row.w);
    const uint32_t* m = _mixed.data() - _sx0;
    uint32_t* out = _dst.pixels.data() + static_cast<size_t>(y) * _dst.width;
    for (int x = _cx0; x < _cx1; ++x) {
      const Tap& col = _columns[x - _cx0];
      const uint32_t color = Lerp(m[col.i0], m[col.i1], col.w);
      if constexpr (kBlend) {
        out[x] = Blend(out[x], color);
      } else {
        out[x] = color;
      }
    }
  }

  Image& _dst;
  const Image& _src;
  bool _blend;
  int _cx0 = 0, _cx1 = 0, _cy0 = 0, _cy1 = 0;
  int _next = 0;
  int _sx0 = 0;
  std::vector<uint32_t> _mixed;  // one row of vertically filtered source pixels
  std::vector<Tap> _columns;
  std::vector<Tap> _rows;
};

}  // namespace

SoftwareRenderBackend::SoftwareRenderBackend(PixelSize size, std::unique_ptr<TextRasterizer> text)
    : _text(std::move(text)) {
  _output.width = std::max(1, size.width);
  _output.height = std::max(1, size.height);
  _output.pixels.assign(static_cast<size_t>(_output.width) * _output.height, 0xFF000000u);
}

SoftwareRenderBackend::~SoftwareRenderBackend() = default;

Image* SoftwareRenderBackend::Texture(TextureId id) {
  if (id <= 0 || id >= static_cast<TextureId>(_textures.size())) return nullptr;
  return _textures[id].get();
}

void SoftwareRenderBackend::CreateTexture(TextureId id, int width, int height,
                                          const uint32_t* pixels) {
  if (id <= 0 || width <= 0 || height <= 0) return;
  if (id >= static_cast<TextureId>(_textures.size())) {
    _textures.resize(id + 1);
    _isTarget.resize(id + 1, false);
    _contentSerial.resize(id + 1, 0);
  }
  _isTarget[id] = pixels == nullptr;
  _contentSerial[id] = _nextSerial++;
  ForgetOpaque(id);
  auto image = std::make_unique<Image>();
  image->width = width;
  image->height = height;
  if (pixels) {
    image->pixels.assign(pixels, pixels + static_cast<size_t>(width) * height);
  } else {
    image->pixels.assign(static_cast<size_t>(width) * height, 0);
  }
  _textures[id] = std::move(image);
}

void SoftwareRenderBackend::CreateTarget(TextureId id, int width, int height) {
  CreateTexture(id, width, height, nullptr);
}

void SoftwareRenderBackend::DestroyTexture(TextureId id) {
  if (Texture(id)) _textures[id].reset();
  ForgetOpaque(id);
}

void SoftwareRenderBackend::ForgetOpaque(TextureId id) {
  auto first = _opaque.lower_bound(std::make_tuple(id, INT_MIN, INT_MIN, INT_MIN, INT_MIN));
  auto end = _opaque.lower_bound(std::make_tuple(id + 1, INT_MIN, INT_MIN, INT_MIN, INT_MIN));
  _opaque.erase(first, end);
}

bool SoftwareRenderBackend::Opaque(const TextureRegion& region) {
  const Image* image = Texture(region.texture);
  if (!image || _isTarget[region.texture]) return false;
  if (region.x < 0 || region.y < 0 || region.w <= 0 || region.h <= 0 ||
      region.x + region.w > image->width || region.y + region.h > image->height) {
    return false;
  }
  const auto key = std::make_tuple(region.texture, region.x, region.y, region.w, region.h);
  if (auto it = _opaque.find(key); it != _opaque.end()) return it->second;
  bool opaque = true;
  for (int y = region.y; y < region.y + region.h && opaque; ++y) {
    const uint32_t* row = image->pixels.data() + static_cast<size_t>(y) * image->width;
    for (int x = region.x; x < region.x + region.w; ++x) {
      if ((row[x] >> 24) != 255) {
        opaque = false;
        break;
      }
    }
  }
  _opaque.emplace(key, opaque);
  return opaque;
}

void SoftwareRenderBackend::FindCovers(const DrawPass& overlay) {
  _coverOfRow.clear();
  const std::vector<DrawPass::Command>& commands = overlay.Commands();
  const int width = _output.width;
  const int height = _output.height;
  for (size_t i = 0; i < commands.size(); ++i) {
    if (commands[i].isText) continue;
    const DrawQuad& q = overlay.Quads()[commands[i].index];
    // A cover is upright, not see-through and spans the width. Pixels whose centres lie
    // within 0.1 of an edge are left out: the drawing's fixed-point stepping may miss them.
    if (q.rotation != 0 || Channel(q.tint.a) != 255) continue;
    if (q.x > 0.4f || q.x + q.w < width - 0.4f) continue;
    if (q.source.texture && !Opaque(q.source)) continue;
    const int first = std::max(0, static_cast<int>(std::ceil(q.y - 0.4f)));
    const int end = std::min(height, static_cast<int>(std::floor(q.y + q.h - 0.6f)) + 1);
    if (first >= end) continue;
    if (_coverOfRow.empty()) _coverOfRow.assign(static_cast<size_t>(height), -1);
    std::fill(_coverOfRow.begin() + first, _coverOfRow.begin() + end, static_cast<int>(i));
  }
}

std::pair<int, int> SoftwareRenderBackend::VisibleRows(int index) const {
  const int height = _output.height;
  if (_coverOfRow.empty()) return {0, height};
  int first = 0;
  while (first < height && _coverOfRow[first] > index) ++first;
  int end = height;
  while (end > first && _coverOfRow[end - 1] > index) --end;
  return {first, end};
}

void SoftwareRenderBackend::DrawToTarget(TextureId target, const DrawPass& pass) {
  Image* image = Texture(target);
  if (!image) return;
  _contentSerial[target] = _nextSerial++;
  std::memset(image->pixels.data(), 0, image->pixels.size() * 4);
  Submit(pass, *image);
}

const SoftwareRenderBackend::CachedText* SoftwareRenderBackend::Text(const DrawText& t) {
  if (!_text || t.text.empty()) return nullptr;
  const int size = std::max(1, static_cast<int>(std::lround(t.size)));
  auto key = std::make_tuple(t.text, size, t.style);
  auto it = _texts.find(key);
  if (it == _texts.end()) {
    CachedText cached;
    if (!_text->Render(t.text, size, t.style, cached.image)) return nullptr;
    it = _texts.emplace(std::move(key), std::move(cached)).first;
  }
  it->second.lastUsed = _frame;
  return &it->second;
}

void SoftwareRenderBackend::Submit(const DrawPass& pass, Image& target) {
  Submit(pass, target, 0, target.height);
}

void SoftwareRenderBackend::Submit(const DrawPass& pass, Image& target, int rowBegin, int rowEnd,
                                   bool covered, size_t commandEnd) {
  RowClip clip{rowBegin, rowEnd};
  const std::vector<DrawPass::Command>& commands = pass.Commands();
  for (size_t i = 0; i < commands.size() && i < commandEnd; ++i) {
    const DrawPass::Command& command = commands[i];
    if (covered) {
      const auto [first, end] = VisibleRows(static_cast<int>(i));
      clip = {std::max(rowBegin, first), std::min(rowEnd, end)};
      if (clip.y0 >= clip.y1) continue;
    }
    if (!command.isText) {
      const DrawQuad& q = pass.Quads()[command.index];
      const RowClip rows = QuadRows(q);
      if (rows.y1 <= clip.y0 || rows.y0 >= clip.y1) continue;
      const Image* src = q.source.texture ? Texture(q.source.texture) : nullptr;
      if (q.source.texture && !src) continue;
      DrawQuadTo(target, src, q, clip);
      continue;
    }
    const DrawText& t = pass.Texts()[command.index];
    const CachedText* cached = Text(t);
    if (!cached || t.color.a <= 0) continue;
    DrawQuad q;
    q.source = {0, 0, 0, cached->image.width, cached->image.height};
    q.x = std::round(t.x - t.alignX * cached->image.width);
    q.y = std::round(t.y - t.alignY * cached->image.height);
    q.w = static_cast<float>(cached->image.width);
    q.h = static_cast<float>(cached->image.height);
    q.tint = t.color;
    DrawQuadTo(target, &cached->image, q, clip);
  }
}

bool SoftwareRenderBackend::Bounds(const DrawPass& pass, int& x0, int& y0, int& x1, int& y1) {
  auto textSize = [this](const DrawText& t, int& width, int& height) {
    const CachedText* cached = Text(t);
    if (!cached) return false;
    width = cached->image.width;
    height = cached->image.height;
    return true;
  };
  return PassBounds<double>(pass, textSize, x0, y0, x1, y1);
}

void SoftwareRenderBackend::DrawFrame(const FrameDraw& frame) {
  ++_frame;
  const WorldView& view = frame.view;
  const Color& clear = frame.worldClear;
  const uint32_t clearRgb = (Channel(clear.r) << 16) | (Channel(clear.g) << 8) | Channel(clear.b);
  const uint32_t background = 0xFF000000u | clearRgb;
  if (_world.width != view.targetWidth || _world.height != view.targetHeight) {
    _world.width = view.targetWidth;
    _world.height = view.targetHeight;
    _world.pixels.assign(static_cast<size_t>(_world.width) * _world.height, 0);
  }
  if (frame.overlay) {
    FindCovers(*frame.overlay);
  } else {
    _coverOfRow.clear();
  }
  // Only what the world pass covers is cleared and scaled, as the window's renderer does,
  // and only on rows the overlay leaves in sight.
  const auto [seenFirst, seenEnd] = VisibleRows(-1);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (seenFirst < seenEnd && frame.world && Bounds(*frame.world, x0, y0, x1, y1)) {
    const int pad = 2;
    x0 = std::clamp(x0 - pad, 0, view.targetWidth);
    y0 = std::clamp(y0 - pad, 0, view.targetHeight);
    x1 = std::clamp(x1 + pad, 0, view.targetWidth);
    y1 = std::clamp(y1 + pad, 0, view.targetHeight);
  }
  if (seenFirst < seenEnd && frame.world && x0 < x1 && y0 < y1 && clear.a >= 1 &&
      DrawWorldOverScaledLayers(frame, {x0, y0, x1 - x0, y1 - y0}, seenFirst, seenEnd)) {
    // drawn
  } else if (seenFirst < seenEnd && frame.world && x0 < x1 && y0 < y1) {
    const int dx0 = static_cast<int>(std::lround(view.destX + x0 * view.scale));
    const int dy0 = static_cast<int>(std::lround(view.destY + y0 * view.scale));
    const int dx1 = static_cast<int>(std::lround(view.destX + x1 * view.scale));
    const int dy1 = static_cast<int>(std::lround(view.destY + y1 * view.scale));
    if (clear.a < 1) {
      Fill(_output, 0, 0, _output.width, _output.height, background);
    } else {
      // The scaled world covers its rectangle: clear only around it.
      const int w = _output.width;
      const int h = _output.height;
      const int top = std::clamp(dy0, 0, h);
      const int bottom = std::clamp(dy1, top, h);
      Fill(_output, 0, 0, w, top, background);
      Fill(_output, 0, bottom, w, h, background);
      Fill(_output, 0, top, std::clamp(dx0, 0, w), bottom, background);
      Fill(_output, std::clamp(dx1, 0, w), top, w, bottom, background);
    }
    Stretcher stretch(_output, dx0, dy0, dx1, dy1, _world, x0, y0, x1, y1, clear.a < 1, seenFirst,
                      seenEnd);
    // Only the world rows that rows in sight are made from, in bands of rows small enough
    // that drawing one and scaling it happen in cache.
    const auto [first, end] = stretch.SourceRows();
    constexpr int kBand = 32;
    for (int band = first; band < end; band += kBand) {
      const int bandEnd = std::min(band + kBand, end);
      Fill(_world, x0, band, x1, bandEnd, (Channel(clear.a) << 24) | clearRgb);
      Submit(*frame.world, _world, band, bandEnd);
      stretch.RowsBefore(bandEnd == end ? bandEnd + 1 : bandEnd);
    }
  } else if (seenFirst < seenEnd) {
    Fill(_output, 0, seenFirst, _output.width, seenEnd, background);
  }
  if (frame.overlay) Submit(*frame.overlay, _output, 0, _output.height, true);
  TrimTextCache();
}

bool SoftwareRenderBackend::DrawWorldOverScaledLayers(const FrameDraw& frame, PixelRect drawn,
                                                      int seenFirst, int seenEnd) {
  const DrawPass& world = *frame.world;
  const std::vector<DrawPass::Command>& commands = world.Commands();
  auto isLayer = [&](const DrawPass::Command& command) {
    if (command.isText) return false;
    const DrawQuad& q = world.Quads()[command.index];
    const TextureId id = q.source.texture;
    return id > 0 && id < static_cast<TextureId>(_isTarget.size()) && _isTarget[id] &&
           Texture(id) && q.rotation == 0;
  };
  size_t layers = 0;
  while (layers < commands.size() && isLayer(commands[layers])) ++layers;
  if (layers == 0) return false;
  for (size_t i = layers; i < commands.size(); ++i) {
    if (isLayer(commands[i])) return false;  // a layer over sprites: drawn the plain way
  }

  const WorldView& view = frame.view;
  const Color& clear = frame.worldClear;
  const uint32_t clearRgb = (Channel(clear.r) << 16) | (Channel(clear.g) << 8) | Channel(clear.b);
  const uint32_t background = 0xFF000000u | clearRgb;
  // The drawn part of the target onto its place as the plain way maps it (and the window
  // does); the part is in the key, so rows scaled again match the rows kept exactly.
  const int x0 = drawn.x, y0 = drawn.y, x1 = drawn.x + drawn.width, y1 = drawn.y + drawn.height;
  const int dx0 = static_cast<int>(std::lround(view.destX + x0 * view.scale));
  const int dy0 = static_cast<int>(std::lround(view.destY + y0 * view.scale));
  const int dx1 = static_cast<int>(std::lround(view.destX + x1 * view.scale));
  const int dy1 = static_cast<int>(std::lround(view.destY + y1 * view.scale));
  if (dx1 <= dx0 || dy1 <= dy0) return false;
  auto scaleRows = [&](int rowBegin, int rowEnd, size_t commandEnd) {
    Stretcher stretch(_output, dx0, dy0, dx1, dy1, _world, x0, y0, x1, y1, false, rowBegin, rowEnd);
    const auto [first, end] = stretch.SourceRows();
    constexpr int kBand = 32;
    for (int band = first; band < end; band += kBand) {
      const int bandEnd = std::min(band + kBand, end);
      Fill(_world, x0, band, x1, bandEnd, background);
      Submit(world, _world, band, bandEnd, false, commandEnd);
      stretch.RowsBefore(bandEnd == end ? bandEnd + 1 : bandEnd);
    }
  };

  std::vector<double> key = {static_cast<double>(_output.width),
                             static_cast<double>(_output.height),
                             static_cast<double>(x0),
                             static_cast<double>(y0),
                             static_cast<double>(x1),
                             static_cast<double>(y1),
                             static_cast<double>(dx0),
                             static_cast<double>(dy0),
                             static_cast<double>(dx1),
                             static_cast<double>(dy1),
                             static_cast<double>(background)};
  for (size_t i = 0; i < layers; ++i) {
    const DrawQuad& q = world.Quads()[commands[i].index];
    const TextureRegion& s = q.source;
    key.insert(key.end(),
               {static_cast<double>(s.texture), static_cast<double>(_contentSerial[s.texture]),
                static_cast<double>(s.x), static_cast<double>(s.y), static_cast<double>(s.w),
                static_cast<double>(s.h), q.x, q.y, q.w, q.h, q.tint.r, q.tint.g, q.tint.b,
                q.tint.a, static_cast<double>(q.filter), static_cast<double>(q.flipX),
                static_cast<double>(q.flipY)});
  }
  const int w = _output.width, h = _output.height;
  if (key != _scaledLayersKey) {
    const int top = std::clamp(dy0, 0, h), bottom = std::clamp(dy1, top, h);
    Fill(_output, 0, 0, w, top, background);
    Fill(_output, 0, bottom, w, h, background);
    Fill(_output, 0, top, std::clamp(dx0, 0, w), bottom, background);
    Fill(_output, std::clamp(dx1, 0, w), top, w, bottom, background);
    scaleRows(0, h, layers);
    _scaledLayers = _output;
    _scaledLayersKey = std::move(key);
  } else {
    std::memcpy(_output.pixels.data() + static_cast<size_t>(seenFirst) * w,
                _scaledLayers.pixels.data() + static_cast<size_t>(seenFirst) * w,
                static_cast<size_t>(seenEnd - seenFirst) * w * 4);
  }
  if (layers == commands.size()) return true;

  // Output rows whose filtering reads a target row that a sprite or a text touches, a row
  // of margin on each side, merged into runs.
  const double perRow = (dy1 - dy0) / static_cast<double>(y1 - y0);
  std::vector<std::pair<int, int>> rows;
  for (size_t i = layers; i < commands.size(); ++i) {
    int top = 0, bottom = 0;
    if (commands[i].isText) {
      const DrawText& t = world.Texts()[commands[i].index];
      const CachedText* cached = Text(t);
      if (!cached) continue;
      top = static_cast<int>(std::floor(t.y - t.alignY * cached->image.height)) - 1;
      bottom = top + cached->image.height + 3;
    } else {
      const RowClip r = QuadRows(world.Quads()[commands[i].index]);
      top = r.y0;
      bottom = r.y1;
    }
    const int first =
        std::max(seenFirst, static_cast<int>(std::floor(dy0 + (top - 1 - y0) * perRow)) - 1);
    const int end =
        std::min(seenEnd, static_cast<int>(std::ceil(dy0 + (bottom + 1 - y0) * perRow)) + 1);
    if (first < end) rows.emplace_back(first, end);
  }
  std::sort(rows.begin(), rows.end());
  for (size_t i = 0; i < rows.size();) {
    int first = rows[i].first, end = rows[i].second;
    for (++i; i < rows.size() && rows[i].first <= end; ++i) end = std::max(end, rows[i].second);
    scaleRows(first, end, commands.size());
  }
  return true;
}

void SoftwareRenderBackend::TrimTextCache() {
  if (_texts.size() < 64) return;
  const bool full = _texts.size() > kTextCacheLimit;
  for (auto it = _texts.begin(); it != _texts.end();) {
    if (_frame - it->second.lastUsed > kTextKeepFrames || (full && it->second.lastUsed != _frame)) {
      it = _texts.erase(it);
    } else {
      ++it;
    }
  }
}

Vector2 SoftwareRenderBackend::MeasureText(std::string_view text, float size, FontStyle style) {
  const int pixels = std::max(1, static_cast<int>(std::lround(size)));
  if (_text) return _text->Measure(text, pixels, style);
  return {text.size() * pixels * 0.6f, pixels * 1.17f};
}

bool SoftwareRenderBackend::ReadPixels(Image& out) {
  out = _output;
  return true;
}

}  // namespace tb
