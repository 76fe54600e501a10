#include "scenes/battle_parts.h"

// Placeholder; the map-editor work replaces this file.
namespace tb {

void BuildEditorParts(ManagerController&, GameObject&) {}

}  // namespace tb
