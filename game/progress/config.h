#pragma once

#include <string_view>

namespace tb {

struct Config {
  // The level catalogue's file in the data folder; its starting copy ships as the
  // resource Data/DataMapLevel.
  static constexpr std::string_view DATA_MAP = "DataMapLevel.json";
};

}  // namespace tb
