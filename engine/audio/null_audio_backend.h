#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace tb {

// Silence, for headless runs, tests and machines without a sound device. It notes what
// was asked of it, so tests can see which clip went to which channel.
class NullAudioBackend final : public AudioBackend {
 public:
  struct Request {
    int channel;
    std::string clip;  // "" for a stop
  };

  bool HasDevice() const override { return false; }
  void ReserveChannels(int count) override {
    if (count > _channels) _channels = count;
  }
  void Play(int channel, const SoundClip& clip, float volume) override {
    _lastVolume = volume;
    Note({channel, clip.name});
  }
  void Stop(int channel) override { Note({channel, ""}); }

  int Channels() const { return _channels; }
  // The volume of the last play asked for.
  float LastVolume() const { return _lastVolume; }
  // The most recent requests, oldest first (bounded).
  const std::vector<Request>& Requests() const { return _requests; }

 private:
  void Note(Request request) {
    if (_requests.size() >= 4096) _requests.erase(_requests.begin(), _requests.begin() + 2048);
    _requests.push_back(std::move(request));
  }

  int _channels = 0;
  float _lastVolume = 0;
  std::vector<Request> _requests;
};

}  // namespace tb
