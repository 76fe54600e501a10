#include "engine/ui/ui_basics.h"

#include "engine/core/game_object.h"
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

}  // namespace tb::ui
