#pragma once

#include "engine/audio/sound_clip.h"

namespace tb {

// What makes the sound: SDL2_mixer, or nothing at all. Channels are numbered from 0 and
// chosen by the audio system; each source has one of its own, so overlapping effects
// never cut each other off.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // False when no sound reaches a device (headless, or no device could be opened).
  virtual bool HasDevice() const = 0;
  // Makes sure channels 0 … count − 1 exist.
  virtual void ReserveChannels(int count) = 0;
  // Starts the clip from its beginning, cutting what the channel played before.
  virtual void Play(int channel, const SoundClip& clip, float volume) = 0;
  virtual void Stop(int channel) = 0;
};

}  // namespace tb
