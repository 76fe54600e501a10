/*
 * Plays clips through SDL_mixer, or falls back to silence when no device opens. Open starts SDL's
 * audio subsystem, opens the device and reads back the format it really got. Play converts a clip
 * to that format on first use through Load, which keeps the result, keyed by the clip's address,
 * until the backend is destroyed; a clip must therefore stay in place and unchanged while the
 * backend lives.
 */
#include "engine/audio/sdl/sdl_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

#include "engine/audio/null_audio_backend.h"
#include "engine/log/log.h"

namespace tb {

namespace {

bool gSilenceLogged = false;

void LogSilence(const std::string& why) {
  if (!gSilenceLogged) {
    gSilenceLogged = true;
    Log::Info("audio: no sound device (" + why + "); the game runs silent");
  }
}

std::unique_ptr<AudioBackend> Silent(const std::string& why) {
  LogSilence(why);
  return std::make_unique<NullAudioBackend>();
}

// Silence that keeps SDL's audio subsystem up until it is destroyed: shutting the
// subsystem down waits for SDL's device hot-plug thread (about 0.1 s), which a failed open
// in the middle of a run must not cost a frame.
class SilentWithSubsystem final : public AudioBackend {
 public:
  ~SilentWithSubsystem() override { SDL_QuitSubSystem(SDL_INIT_AUDIO); }
  bool HasDevice() const override { return false; }
  void ReserveChannels(int count) override { _silence.ReserveChannels(count); }
  void Play(int channel, const SoundClip& clip, float volume) override {
    _silence.Play(channel, clip, volume);
  }
  void Stop(int channel) override { _silence.Stop(channel); }

 private:
  NullAudioBackend _silence;
};

}  // namespace

std::unique_ptr<AudioBackend> SdlAudioBackend::Open() {
  // Nothing was started here, so the plain silent backend will do; after a failed device open the
  // subsystem is up and needs an owner.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Silent(SDL_GetError());
  // A short buffer keeps shots in step with the picture.
  if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) !=
      0) {
    LogSilence(SDL_GetError());
    return std::make_unique<SilentWithSubsystem>();
  }
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  // Drops the mixer's default channels, so that its pool agrees with _mixerChannels, which starts
  // at 0.
  Mix_AllocateChannels(0);
  return std::unique_ptr<AudioBackend>(new SdlAudioBackend(frequency, format, channels));
}

SdlAudioBackend::SdlAudioBackend(int frequency, uint16_t format, int channels)
    : _frequency(frequency), _format(format), _outputChannels(channels) {}

SdlAudioBackend::~SdlAudioBackend() {
  // The order matters: playback stops before the chunks and the sample buffers it reads from go,
  // and the device closes before its subsystem.
  Mix_HaltChannel(-1);
  for (auto& [clip, chunk] : _chunks) Mix_FreeChunk(chunk.chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Asking for 1, 2, 3 and then 5 channels gives pools of 1, 2, 4 and 8. The pool never shrinks.
void SdlAudioBackend::ReserveChannels(int count) {
  if (count <= _mixerChannels) return;
  // Grow in steps: reallocating channels briefly locks the mixer.
  _mixerChannels = std::max(count, _mixerChannels * 2);
  Mix_AllocateChannels(_mixerChannels);
}

Mix_Chunk* SdlAudioBackend::Load(const SoundClip& clip) {
  auto it = _chunks.find(&clip);
  if (it != _chunks.end()) return it->second.chunk;
  Chunk chunk;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip.sampleRate, _format,
                        static_cast<Uint8>(_outputChannels), _frequency) < 0) {
    Log::Error("audio: cannot convert \"" + clip.name + "\": " + SDL_GetError());
    // The failure is kept as a null chunk, so later plays return quietly instead of converting and
    // logging again.
    return _chunks.emplace(&clip, std::move(chunk)).first->second.chunk;
  }
  const int bytes = static_cast<int>(clip.samples.size() * sizeof(int16_t));
  cvt.len = bytes;
  // SDL converts in place, so the buffer must hold the largest intermediate size, not just the
  // input.
  chunk.data.resize(static_cast<size_t>(bytes) * std::max(1, cvt.len_mult));
  std::memcpy(chunk.data.data(), clip.samples.data(), bytes);
  cvt.buf = chunk.data.data();
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    Log::Error("audio: cannot convert \"" + clip.name + "\": " + SDL_GetError());
    chunk.data.clear();
  } else {
    chunk.data.resize(cvt.needed ? cvt.len_cvt : bytes);
    chunk.chunk = Mix_QuickLoad_RAW(chunk.data.data(), static_cast<Uint32>(chunk.data.size()));
  }
  // Moving the vector keeps its heap buffer, so the pointer the mixer chunk holds stays valid
  // inside the map.
  return _chunks.emplace(&clip, std::move(chunk)).first->second.chunk;
}

void SdlAudioBackend::Play(int channel, const SoundClip& clip, float volume) {
  if (channel < 0) return;
  ReserveChannels(channel + 1);
  Mix_Chunk* chunk = Load(clip);
  if (!chunk) return;
  // Maps 0..1 to 0..128, rounded: 0.3 gives 38.9, cut to 38.
  Mix_Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f));
  if (Mix_PlayChannel(channel, chunk, 0) < 0) {
    Log::Error("audio: cannot play \"" + clip.name + "\": " + SDL_GetError());
  }
}

void SdlAudioBackend::Stop(int channel) {
  // SDL_mixer takes -1 as every channel, so an unset channel must not get through.
  if (channel >= 0 && channel < _mixerChannels) Mix_HaltChannel(channel);
}

}  // namespace tb
