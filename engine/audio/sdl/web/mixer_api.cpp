/*
 * Points the table at the linked-in SDL_mixer functions, in MixerApi's field order, so the result
 * is never null.
 */
#include "engine/audio/sdl/mixer_api.h"

namespace tb {

const MixerApi* Mixer(std::string* /*error*/) {
  static const MixerApi api{&Mix_OpenAudioDevice, &Mix_QuerySpec, &Mix_AllocateChannels,
                            &Mix_HaltChannel,     &Mix_FreeChunk, &Mix_CloseAudio,
                            &Mix_QuickLoad_RAW,   &Mix_Volume,    &Mix_PlayChannel};
  return &api;
}

}  // namespace tb
