#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tb {

// A sound in memory: mono signed 16-bit samples.
struct SoundClip {
  std::string name;
  int sampleRate = 22050;
  std::vector<int16_t> samples;
  double Seconds() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0; }
};

}  // namespace tb
