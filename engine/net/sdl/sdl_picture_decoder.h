#pragma once

#include <optional>
#include <span>

#include "engine/image/picture.h"
#include "engine/net/picture_header.h"

namespace tb {

// Decodes a PNG or JPEG with SDL2_image, forcing the decoder of the format the header
// named, into 0xAARRGGBB pixels, top row first.
std::optional<Picture> DecodePictureWithSdl(std::span<const uint8_t> bytes,
                                            const PictureInfo& info);

// Makes DecodePictureWithSdl the decoder of every HTTP client created from now on. It runs
// on the network's worker thread; SDL_image decodes from memory without touching video.
void InstallSdlPictureDecoder();

}  // namespace tb
