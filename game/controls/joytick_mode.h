#pragma once

#include <cstdint>

namespace tb {

// Where the joystick's base goes when a finger lands, and whether it follows the finger.
enum class JoytickMode : int32_t { Static = 0, Dynamic1 = 1, Dynamic2 = 2, Dynamic3 = 3 };

}  // namespace tb
