#include "scenes/menu_widgets.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_image.h"

namespace tb::widgets {

RectLayout At(Vector2 anchor, Vector2 position, Vector2 size) {
  RectLayout layout;
  layout.anchorMin = layout.anchorMax = anchor;
  layout.anchoredPosition = position;
  layout.sizeDelta = size;
  return layout;
}

RectLayout Fill() {
  RectLayout layout;
  layout.anchorMin = {0, 0};
  layout.anchorMax = {1, 1};
  layout.sizeDelta = {0, 0};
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

Text& AddText(GameObject& parent, std::string name, const RectLayout& layout, std::string text,
              int fontSize) {
  RectTransform& rect = CreateUiObject(std::move(name), parent, layout);
  Text& label = rect.Owner().AddComponent<Text>();
  label.text = std::move(text);
  label.fontSize = fontSize;
  return label;
}

Button& AddButton(GameObject& parent, std::string name, const RectLayout& layout,
                  std::string_view picture, std::string_view pressed, std::string label,
                  int fontSize) {
  UiImage& image = AddImage(parent, std::move(name), layout, picture);
  Button& button = image.Owner().AddComponent<Button>();
  button.pressedPicture = std::string(pressed);
  if (!label.empty()) AddText(image.Owner(), "Label", Fill(), std::move(label), fontSize);
  return button;
}

}  // namespace tb::widgets
