/*
 * Builds button objects for scenes by putting a picture on a new child object and adding a Button
 * to that object, and works out a picture's size from the art library.
 */
#include "scenes/widgets.h"

#include "art/art_library.h"
#include "art/art_names.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

namespace tb::widgets {

using ui::AddImage;
using ui::AddText;
using ui::Fill;

Button& AddWideButton(GameObject& parent, std::string name, const RectLayout& layout,
                      std::string label, int fontSize) {
  UiImage& face = AddImage(parent, std::move(name), layout, art::kButtonWide);
  Button& button = face.Owner().AddComponent<Button>();
  button.pressedPicture = std::string(art::kButtonWidePressed);
  // The label is added under the face's own object and fills it, so its place comes from the
  // button's layout.
  Text& text = AddText(face.Owner(), "Label", Fill(), std::move(label), fontSize);
  text.color = {0.16f, 0.1f, 0.02f, 1};
  return button;
}

Button& AddIconButton(GameObject& parent, std::string name, const RectLayout& layout,
                      std::string_view picture) {
  return AddImage(parent, std::move(name), layout, picture).Owner().AddComponent<Button>();
}

Vector2 NativeSize(std::string_view picture, float scale) {
  const Picture* p = FindPicture(picture);
  // A pixelsPerUnit of zero or less gets the same square as an unknown name, so the division below
  // has a positive divisor.
  if (!p || p->pixelsPerUnit <= 0) return {100 * scale, 100 * scale};
  // 300x120 pixels at 2 per unit and scale 1 give 150x60.
  return Vector2{static_cast<float>(p->width), static_cast<float>(p->height)} *
         (scale / p->pixelsPerUnit);
}

}  // namespace tb::widgets
