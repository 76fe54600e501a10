#include "game/battle/sound_controller.h"

// Placeholder bodies; the sound work replaces this file.
namespace tb {

Handle<SoundController> SoundController::Intance;
void SoundController::PlayerSoundEffect(int) {}
void SoundController::PlayerSoundEffect(const std::string&) {}
void SoundController::PlayStartSound() {}
void SoundController::StopStartSound() {}
bool SoundController::IsStartSoundPlaying() const {
  return false;
}

}  // namespace tb
