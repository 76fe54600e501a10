/*
 * Creates the sound controller's object and fills in its clips, its named effects and a separate
 * audio source that holds the start jingle.
 */
#include "art/art_names.h"
#include "engine/audio/scene/audio_source.h"
#include "engine/frame/engine.h"
#include "game/run/sound_controller.h"
#include "scenes/scene_list.h"

namespace tb {

void BuildSoundController() {
  GameObject& o = Engine::Current().CreateObject("SoundController");
  SoundController& sound = o.AddComponent<SoundController>();
  // Clips follows the order of kSoundSlots, so a clip's index is its slot's index; reordering the
  // slots changes what an index refers to.
  for (std::string_view slot : art::kSoundSlots)
    sound.Clips.push_back(SoundController::ClipNamed(std::string(slot)));
  sound.ClickSound = std::string(art::kSoundClick);
  sound.SoundTangMang = std::string(art::kSoundGiftCollected);
  sound.SoundAnItem = std::string(art::kSoundGiftCollected);
  sound.SoundHienItem = std::string(art::kSoundGiftShown);
  AudioSource& jingle = o.AddComponent<AudioSource>();
  jingle.SetClip(SoundController::ClipNamed(std::string(art::kSoundStartJingle)));
  sound.AudioStartGame = &jingle;
}

}  // namespace tb
