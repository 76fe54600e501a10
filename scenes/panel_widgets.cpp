/*
 * Builds rectangles, images, labels and buttons for panels on top of the engine's ui helpers. The
 * layout functions narrow down step by step: At calls From, From calls Place, and Place alone
 * calls ui::At. The button builders go through AddImage and put the Button on the image's object.
 */
#include "scenes/panel_widgets.h"

#include "art/art_library.h"
#include "art/art_names.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_basics.h"
#include "engine/ui/ui_image.h"

namespace tb::panel_widgets {

RectLayout At(Vector2 position, Vector2 size) {
  return From({0.5f, 0.5f}, position, size);
}

RectLayout From(Vector2 anchor, Vector2 position, Vector2 size) {
  // Using the anchor as pivot too makes offsets count from matching corners: anchor {1, 1} with
  // position {-10, -10} puts the upper-right corner 10 units inside the parent's.
  return Place(anchor, anchor, position, size);
}

RectLayout Place(Vector2 anchor, Vector2 pivot, Vector2 position, Vector2 size) {
  // ui::At takes the pivot last, while Place takes it second. All four arguments are Vector2, so
  // the compiler would not notice a swap.
  return ui::At(anchor, position, size, pivot);
}

RectLayout Stretch() {
  return ui::Fill();
}

Vector2 NativeSize(std::string_view picture, float scale) {
  const Picture* p = FindPicture(picture);
  // A missing picture and one without a positive pixelsPerUnit share the fallback, which also
  // keeps the division below away from zero. A 200 by 100 picture at 2 pixels per unit and scale
  // 0.5 gives 50 by 25.
  if (!p || p->pixelsPerUnit <= 0) return {100 * scale, 100 * scale};
  return Vector2{static_cast<float>(p->width), static_cast<float>(p->height)} *
         (scale / p->pixelsPerUnit);
}

UiImage& AddImage(std::string name, GameObject& parent, const RectLayout& layout,
                  std::string_view picture) {
  return ui::AddImage(parent, std::move(name), layout, picture);
}

Text& AddLabel(std::string name, GameObject& parent, const RectLayout& layout, std::string text,
               int fontSize) {
  return ui::AddText(parent, std::move(name), layout, text, fontSize);
}

Button& AddWideButton(std::string name, GameObject& parent, const RectLayout& layout,
                      std::string label, int fontSize) {
  UiImage& face = AddImage(std::move(name), parent, layout, art::kButtonWide);
  Button& button = face.Owner().AddComponent<Button>();
  button.pressedPicture = std::string(art::kButtonWidePressed);
  Text& text = AddLabel("Label", face.Owner(), Stretch(), std::move(label), fontSize);
  text.color = {0.16f, 0.1f, 0.02f, 1};
  return button;
}

Button& AddIconButton(std::string name, GameObject& parent, const RectLayout& layout,
                      std::string_view picture) {
  UiImage& face = AddImage(std::move(name), parent, layout, picture);
  // No pressed picture is set here, unlike in AddWideButton, so the button keeps the value it was
  // created with.
  return face.Owner().AddComponent<Button>();
}

}  // namespace tb::panel_widgets
