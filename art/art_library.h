#pragma once

#include <string_view>
#include <vector>

#include "engine/audio/sound_clip.h"
#include "engine/image/picture.h"
#include "engine/render/scene/animation_clip.h"

namespace tb {

// The game's pictures, animations and sounds, drawn and synthesised by code on first use
// and kept for the rest of the run. Names are listed in art/art_names.h. Generation is
// deterministic: every run makes the same pixels and samples.
const std::vector<Picture>& AllPictures();
// Null when no picture has that name.
const Picture* FindPicture(std::string_view name);

// Every clip's frames name pictures of AllPictures().
const std::vector<AnimationClip>& AllAnimations();
const AnimationClip* FindAnimation(std::string_view name);

// Mono 16-bit clips at 22050 Hz.
const std::vector<SoundClip>& AllSounds();
const SoundClip* FindSound(std::string_view name);

}  // namespace tb
