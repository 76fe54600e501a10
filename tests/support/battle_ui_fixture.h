#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/frame/engine.h"
#include "engine/input/input_state.h"
#include "engine/input/screen.h"
#include "engine/log/log.h"
#include "engine/storage/app_storage.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_image.h"
#include "game/battle/game_popup.h"
#include "game/battle/manager_controller.h"
#include "game/combat/player.h"
#include "game/progress/prefs.h"
#include "scenes/battle_parts.h"

namespace tb {

inline void PrintTo(Vector2 v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(MoveDirection d, std::ostream* os) {
  *os << DirectionName(d);
}

}  // namespace tb

namespace tb::testing {

// A player's tank that only records what the controls ask of it: which moves, and which
// of them the board refuses.
class ProbeTank : public Player {
 public:
  std::vector<MoveDirection> moves;
  std::vector<MoveDirection> blocked;

  bool Move(MoveDirection direction) override {
    moves.push_back(direction);
    for (MoveDirection b : blocked) {
      if (b == direction) return false;
    }
    return true;
  }

 protected:
  // No body, probes or keyboard of its own.
  void Start() override {}
  void Update() override {}
  void FixedUpdate() override {}
};

// The battle screen's popups and controls on a canvas, around a battle controller that
// never starts (its object stays switched off, so none of its own steps run) and a probe
// tank, with an in-memory preference store. The battle is running (state 0) and the
// controls are shown, as after the curtain has opened.
class BattleUiTest : public ::testing::Test {
 protected:
  BattleUiTest() : storage("", "", nullptr) {
    Log::SetEcho(false);
    Log::Clear();
    AppStorage::SetCurrent(&storage);
    Screen::SetSize(1280, 720);
    ManagerController::CanshowAds = true;
    ManagerController::SetScore(0);
    engine.RegisterScene("Home", [] {});
    engine.RegisterScene("GameScene", [] {});
    engine.RegisterScene("State", [] {});
  }
  ~BattleUiTest() override {
    ManagerController::Instance = {};
    AppStorage::SetCurrent(nullptr);
    Log::SetEcho(true);
  }

  // Builds the parts and runs one frame, so the controls shown have started; set
  // preferences the controls read at start before calling it.
  void Build(bool showControls = true) {
    canvas = &CreateCanvas("Canvas", 0, 0.5f);
    GameObject& holder = engine.CreateObject("ManagerController");
    holder.SetActive(false);
    controller = &holder.AddComponent<ManagerController>();
    ManagerController::Instance = controller;
    controller->GameState = ManagerController::kRunning;
    GameObject& tankObject = engine.CreateObject("Player");
    tank = &tankObject.AddComponent<ProbeTank>();
    controller->Player1 = tank;
    GameObject& gameOverAni = engine.CreateObject("GameOverAni");
    gameOverAni.SetActive(false);
    controller->GameOverAni = gameOverAni;
    // The battle's own pause and sound buttons, top left, as its scene builds them.
    AddBattleButton("ButtonPause", 60, &pauseClicks);
    AddBattleButton("ButtonSound", 150, &soundClicks);
    BuildPopupParts(*controller, canvas->Owner());
    BuildControlParts(*controller, canvas->Owner());
    popup = controller->GamePopup.Get();
    controller->ButtonJoytickObj->SetActive(showControls);
    controller->ButtonFireObj->SetActive(showControls);
    engine.Frame();
  }

  // Removes everything built, so a test can build again with other preferences.
  void Clear() {
    for (GameObject* o : engine.ActiveScene().RootObjects()) engine.Destroy(*o);
    engine.Frame();
  }

  void AddBattleButton(const char* name, float x, int* clicks) {
    RectLayout layout;
    layout.anchorMin = layout.anchorMax = {0, 1};
    layout.anchoredPosition = {x, -60};
    layout.sizeDelta = {80, 80};
    RectTransform& rect = CreateUiObject(name, canvas->Owner(), layout);
    rect.Owner().AddComponent<UiImage>();
    rect.Owner().AddComponent<Button>().onClick.AddListener([clicks] { ++*clicks; });
  }

  Prefs prefs() { return Prefs(storage.Prefs()); }

  // Pointer events at canvas points (origin lower-left); the screen is the 1280 x 720
  // reference, so a canvas unit is a pixel.
  void Touch(int id, PointerPhase phase, Vector2 canvasPoint) {
    engine.GetInput().QueuePointer({id, phase, {canvasPoint.x, 720 - canvasPoint.y}});
  }
  void Tap(Vector2 canvasPoint) {
    Touch(0, PointerPhase::Down, canvasPoint);
    engine.Frame();
    Touch(0, PointerPhase::Up, canvasPoint);
    engine.Frame();
  }
  // Two fingers side by side land in one frame and lift in the next.
  void TapWithTwoFingers(Vector2 canvasPoint) {
    for (PointerPhase phase : {PointerPhase::Down, PointerPhase::Up}) {
      Touch(0, phase, canvasPoint);
      Touch(1, phase, canvasPoint + Vector2{6, 0});
      engine.Frame();
    }
  }
  static Vector2 CentreOf(const GameObject& object) {
    return object.GetComponent<RectTransform>()->CanvasRect().Center();
  }
  void TapObject(const GameObject& object) { Tap(CentreOf(object)); }
  void Key(tb::Key key, bool down) { engine.GetInput().QueueKey(key, down); }

  const std::string& SceneName() const { return engine.ActiveScene().Name(); }

  Engine engine;
  AppStorage storage;
  Canvas* canvas = nullptr;
  ManagerController* controller = nullptr;
  ProbeTank* tank = nullptr;
  GamePopup* popup = nullptr;
  int pauseClicks = 0;
  int soundClicks = 0;
};

}  // namespace tb::testing
