/*
 * Tracks playback by clock frames, so IsPlaying works without asking the backend or even having an
 * audio system. The first Play that finds a system opens a channel, which Stop keeps and Release
 * gives back; the stored serial guards against using it on another system.
 */
#include "engine/audio/scene/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine/time/clock.h"

namespace tb {

int64_t AudioSource::Now() {
  const Clock* clock = Clock::CurrentOrNull();
  return clock ? clock->Frame() : 0;
}

void AudioSource::Play() {
  if (!OwnerLive() || !IsEnabled()) return;
  _playing = !_clip.IsEmpty();
  _startFrame = Now();
  _lengthFrames = _clip.LengthInFrames();
  AudioSystem* system = AudioSystem::Current();
  if (!system) return;
  if (_channel >= 0 && _system != system->Serial()) _channel = -1;  // that system is gone
  if (_channel < 0) {
    _channel = system->OpenChannel();
    _system = system->Serial();
  }
  if (_playing) {
    system->Play(_channel, _clip, _volume);
  } else {
    // An empty clip still silences whatever this channel was playing.
    system->Stop(_channel);
  }
}

void AudioSource::Stop() {
  if (!_playing) return;
  _playing = false;
  AudioSystem* system = AudioSystem::Current();
  if (system && _channel >= 0 && _system == system->Serial()) system->Stop(_channel);
}

bool AudioSource::IsPlaying() const {
  // A 30-frame clip started at frame 100 plays through frame 129.
  return _playing && Now() - _startFrame < _lengthFrames;
}

void AudioSource::Refresh() {
  if (!OwnerLive() || !IsEnabled()) Stop();
}

void AudioSource::Release() {
  Stop();
  AudioSystem* system = AudioSystem::Current();
  if (system && _channel >= 0 && _system == system->Serial()) system->CloseChannel(_channel);
  _channel = -1;
}

}  // namespace tb
