#pragma once

#include "engine/core/component.h"

namespace tb {

// A control of a touch-input package that reports its deflection as a horizontal and a
// vertical axis value, each -1 to 1, set by the package as the finger moves. The tank
// steers by either form through the same rule as the on-screen joystick.
class AxisControl : public Component {
 public:
  float HorizontalAxis() const { return _horizontal; }
  float VerticalAxis() const { return _vertical; }
  void SetAxes(float horizontal, float vertical) {
    _horizontal = horizontal;
    _vertical = vertical;
  }

 private:
  float _horizontal = 0;
  float _vertical = 0;
};

// The package's d-pad.
class AxisDpad : public AxisControl {};

// The package's joystick.
class AxisJoystick : public AxisControl {};

}  // namespace tb
