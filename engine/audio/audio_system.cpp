/*
 * Hands out numbered channels, tracked by one flag each in _inUse, and forwards plays and stops to
 * the installed backend. The flags belong to the system, so channel numbers survive a change of
 * backend. Constructing a system makes it the current one under a fresh serial.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

namespace tb {

namespace {

AudioSystem* gCurrent = nullptr;
uint64_t gSerial = 0;

}  // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : _serial(++gSerial), _backend(std::move(backend)) {
  _previous = gCurrent;
  gCurrent = this;
}

AudioSystem::~AudioSystem() {
  if (gCurrent == this) gCurrent = _previous;
}

AudioSystem* AudioSystem::Current() {
  return gCurrent;
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  if (!backend) return;
  _backend = std::move(backend);
  if (!_inUse.empty()) _backend->ReserveChannels(static_cast<int>(_inUse.size()));
}

int AudioSystem::OpenChannel() {
  auto it = std::find(_inUse.begin(), _inUse.end(), false);
  // Taken before push_back invalidates the iterator. With flags {true, false, true} this is 1;
  // with none free it equals the old size, the index of the flag about to be added.
  const int channel = static_cast<int>(it - _inUse.begin());
  if (it == _inUse.end()) {
    _inUse.push_back(true);
    _backend->ReserveChannels(static_cast<int>(_inUse.size()));
  } else {
    *it = true;
  }
  return channel;
}

void AudioSystem::CloseChannel(int channel) {
  if (channel < 0 || channel >= static_cast<int>(_inUse.size()) || !_inUse[channel]) return;
  _backend->Stop(channel);
  _inUse[channel] = false;
}

int AudioSystem::ChannelsInUse() const {
  return static_cast<int>(std::count(_inUse.begin(), _inUse.end(), true));
}

void AudioSystem::Play(int channel, const AudioClip& clip, float volume) {
  if (channel < 0 || clip.IsEmpty()) return;
  // Clamps before scaling: volume 1.5 with master 0.5 plays at 0.5.
  _backend->Play(channel, *clip.Sound(), std::clamp(volume, 0.0f, 1.0f) * _master);
}

void AudioSystem::SetMasterVolume(float volume) {
  _master = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSystem::Stop(int channel) {
  if (channel >= 0) _backend->Stop(channel);
}

}  // namespace tb
