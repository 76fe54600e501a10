#include "scenes/battle_parts.h"

// Placeholder; the popups work replaces this file.
namespace tb {

void BuildPopupParts(ManagerController&, GameObject&) {}

}  // namespace tb
