/*
 * Collects the texts through the owner's hierarchy, then overwrites the font of each.
 */
#include "game/screen/change_font.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"

namespace tb {

void ChangeFont::Change() {
  std::vector<Text*> texts;
  Owner().GetComponentsInChildren(texts);
  for (Text* text : texts) text->font = font;
}

}  // namespace tb
