#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace tb {

class AudioSource;

// Plays the game's effects and start jingle; one for the whole run (the first one made
// survives every scene load, later ones remove themselves). Every request reads "OnSound"
// afresh; effects that overlap get sources of their own, and a source that has finished
// is reused before a new one is added.
class SoundController : public Behaviour {
 public:
  static Handle<SoundController> Intance;

  Handle<AudioSource> AudioStartGame;
  // The numbered slots (0 shot, 1 bomb kill, 2 tank destroyed or castle hit, 3 armour hit,
  // 9 result tally, 10 button); empty slots play nothing.
  std::vector<AudioClip> Clips;
  std::vector<Handle<AudioSource>> AudioSources;
  // Named clips (names of the art library's sounds).
  std::string ClickSound;
  std::string SoundTangMang;
  std::string SoundAnItem;
  std::string SoundHienItem;

  void PlayerSoundEffect(int id);
  void PlayerSoundEffect(const std::string& clip);
  void PlayerSoundEffect(const AudioClip& clip);
  void PlayStartSound();
  // The stored volume, to every sound from now on; `step` 0 to 10 stores a new one first.
  static void ApplyVolume();
  static void SetVolume(int step);
  void StopStartSound();
  bool IsStartSoundPlaying() const;
  // A source that is not playing, loaded with `clip`; a new one when all are busy.
  AudioSource& GetAudioSource(const AudioClip& clip);

  // The art library's sound of that name, or an empty clip.
  static AudioClip ClipNamed(const std::string& name);

  void VisitRefs(RefVisitor& v) override {
    v(AudioStartGame);
    v(AudioSources);
  }

 protected:
  void Awake() override;

 private:
  static bool SoundOn();
};

}  // namespace tb
