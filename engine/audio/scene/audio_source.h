#pragma once

#include <cstdint>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace tb {

// Plays one clip at a time on a mixer channel of its own (taken at its first play, given
// back when the source is destroyed).
//
// Whether a source is playing is decided on the game's frame clock, whatever the backend:
// it is playing from the frame Play is called (so at once) for the clip's length in whole
// frames, unless stopped. Headless and windowed runs therefore see the same sources busy
// and free. Switching the object off, or disabling the source, stops it; a source that is
// not live does not start.
class AudioSource : public Component {
 public:
  AudioSource() = default;
  explicit AudioSource(AudioClip clip) : _clip(clip) {}
  // A copy has the clip and volume, not the playback or the channel.
  AudioSource(const AudioSource& other)
      : Component(other), _clip(other._clip), _volume(other._volume) {}

  const AudioClip& Clip() const { return _clip; }
  // Takes effect at the next Play.
  void SetClip(AudioClip clip) { _clip = clip; }
  float Volume() const { return _volume; }
  void SetVolume(float volume) { _volume = volume; }

  // From the beginning, cutting what this source played before.
  void Play();
  void Stop();
  bool IsPlaying() const;
  int Channel() const { return _channel; }

 protected:
  void Refresh() override;
  void Release() override;

 private:
  static int64_t Now();

  AudioClip _clip;
  float _volume = 1;
  bool _playing = false;
  int64_t _startFrame = 0;
  int64_t _lengthFrames = 0;
  int _channel = -1;
  uint64_t _system = 0;  // serial of the audio system the channel came from
};

}  // namespace tb
