#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/audio/sound_clip.h"

namespace tb {

// A sound an audio source can play: a synthesised clip, kept alive for the run by whoever
// made it (the art library). An empty clip plays nothing.
class AudioClip {
 public:
  AudioClip() = default;
  explicit AudioClip(const SoundClip* sound) : _sound(sound) {}

  const SoundClip* Sound() const { return _sound; }
  bool IsEmpty() const { return !_sound || _sound->samples.empty() || _sound->sampleRate <= 0; }
  const std::string& Name() const;
  double Length() const { return IsEmpty() ? 0 : _sound->Seconds(); }
  // Game frames (1/60 s each) the clip lasts, rounded up: how long a source stays busy.
  int64_t LengthInFrames() const {
    return IsEmpty() ? 0 : static_cast<int64_t>(std::ceil(Length() * 60 - 1e-9));
  }

  bool operator==(const AudioClip& other) const { return _sound == other._sound; }

 private:
  const SoundClip* _sound = nullptr;
};

}  // namespace tb
