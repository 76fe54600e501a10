/*
 * Turns a picture into a button by adding a Button to the image's own object, so the face and the
 * click area share one rectangle.
 */
#include "scenes/menu_widgets.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

namespace tb::widgets {

Button& AddButton(GameObject& parent, std::string name, const RectLayout& layout,
                  std::string_view picture, std::string_view pressed, std::string label,
                  int fontSize) {
  UiImage& image = AddImage(parent, std::move(name), layout, picture);
  Button& button = image.Owner().AddComponent<Button>();
  button.pressedPicture = std::string(pressed);
  // An empty label creates no text child at all. Otherwise the text fills the button's rectangle
  // as its child and moves with it.
  if (!label.empty()) AddText(image.Owner(), "Label", Fill(), std::move(label), fontSize);
  return button;
}

}  // namespace tb::widgets
