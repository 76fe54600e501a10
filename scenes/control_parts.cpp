#include "scenes/battle_parts.h"

// Placeholder; the controls work replaces this file.
namespace tb {

void BuildControlParts(ManagerController&, GameObject&) {}

}  // namespace tb
