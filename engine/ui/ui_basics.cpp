/*
 * Builds interface objects in one call each. The Add functions go through CreateUiObject, which
 * makes a child with its RectTransform, then put the drawing component on that same object. A
 * button starts as an image, gains a Button beside it, and may get a child for its label. The
 * references returned are to components held by the new objects, so callers can go on setting
 * fields.
 */
#include "engine/ui/ui_basics.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/listen_while_alive.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_image.h"

namespace tb::ui {

RectLayout At(Vector2 anchor, Vector2 at, Vector2 size, Vector2 pivot) {
  RectLayout layout;
  layout.anchorMin = anchor;
  layout.anchorMax = anchor;
  layout.anchoredPosition = at;
  layout.sizeDelta = size;
  layout.pivot = pivot;
  return layout;
}

RectLayout Fill(float inset) {
  RectLayout layout;
  layout.anchorMin = {0, 0};
  layout.anchorMax = {1, 1};
  // An inset comes off both opposite sides, so 10 gives a sizeDelta of -20 on each axis.
  layout.sizeDelta = {-2 * inset, -2 * inset};
  return layout;
}

UiImage& AddImage(GameObject& parent, std::string name, const RectLayout& layout,
                  std::string_view picture, Color color) {
  RectTransform& rect = CreateUiObject(std::move(name), parent, layout);
  UiImage& image = rect.Owner().AddComponent<UiImage>();
  image.picture = std::string(picture);
  image.color = color;
  return image;
}

Text& AddText(GameObject& parent, std::string name, const RectLayout& layout,
              std::string_view value, int fontSize, Color color) {
  RectTransform& rect = CreateUiObject(std::move(name), parent, layout);
  Text& text = rect.Owner().AddComponent<Text>();
  text.text = std::string(value);
  text.fontSize = fontSize;
  text.color = color;
  return text;
}

Button& AddButton(GameObject& parent, std::string name, const RectLayout& layout,
                  std::string_view picture, std::string_view pressed, std::string label,
                  int fontSize) {
  UiImage& image = AddImage(parent, std::move(name), layout, picture);
  Button& button = image.Owner().AddComponent<Button>();
  button.pressedPicture = std::string(pressed);
  // The label is a child that fills the button, so it follows the button's size. An empty label
  // makes no child, and fontSize then goes unused.
  if (!label.empty()) AddText(image.Owner(), "Label", Fill(), std::move(label), fontSize);
  return button;
}

Button& AddButton(GameObject& parent, std::string name, const RectLayout& layout,
                  std::string_view picture, std::function<void(GameObject&)> onClick) {
  UiImage& image = AddImage(parent, std::move(name), layout, picture);
  Button& button = image.Owner().AddComponent<Button>();
  // An empty function adds no listener, since there would be nothing to call on a click.
  if (onClick) ListenWhileAlive(button.onClick, image.Owner(), std::move(onClick));
  return button;
}

void SetPicture(GameObject* object, std::string_view picture) {
  if (!object) return;
  // An object without a UiImage is left as it is.
  if (UiImage* image = object->GetComponent<UiImage>()) image->picture = std::string(picture);
}

void SetText(Text* text, std::string_view value) {
  if (text) text->text = std::string(value);
}

}  // namespace tb::ui
