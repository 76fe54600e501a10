#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "engine/render/draw_list.h"

namespace tb {

class Renderer;

// Where a picture is in the renderer's atlases; nullopt for an unknown name.
using PictureLookup = std::function<std::optional<TextureRegion>(std::string_view name)>;

// Adds every live canvas to an overlay pass of outputWidth × outputHeight pixels (the
// screen's pixels may be fewer on a HiDPI display), back to front, each at its canvas's
// sorting order. An image is its picture stretched over its rectangle, or a rectangle of
// its colour without one; a text is one line placed by its alignment. What a RectMask
// clips is cut away from images and leaves out texts whose anchor point it hides.
void DrawUi(DrawPass& overlay, int outputWidth, int outputHeight, const PictureLookup& lookup);

// Makes the renderer draw the UI over the world in every frame; returns the source id.
int AttachUiToRenderer(Renderer& renderer);

}  // namespace tb
