#pragma once

#include "engine/image/picture.h"

namespace tb {

// Resamples the picture (nearest neighbour) so its longer side is at most `maxSide`,
// keeping its shape and the size it shows at (pixels per unit scale with it). Pictures
// already small enough, or whose pixels do not match their size, are left as they are.
void ShrinkToSide(Picture& picture, int maxSide);

}  // namespace tb
