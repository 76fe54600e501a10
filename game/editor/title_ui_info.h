#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace tb {

class Button;
class UiImage;

// One palette entry of the map editor: the selection value it answers to, the picture it
// paints and its button.
class TitleUIInfo : public Component {
 public:
  int id = 0;
  Handle<UiImage> img;
  Handle<Button> btn;

  void VisitRefs(RefVisitor& v) override {
    v(img);
    v(btn);
  }
};

}  // namespace tb
