#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace tb {

class Button;
class UiImage;
class Text;

// One level button of the level pages. Its object carries the Button it works through.
class ItemLevel : public Behaviour {
 public:
  int Level = 0;  // 0 until numbered
  Handle<Text> TxtLevel;
  // Faces for the open and the locked state; empty keeps the image's picture as it is.
  std::string PictureOpen;
  std::string PictureLocked;

  // Numbers the item ("#" + n) and makes its button call LevelClick. Once per item.
  void SetLevel(int n);
  // Starts a battle of this level: score 0, "State" = Level, the battle scene loading in
  // the background, and the start jingle when sound is on. Nothing while a load is
  // already under way.
  void LevelClick();
  // Pressable exactly when `open` and `playable`. An unplayable level (its map was
  // refused) keeps its open face, faded, so it reads as unavailable rather than locked.
  void SetOpen(bool open, bool playable = true);

  Button* OwnButton() const;

  void VisitRefs(RefVisitor& v) override { v(TxtLevel); }

 private:
  bool _wired = false;
};

}  // namespace tb
