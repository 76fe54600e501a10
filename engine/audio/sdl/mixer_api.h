#pragma once

#include <SDL_mixer.h>

#include <string>

namespace tb {

// SDL_mixer's functions, through a table so the desktop game loads the library (and the
// music decoders it pulls in) only when a sound device is opened, after the first frame is
// on screen; headless runs never load it. The browser links it in.
struct MixerApi {
  decltype(&Mix_OpenAudioDevice) OpenAudioDevice = nullptr;
  decltype(&Mix_QuerySpec) QuerySpec = nullptr;
  decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
  decltype(&Mix_Volume) Volume = nullptr;
  decltype(&Mix_PlayChannel) PlayChannel = nullptr;
};

// Null, with `*error` saying why, when SDL_mixer cannot be loaded.
const MixerApi* Mixer(std::string* error = nullptr);

}  // namespace tb
