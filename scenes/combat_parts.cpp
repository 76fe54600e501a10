#include "scenes/battle_parts.h"

// Placeholder; the tank work replaces this file.
namespace tb {

void BuildCombatParts(ManagerController&, GameObject&) {}

}  // namespace tb
