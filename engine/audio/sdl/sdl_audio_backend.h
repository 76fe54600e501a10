#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"

struct Mix_Chunk;

namespace tb {

// Sound through SDL2_mixer: one mixer channel per audio source, clips converted once to the
// device's format.
class SdlAudioBackend final : public AudioBackend {
 public:
  // The mixer on the default device; without a device (none installed, none free, no
  // driver) a silent backend instead, which is logged once per run and is not an error.
  // Opening a device takes tens of milliseconds: a run opens it once its first frame is on
  // screen (AudioSystem::SetBackend), not before.
  static std::unique_ptr<AudioBackend> Open();
  ~SdlAudioBackend() override;

  bool HasDevice() const override { return true; }
  void ReserveChannels(int count) override;
  void Play(int channel, const SoundClip& clip, float volume) override;
  void Stop(int channel) override;

 private:
  struct Chunk {
    std::vector<uint8_t> data;  // the mixer plays from here; must outlive the chunk
    Mix_Chunk* chunk = nullptr;
  };

  SdlAudioBackend(int frequency, uint16_t format, int channels);
  Mix_Chunk* Load(const SoundClip& clip);

  int _frequency;
  uint16_t _format;
  int _outputChannels;
  int _mixerChannels = 0;
  std::map<const SoundClip*, Chunk> _chunks;
};

}  // namespace tb
