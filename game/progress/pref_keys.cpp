/*
 * Builds a level's unlock key by appending its number: 7 gives "UnlockLevel7".
 */
#include "game/progress/pref_keys.h"

namespace tb {

std::string PrefKeys::UnlockLevelKey(int n) {
  return std::string(UnlockLevel.name) + std::to_string(n);
}

}  // namespace tb
