#pragma once

#include "engine/input/input_state.h"

namespace tb {

// Where a platform backend delivers what it reads from the device.
class InputSink {
 public:
  virtual ~InputSink() = default;
  virtual void Push(const InputEvent& event) = 0;
  // The window now measures width × height pixels; later pointer positions refer to it.
  virtual void Resize(int width, int height) = 0;
};

}  // namespace tb
