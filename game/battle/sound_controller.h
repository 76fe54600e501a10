#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace tb {

// Plays the game's effects and start jingle; one for the whole run.
class SoundController : public Behaviour {
 public:
  static Handle<SoundController> Intance;

  void PlayerSoundEffect(int id);
  void PlayerSoundEffect(const std::string& clip);
  void PlayStartSound();
  void StopStartSound();
  bool IsStartSoundPlaying() const;

  std::string ClickSound;
  std::string SoundTangMang;
  std::string SoundAnItem;
  std::string SoundHienItem;
};

}  // namespace tb
