#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"

namespace tb {

// The run's sound output: hands out mixer channels to audio sources and passes their
// requests to the backend. AudioSystem::Current() is the most recently constructed one
// still alive, or null (then sources stay silent but still keep time).
class AudioSystem {
 public:
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  static AudioSystem* Current();
  // Tells systems apart after one is gone and another took its address.
  uint64_t Serial() const { return _serial; }

  AudioBackend& Backend() { return *_backend; }
  // Puts another backend in place (the device, opened once the first frame is on screen),
  // with the channels sources already hold. Sources keep their own time, so what plays
  // at the moment goes on counting, unheard.
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  // The lowest channel no source holds.
  int OpenChannel();
  void CloseChannel(int channel);
  int ChannelsInUse() const;

  void Play(int channel, const AudioClip& clip, float volume);
  void Stop(int channel);
  // Every sound's volume is scaled by this (0 to 1) from the next play on.
  void SetMasterVolume(float volume);
  float MasterVolume() const { return _master; }

 private:
  float _master = 1;
  AudioSystem* _previous = nullptr;
  uint64_t _serial = 0;
  std::unique_ptr<AudioBackend> _backend;
  std::vector<bool> _inUse;
};

}  // namespace tb
