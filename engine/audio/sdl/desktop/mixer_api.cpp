/*
 * Loads SDL2_mixer at run time and fills the function table by symbol name. The library object is
 * a function-local static, so it is built on the first call and shared by later ones.
 */
#include "engine/audio/sdl/mixer_api.h"

#include "engine/platform/shared_library.h"

namespace tb {

const MixerApi* Mixer(std::string* error) {
  static const LibraryApi<MixerApi> library("libSDL2_mixer-2.0.so.0",
                                            [](SymbolBinder& bind, MixerApi& a) {
                                              // Each string must be the exact exported name, since
                                              // the compiler cannot check it against the field. A
                                              // function added to MixerApi needs a line here and
                                              // an entry in the browser's table.
                                              bind(a.OpenAudioDevice, "Mix_OpenAudioDevice");
                                              bind(a.QuerySpec, "Mix_QuerySpec");
                                              bind(a.AllocateChannels, "Mix_AllocateChannels");
                                              bind(a.HaltChannel, "Mix_HaltChannel");
                                              bind(a.FreeChunk, "Mix_FreeChunk");
                                              bind(a.CloseAudio, "Mix_CloseAudio");
                                              bind(a.QuickLoad_RAW, "Mix_QuickLoad_RAW");
                                              bind(a.Volume, "Mix_Volume");
                                              bind(a.PlayChannel, "Mix_PlayChannel");
                                            });
  return library.Get(error);
}

}  // namespace tb
