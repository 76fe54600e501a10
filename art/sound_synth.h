#pragma once

#include <vector>

#include "engine/audio/sound_clip.h"

namespace tb {

// Synthesises every named sound of art/art_names.h: 8-bit style square, triangle and
// noise voices with pitch sweeps and envelopes, mono 16-bit at 22050 Hz.
std::vector<SoundClip> SynthesiseSounds();

}  // namespace tb
