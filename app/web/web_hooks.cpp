// What the page's script (app/web/page.js) calls in the game: the state report its
// browser tests read, where a UI object sits on the screen, and the icon it shows.
#include <emscripten.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "art/art_library.h"
#include "engine/frame/engine.h"
#include "engine/input/screen.h"
#include "engine/platform/text_inbox.h"
#include "engine/render/renderer.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "game/menus/item_level.h"
#include "game/menus/setting_level.h"
#include "scenes/battle_state.h"

namespace {

tb::GameObject* FindByPath(std::string_view path) {
  if (!tb::Engine::CurrentOrNull()) return nullptr;
  tb::Engine& engine = tb::Engine::Current();
  const size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (tb::Scene* scene : {&engine.ActiveScene(), &engine.SurvivingScene()}) {
    for (tb::GameObject* root : scene->RootObjects()) {
      if (root->Marked() || root->Name() != rootName) continue;
      if (slash == std::string_view::npos) return root;
      if (tb::GameObject* found = root->FindChild(path.substr(slash + 1))) return found;
    }
  }
  return nullptr;
}

bool ScreenCentre(tb::GameObject& object, float* out) {
  tb::RectTransform* rect = object.GetComponent<tb::RectTransform>();
  tb::Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
  if (!canvas) return false;
  const tb::Vector2 at = canvas->CanvasToScreen(rect->CanvasRect().Center());
  out[0] = at.x;
  out[1] = at.y;
  out[2] = object.ActiveInHierarchy() ? 1.0f : 0.0f;
  return true;
}

// Every button a player can press now, with its centre as ScreenCentre gives it.
void CollectButtons(tb::GameObject& object, const std::string& path, nlohmann::json& out) {
  if (!object.ActiveInHierarchy()) return;
  const std::string here = path.empty() ? object.Name() : path + "/" + object.Name();
  const auto* button = object.GetComponent<tb::Button>();
  tb::RectTransform* rect = object.GetComponent<tb::RectTransform>();
  tb::Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
  if (button && button->Interactable() && canvas) {
    const tb::UiRect r = canvas->CanvasToScreen(rect->CanvasRect());
    const tb::Vector2 centre = r.Center();
    out.push_back({{"path", here},
                   {"x", centre.x},
                   {"y", centre.y},
                   {"rect", {r.min.x, r.min.y, r.Max().x, r.Max().y}}});
  }
  for (tb::GameObject& child : object.Children()) CollectButtons(child, here, out);
}

// The browser's side of the map editor's text: clipboard, share sheet, a field to type in.
// clang-format off
EM_JS(int, TbCopyText, (const char* text), {
  if (!navigator.clipboard || !navigator.clipboard.writeText) return 0;
  navigator.clipboard.writeText(UTF8ToString(text))
      .catch(function (e) { console.error('clipboard: ' + e); });
  return 1;
});
EM_JS(int, TbShareText, (const char* title, const char* text, const char* url), {
  if (!navigator.share) return 0;
  var data = {title: UTF8ToString(title), text: UTF8ToString(text)};
  if (HEAPU8[url]) data.url = UTF8ToString(url);
  if (navigator.canShare && !navigator.canShare(data)) return 0;
  navigator.share(data).catch(function (e) { console.log('share: ' + e); });
  return 1;
});
// The answer, malloc'd for the caller to free; null when the player cancelled.
EM_JS(char*, TbAskText, (const char* question), {
  var answer = window.prompt(UTF8ToString(question), '');
  if (answer === null) return 0;
  var size = lengthBytesUTF8(answer) + 1;
  var at = _malloc(size);
  stringToUTF8(answer, at, size);
  return at;
});
EM_JS(char*, TbPageAddress, (), {
  var address = location.origin + location.pathname;
  var size = lengthBytesUTF8(address) + 1;
  var at = _malloc(size);
  stringToUTF8(address, at, size);
  return at;
});
// clang-format on

std::optional<std::string> AskText(const char* question) {
  char* answer = TbAskText(question);
  if (!answer) return std::nullopt;
  std::string text(answer);
  free(answer);
  return text;
}

}  // namespace

extern "C" {

// Before the game starts: the editor's clipboard, share sheet and typing go through the
// browser. Typing a name opens the browser's own field, which phones show a keyboard for.
EMSCRIPTEN_KEEPALIVE void tb_web_text_hooks() {
  char* address = TbPageAddress();
  tb::TextInbox::SetPageAddress(address);
  free(address);
  tb::TextInbox::SetCopier(
      [](std::string_view text) { return TbCopyText(std::string(text).c_str()) != 0; });
  tb::TextInbox::SetSharer(
      [](std::string_view title, std::string_view text, std::string_view link) {
        return TbShareText(std::string(title).c_str(), std::string(text).c_str(),
                           std::string(link).c_str()) != 0;
      });
  tb::TextInbox::SetPasteRequester([] {
    std::optional<std::string> code = AskText("Paste a map code or link");
    if (!code) return false;
    tb::TextInbox::PostPasted(std::move(*code));
    return true;
  });
  tb::TextInbox::SetTypingHook([](bool typing) {
    if (!typing) return;
    std::optional<std::string> name = AskText("Name this map");
    tb::TextInbox::PostTyped(name ? "\x15" + *name + "\n" : std::string("\x1b"));
  });
}

// Text pasted on the page (Ctrl+V) and map files dropped on it, for the editor.
EMSCRIPTEN_KEEPALIVE void tb_web_paste(const char* text) {
  tb::TextInbox::PostPasted(text);
}

EMSCRIPTEN_KEEPALIVE void tb_web_drop(const char* name, const char* text) {
  tb::TextInbox::PostDropped({name, text});
}

// The picture a UI image shows, as tb_web_find finds it; "" when there is none.
EMSCRIPTEN_KEEPALIVE const char* tb_web_picture(const char* path) {
  static std::string picture;
  tb::GameObject* object = FindByPath(path);
  tb::UiImage* image = object ? object->GetComponent<tb::UiImage>() : nullptr;
  picture = image ? image->picture : std::string();
  return picture.c_str();
}

// The state as --state-out writes it, with the frames run so far; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* tb_web_state() {
  static std::string text;
  if (!tb::Engine::CurrentOrNull()) return "{}";
  nlohmann::ordered_json state = tb::BattleState();
  state["frames"] = tb::Time::FrameCount();
  state["game_time"] = static_cast<double>(tb::Time::GameTime());
  state["time_scale"] = static_cast<double>(tb::Time::TimeScale());
  state["screen"] = {tb::Screen::Width(), tb::Screen::Height()};
  if (const tb::Renderer* renderer = tb::Renderer::Current()) {
    state["resolution_drop"] = renderer->ResolutionDrop();
    state["drawn_frames"] = renderer->FramesDrawn();
  }
  text = state.dump();
  return text.c_str();
}

// The centre of a UI object ("Canvas/MainMenu/Play") in the game's screen pixels, top-left origin,
// into out[0], out[1]; out[2] is 1 when it is active. False when there is no such object.
EMSCRIPTEN_KEEPALIVE int tb_web_find(const char* path, float* out) {
  tb::GameObject* object = FindByPath(path);
  return object && ScreenCentre(*object, out) ? 1 : 0;
}

// The level select's button of level n, as tb_web_find; out[3] is 1 when it is open.
EMSCRIPTEN_KEEPALIVE int tb_web_level(int n, float* out) {
  tb::GameObject* pagesObject = FindByPath("Canvas/LevelSelect/Pages");
  if (!pagesObject || !pagesObject->FirstChild()) return 0;
  for (tb::GameObject& page : pagesObject->FirstChild()->Children()) {
    for (tb::GameObject& item : page.Children()) {
      auto* level = item.GetComponent<tb::ItemLevel>();
      if (!level || level->Level != n || !ScreenCentre(item, out)) continue;
      tb::Button* button = level->OwnButton();
      out[3] = button && button->Interactable() ? 1.0f : 0.0f;
      return 1;
    }
  }
  return 0;
}

// Every button that can be pressed now, as a JSON list of {path, x, y, rect: [left, top,
// right, bottom]} in the game's screen pixels;
// valid until the next call. The page's tests check that nothing of the page covers them.
EMSCRIPTEN_KEEPALIVE const char* tb_web_buttons() {
  static std::string text;
  nlohmann::json buttons = nlohmann::json::array();
  if (tb::Engine::CurrentOrNull()) {
    tb::Engine& engine = tb::Engine::Current();
    for (tb::Scene* scene : {&engine.ActiveScene(), &engine.SurvivingScene()}) {
      for (tb::GameObject* root : scene->RootObjects()) {
        if (!root->Marked()) CollectButtons(*root, "", buttons);
      }
    }
  }
  text = buttons.dump();
  return text.c_str();
}

// 0 on the home screen, 1 in a battle whose clock runs, 2 anywhere else: the page shows
// its full-screen button only where the game draws nothing under it, and keeps the
// screen awake while a battle runs.
EMSCRIPTEN_KEEPALIVE int tb_web_where() {
  if (!tb::Engine::CurrentOrNull()) return 2;
  const std::string& scene = tb::Engine::Current().ActiveScene().Name();
  if (scene == "Home") return 0;
  if (scene == "GameScene" && tb::Time::TimeScale() > 0) return 1;
  return 2;
}

// The device's covered edges (a notch, rounded corners, a home bar), in the game's screen
// pixels, as the browser reports them: the interface and the board are laid out clear of them.
EMSCRIPTEN_KEEPALIVE void tb_web_safe_insets(int left, int top, int right, int bottom) {
  tb::Screen::SetSafeInsets({left, top, right, bottom});
}

// The game's icon, 0xAARRGGBB a pixel, top row first; null when the art has none.
EMSCRIPTEN_KEEPALIVE const uint32_t* tb_web_icon(int* width, int* height) {
  const tb::Picture* icon = tb::FindPicture("AppIcon");
  if (!icon) return nullptr;
  *width = icon->width;
  *height = icon->height;
  return icon->pixels.data();
}
}
