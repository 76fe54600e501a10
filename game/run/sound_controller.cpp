/*
 * Plays effects through a pool of AudioSources and applies the stored volume to the audio system.
 * Each play request checks SoundOn, then GetAudioSource lends an idle source or adds one. Awake
 * keeps the first instance in Intance, carries it across scene loads and sets the volume.
 */
#include "game/run/sound_controller.h"

#include <algorithm>

#include "art/art_library.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/scene/audio_source.h"
#include "engine/frame/engine.h"
#include "engine/storage/app_storage.h"
#include "game/progress/prefs.h"

namespace tb {

Handle<SoundController> SoundController::Intance;

namespace {
ClassWideReset reset{[] { SoundController::Intance.Reset(); }};
}  // namespace

void SoundController::Awake() {
  if (Intance) {
    Destroy(Owner());
    return;
  }
  Intance = this;
  Engine::Current().DontDestroyOnLoad(Owner());
  ApplyVolume();
}

void SoundController::ApplyVolume() {
  AudioSystem* audio = AudioSystem::Current();
  // Prefs::Current needs the app's storage, so without storage or audio the master volume stays as
  // it is.
  if (!audio || !AppStorage::CurrentOrNull()) return;
  // Both sides are cast to float to avoid integer division: step 7 of 10 gives 0.7, not 0.
  audio->SetMasterVolume(static_cast<float>(Prefs::Current().GetVolume()) /
                         static_cast<float>(Prefs::kMaxVolume));
}

void SoundController::SetVolume(int step) {
  if (!AppStorage::CurrentOrNull()) return;
  // Stored before ApplyVolume, which reads the value back from Prefs. A step of 12 is stored as
  // 10, and -1 as 0.
  Prefs::Current().SetVolume(std::clamp(step, 0, Prefs::kMaxVolume));
  ApplyVolume();
}

bool SoundController::SoundOn() {
  // Without storage there is no setting to read, and sound counts as on.
  return !AppStorage::CurrentOrNull() || Prefs::Current().IsSoundOn();
}

AudioClip SoundController::ClipNamed(const std::string& name) {
  return name.empty() ? AudioClip() : AudioClip(FindSound(name));
}

void SoundController::PlayerSoundEffect(int id) {
  if (!SoundOn()) return;
  // The negative test comes first, since the cast would turn -1 into a huge index.
  if (id < 0 || static_cast<size_t>(id) >= Clips.size()) return;
  GetAudioSource(Clips[static_cast<size_t>(id)]).Play();
}

void SoundController::PlayerSoundEffect(const std::string& clip) {
  if (!SoundOn()) return;
  GetAudioSource(ClipNamed(clip)).Play();
}

void SoundController::PlayerSoundEffect(const AudioClip& clip) {
  if (!SoundOn()) return;
  GetAudioSource(clip).Play();
}

void SoundController::PlayStartSound() {
  if (!SoundOn()) return;
  if (AudioSource* source = AudioStartGame.Get()) source->Play();
}

void SoundController::StopStartSound() {
  // Has no SoundOn check, so a jingle already playing can be stopped after sound is switched off.
  if (AudioSource* source = AudioStartGame.Get()) source->Stop();
}

bool SoundController::IsStartSoundPlaying() const {
  const AudioSource* source = AudioStartGame.Get();
  return source && source->IsPlaying();
}

// Sets the clip but does not start it. Callers play at once; until then the source still counts as
// idle and the next request could be given the same one. Handles whose source is gone are skipped,
// and the pool is never shrunk here.
AudioSource& SoundController::GetAudioSource(const AudioClip& clip) {
  for (const Handle<AudioSource>& handle : AudioSources) {
    AudioSource* source = handle.Get();
    if (source && !source->IsPlaying()) {
      source->SetClip(clip);
      return *source;
    }
  }
  AudioSource& added = Owner().AddComponent<AudioSource>();
  added.SetClip(clip);
  AudioSources.push_back(&added);
  return added;
}

}  // namespace tb
