/*
 * Gives a clip's name by reference, with a static empty string standing in when there is no sound.
 */
#include "engine/audio/audio_clip.h"

namespace tb {

const std::string& AudioClip::Name() const {
  static const std::string kNone;
  return _sound ? _sound->name : kNone;
}

}  // namespace tb
