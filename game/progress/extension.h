#pragma once

#include <string_view>

#include "game/progress/utils.h"

namespace tb::extension {

// Plain-only forms of Utils, record first.
class Extension {
 public:
  template <typename T>
  static bool SaveData(const T& obj, std::string_view nameFile, bool isOpenFile) {
    return Utils::SaveData(nameFile, obj, isOpenFile, AES::Settings().plainPassword);
  }

  // The file's record, or the starting copy's on first use; obj itself when neither
  // gives one (logged).
  template <typename T>
  static T LoadGameData(T obj, std::string_view nameFile) {
    Utils::LoadGameData(nameFile, obj, AES::Settings().plainPassword);
    return obj;
  }
};

}  // namespace tb::extension
