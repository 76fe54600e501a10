#pragma once

#include <cmath>

namespace tb {

// Sine and cosine of an angle in degrees, exact at whole multiples of 90°, so objects and
// boxes turned by right angles stay exactly on the grid.
inline void SinCosDegrees(float degrees, float& s, float& c) {
  if (degrees == 0) {
    s = 0, c = 1;
    return;
  }
  double d = std::fmod(static_cast<double>(degrees), 360.0);
  if (d < 0) d += 360.0;
  if (d == 0.0) {
    s = 0, c = 1;
  } else if (d == 90.0) {
    s = 1, c = 0;
  } else if (d == 180.0) {
    s = 0, c = -1;
  } else if (d == 270.0) {
    s = -1, c = 0;
  } else {
    double r = d * 3.14159265358979323846 / 180.0;
    s = static_cast<float>(std::sin(r));
    c = static_cast<float>(std::cos(r));
  }
}

}  // namespace tb
