// What the page's script (app/web/page.js) calls in the game: the state report its
// browser tests read, where a UI object sits on the screen, and the icon it shows.
#include <emscripten.h>

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "art/art_library.h"
#include "engine/frame/engine.h"
#include "engine/render/renderer.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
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

}  // namespace

extern "C" {

// The state as --state-out writes it, with the frames run so far; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* tb_web_state() {
  static std::string text;
  if (!tb::Engine::CurrentOrNull()) return "{}";
  nlohmann::ordered_json state = tb::BattleState();
  state["frames"] = tb::Time::FrameCount();
  state["game_time"] = static_cast<double>(tb::Time::GameTime());
  state["time_scale"] = static_cast<double>(tb::Time::TimeScale());
  if (const tb::Renderer* renderer = tb::Renderer::Current()) {
    state["resolution_drop"] = renderer->ResolutionDrop();
    state["drawn_frames"] = renderer->FramesDrawn();
  }
  text = state.dump();
  return text.c_str();
}

// The centre of a UI object ("Canvas/MainMenu/Play") in drawable pixels, top-left origin,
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

// The game's icon, 0xAARRGGBB a pixel, top row first; null when the art has none.
EMSCRIPTEN_KEEPALIVE const uint32_t* tb_web_icon(int* width, int* height) {
  const tb::Picture* icon = tb::FindPicture("AppIcon");
  if (!icon) return nullptr;
  *width = icon->width;
  *height = icon->height;
  return icon->pixels.data();
}
}
