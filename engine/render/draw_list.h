#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/vector2.h"

namespace tb {

// Textures are named by the renderer, not by a backend, so one frame can be replayed on
// another backend (a screenshot on the software renderer) without translating ids.
// 0 names no texture: a quad without one is a filled rectangle of its tint.
using TextureId = int32_t;

struct TextureRegion {
  TextureId texture = 0;
  int x = 0;  // source rectangle in texture pixels, origin top-left
  int y = 0;
  int w = 0;
  int h = 0;
};

enum class TextureFilter : uint8_t { Nearest, Linear };

// One textured rectangle in the pixels of the pass it belongs to (origin top-left, y down).
struct DrawQuad {
  TextureRegion source;
  float x = 0;
  float y = 0;
  float w = 0;
  float h = 0;
  // Rotation centre, measured from the destination's top-left corner.
  float pivotX = 0;
  float pivotY = 0;
  float rotation = 0;  // degrees, counter-clockwise as seen on screen
  bool flipX = false;
  bool flipY = false;
  TextureFilter filter = TextureFilter::Nearest;
  Color tint;
};

enum class FontStyle : uint8_t { Regular, Bold };

struct DrawText {
  std::string text;  // UTF-8, one line
  float size = 16;   // font size in pass pixels
  float x = 0;       // anchor point in pass pixels
  float y = 0;
  // Which point of the text's box sits on the anchor: (0, 0) its top-left corner,
  // (0.5, 0.5) its centre, (1, 1) its bottom-right corner.
  float alignX = 0.5f;
  float alignY = 0.5f;
  FontStyle style = FontStyle::Regular;
  Color color;
};

// Everything one pass draws. Commands are drawn by ascending sorting order and, within
// one order, in the order they were added.
class DrawPass {
 public:
  struct Command {
    int order;
    uint32_t serial;
    bool isText;
    uint32_t index;  // into Quads() or Texts()
  };

  void Clear() {
    _quads.clear();
    _texts.clear();
    _commands.clear();
    _sorted = true;
  }
  void Add(const DrawQuad& quad, int order) {
    Push(order, false, static_cast<uint32_t>(_quads.size()));
    _quads.push_back(quad);
  }
  void Add(DrawText text, int order) {
    Push(order, true, static_cast<uint32_t>(_texts.size()));
    _texts.push_back(std::move(text));
  }

  // Sorted on first use after a change.
  const std::vector<Command>& Commands() const;
  const std::vector<DrawQuad>& Quads() const { return _quads; }
  const std::vector<DrawText>& Texts() const { return _texts; }
  bool Empty() const { return _commands.empty(); }

 private:
  void Push(int order, bool isText, uint32_t index) {
    uint32_t serial = static_cast<uint32_t>(_commands.size());
    if (!_commands.empty() && order < _commands.back().order) _sorted = false;
    _commands.push_back({order, serial, isText, index});
  }

  std::vector<DrawQuad> _quads;
  std::vector<DrawText> _texts;
  mutable std::vector<Command> _commands;
  mutable bool _sorted = true;
};

}  // namespace tb
