#pragma once

#include <string>

struct SDL_Surface;

namespace tb {

// Sets SDL_image's PNG and JPEG decoders up, once, from whichever thread asks first: the
// network's worker decodes downloaded pictures while the frame thread may write a PNG.
void StartImageDecoders();

// Writes the surface as a PNG file; false, with the reason logged, when it cannot.
bool WritePngFile(SDL_Surface* surface, const std::string& path);

}  // namespace tb
