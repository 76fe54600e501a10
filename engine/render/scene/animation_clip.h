#pragma once

#include <string>
#include <vector>

namespace tb {

// A named sequence of pictures played at a fixed rate.
struct AnimationClip {
  std::string name;
  std::vector<std::string> frames;  // picture names
  float framesPerSecond = 10;
  bool loop = true;
};

}  // namespace tb
