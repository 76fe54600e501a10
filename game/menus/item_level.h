#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/ui/pointer_handlers.h"

namespace tb {

class Button;
class UiImage;
class Text;

// One level button of the level pages. Its object carries the Button it works through.
// A tap on a locked level is answered: the button bumps, clicks, and the hint line says
// how the level opens.
class ItemLevel : public Behaviour, public PointerClickHandler {
 public:
  int Level = 0;  // 0 until numbered
  Handle<Text> TxtLevel;
  // The level select's hint line; may be absent.
  Handle<Text> TxtHint;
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
  bool IsOpen() const { return _open; }
  // What a tap on the locked button does.
  void LockedClick();
  // "LEVEL n OPENS WHEN LEVEL n-1 IS WON".
  static std::string LockedHint(int level);

  Button* OwnButton() const;

  void OnPointerClick(const PointerEventData& data) override;

  void VisitRefs(RefVisitor& v) override {
    v(TxtLevel);
    v(TxtHint);
  }

  static constexpr float kBumpScale = 1.12f;
  static constexpr float kBumpSeconds = 0.08f;

 private:
  bool _wired = false;
  bool _open = true;
};

}  // namespace tb
