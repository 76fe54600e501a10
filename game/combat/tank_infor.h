#pragma once

#include <string>

namespace tb {

// One tank of a wave list. The numbers stay text until the tank is spawned.
struct TankInfor {
  std::string Tank;   // kind index "0" .. "3"
  std::string Level;  // armour "1" .. "4"
  bool IsSpecial = false;
};

}  // namespace tb
