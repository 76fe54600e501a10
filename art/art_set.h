#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "art/pixel_canvas.h"
#include "engine/image/picture.h"
#include "engine/render/scene/animation_clip.h"

namespace tb {

// What the drawing code fills: pictures in drawing order and the clips that play them.
class ArtSet {
 public:
  void Add(Picture picture) { _pictures.push_back(std::move(picture)); }
  // A world picture centred on its object.
  void AddWorld(std::string_view name, const PixelCanvas& canvas, Vector2 pivot = {0.5f, 0.5f});
  // An interface picture at the chunky interface scale.
  void AddUi(std::string_view name, const PixelCanvas& canvas);
  // Adds the frames as pictures "clip/0", "clip/1", ... and a clip that plays them.
  void AddClip(std::string_view clip, const std::vector<PixelCanvas>& frames, float framesPerSecond,
               bool loop, bool world);

  // A picture drawn earlier, for art that reuses another (the editor shows the blocks).
  PixelCanvas Canvas(std::string_view name) const;

  std::vector<Picture>& Pictures() { return _pictures; }
  std::vector<AnimationClip>& Animations() { return _animations; }

 private:
  std::vector<Picture> _pictures;
  std::vector<AnimationClip> _animations;
};

// The drawing code, one family of pictures per source file.
void DrawBlocks(ArtSet& set);
void DrawTanks(ArtSet& set);
void DrawEffects(ArtSet& set);
void DrawGifts(ArtSet& set);
void DrawInterface(ArtSet& set);

}  // namespace tb
