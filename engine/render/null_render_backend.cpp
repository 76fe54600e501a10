/*
 * Estimates text size without a font: UTF-8 continuation bytes are skipped, so each code point
 * counts as one character.
 */
#include "engine/render/null_render_backend.h"

namespace tb {

Vector2 NullRenderBackend::MeasureText(std::string_view text, float size, FontStyle style) {
  int codePoints = 0;
  for (unsigned char c : text) codePoints += (c & 0xC0) != 0x80;
  const float advance = style == FontStyle::Bold ? 0.65f : 0.6f;
  return {codePoints * size * advance, size * 1.17f};
}

}  // namespace tb
