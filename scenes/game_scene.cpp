// The battle scene "GameScene": the controller, the board and its templates, the castle
// and the border, the gift, the battle canvas (status column, title card, curtain,
// buttons), then the parts the other battle behaviours build.

#include <string>

#include "art/art_library.h"
#include "art/art_names.h"
#include "engine/frame/engine.h"
#include "engine/image/picture.h"
#include "engine/render/scene/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_basics.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_image.h"
#include "game/battle/battle_key_focus.h"
#include "game/battle/manager_controller.h"
#include "game/battle/pause_key.h"
#include "game/battle/ui_flipbook.h"
#include "game/combat/enemy_manager.h"
#include "game/progress/play_mode.h"
#include "game/screen/board_view_fit.h"
#include "game/screen/canvas_follow_device.h"
#include "game/screen/cover_canvas.h"
#include "scenes/battle_parts.h"
#include "scenes/game_scene_world.h"
#include "scenes/scene_list.h"

namespace tb {
namespace {

using ui::At;

constexpr Color kPanel{0.1f, 0.11f, 0.14f, 0.85f};
constexpr Color kGold{1.0f, 0.84f, 0.3f, 1};
constexpr Color kPale{0.85f, 0.88f, 0.92f, 1};
// Player two's colour, as its tank wears it.
constexpr Color kTeal{0.45f, 0.88f, 0.8f, 1};

// Size of an interface picture on the reference canvas, or `fallback` when it has none.
Vector2 UiSize(std::string_view picture, Vector2 fallback) {
  const Picture* p = FindPicture(picture);
  if (!p || p->width <= 0) return fallback;
  return {p->width / p->pixelsPerUnit, p->height / p->pixelsPerUnit};
}

// The right-hand column: tanks still to come, lives, level, score and best score; with
// two players, each one's lives and tank level.
RectTransform& BuildStatusColumn(ManagerController& c, GameObject& canvas) {
  UiImage& column =
      ui::AddImage(canvas, "Status", At({1, 1}, {-20, -20}, {300, 470}, {1, 1}), "", kPanel);
  GameObject& col = column.Owner();
  ui::AddText(col, "EnemiesLabel", At({0.5f, 1}, {0, -26}, {260, 32}), "ENEMIES", 24, kPale);
  for (int i = 0; i < 20; ++i) {
    const float x = -54 + (i % 4) * 36.f;
    const float y = -66 - (i / 4) * 36.f;
    UiImage& icon = ui::AddImage(col, "Enemy" + std::to_string(i), At({0.5f, 1}, {x, y}, {32, 32}),
                                 art::kIconEnemy);
    c.EnemyIcons.push_back(&icon.Owner());
  }
  if (PlayMode::Stored().TwoPlayers()) {
    // A line per player, in its tank's colour: lives and tank level; the stage below.
    column.Owner().GetComponent<RectTransform>()->SetSizeDelta({300, 480});
    struct Line {
      const char* tag;
      Color color;
      std::string_view icon;
      Handle<Text>* life;
      Handle<Text>* level;
    };
    const Line lines[] = {{"1P", kGold, art::kIconLife, &c.LifeView, &c.LevelView1},
                          {"2P", kTeal, art::kIconLife2, &c.LifeView2, &c.LevelView2}};
    for (int i = 0; i < 2; ++i) {
      const Line& line = lines[i];
      const float y = -250 - 40.f * static_cast<float>(i);
      const std::string n = std::to_string(i + 1);
      ui::AddText(col, "Tag" + n, At({0, 1}, {40, y}, {60, 40}), line.tag, 26, line.color);
      ui::AddImage(col, "LifeIcon" + n, At({0, 1}, {100, y}, {32, 32}), line.icon);
      *line.life =
          &ui::AddText(col, "LifeView" + n, At({0, 1}, {150, y}, {60, 40}), "3", 30, line.color);
      ui::AddText(col, "LvLabel" + n, At({0, 1}, {208, y}, {50, 40}), "LV", 22, kPale);
      *line.level =
          &ui::AddText(col, "LevelView" + n, At({0, 1}, {252, y}, {40, 40}), "1", 30, line.color);
    }
    ui::AddImage(col, "LevelIcon", At({0.5f, 1}, {-30, -330}, {32, 32}), art::kIconLevel);
    c.StateView =
        &ui::AddText(col, "StateView", At({0.5f, 1}, {30, -330}, {80, 40}), "1", 32, kGold);
    ui::AddText(col, "ScoreLabel", At({0.5f, 1}, {0, -366}, {260, 30}), "SCORE", 22, kPale);
    c.TxtScore = &ui::AddText(col, "TxtScore", At({0.5f, 1}, {0, -396}, {260, 36}), "0", 30, kGold);
    ui::AddText(col, "BestLabel", At({0.5f, 1}, {0, -428}, {260, 30}), "BEST", 22, kPale);
    c.TxtHighScore =
        &ui::AddText(col, "TxtHighScore", At({0.5f, 1}, {0, -456}, {260, 36}), "0", 30, kGold);
    return *col.GetComponent<RectTransform>();
  }
  ui::AddImage(col, "LifeIcon", At({0, 1}, {60, -270}, {32, 32}), art::kIconLife);
  c.LifeView = &ui::AddText(col, "LifeView", At({0, 1}, {130, -270}, {80, 40}), "3", 32, kGold);
  ui::AddImage(col, "LevelIcon", At({0.5f, 1}, {50, -270}, {32, 32}), art::kIconLevel);
  c.StateView =
      &ui::AddText(col, "StateView", At({0.5f, 1}, {110, -270}, {80, 40}), "1", 32, kGold);
  ui::AddText(col, "ScoreLabel", At({0.5f, 1}, {0, -330}, {260, 30}), "SCORE", 24, kPale);
  c.TxtScore = &ui::AddText(col, "TxtScore", At({0.5f, 1}, {0, -366}, {260, 40}), "0", 32, kGold);
  ui::AddText(col, "BestLabel", At({0.5f, 1}, {0, -406}, {260, 30}), "BEST", 24, kPale);
  c.TxtHighScore =
      &ui::AddText(col, "TxtHighScore", At({0.5f, 1}, {0, -442}, {260, 40}), "0", 32, kGold);
  return *col.GetComponent<RectTransform>();
}

// Pause, sound, joystick picture and menu, along the top left.
void BuildButtons(ManagerController& c, GameObject& canvas) {
  Handle<ManagerController> self = &c;
  auto bind = [self](void (ManagerController::*handler)(GameObject&)) {
    return [self, handler](GameObject& button) {
      if (ManagerController* controller = self.Get()) (controller->*handler)(button);
    };
  };
  const float y = -60;
  ui::AddButton(canvas, "ButtonPause", At({0, 1}, {60, y}, {80, 80}), art::kButtonPause,
                bind(&ManagerController::ButtonPauseClick))
      .Owner()
      .AddComponent<PauseKey>();
  Button& sound = ui::AddButton(canvas, "ButtonSound", At({0, 1}, {150, y}, {80, 80}),
                                art::kButtonSoundOn, bind(&ManagerController::ButtonSoundClick));
  c.ButtonSound = &sound.Owner();
  // The battle starts with the joystick picture shown, whatever "IsJoytick" holds.
  ui::AddButton(canvas, "ButtonJoytick", At({0, 1}, {240, y}, {80, 80}), art::kButtonJoystickOn,
                bind(&ManagerController::ButtonJoytickClick));
  ui::AddButton(canvas, "ButtonMenu", At({0, 1}, {330, y}, {80, 80}), art::kButtonMenu,
                bind(&ManagerController::ButtonMenuClick));
}

// The curtain halves meet in the middle; the title card with the level number lies on them.
void BuildCurtain(ManagerController& c, GameObject& canvas) {
  const Vector2 half = UiSize(art::kCurtainTop, {1280, 368});
  // The halves live on a reference-sized holder that is scaled to cover any screen, so
  // they meet on every screen shape and their fixed travel always clears it.
  GameObject& curtain =
      CreateUiObject("Curtain", canvas, At({0.5f, 0.5f}, {0, 0}, {1280, 720})).Owner();
  curtain.AddComponent<CoverCanvas>();
  UiImage& top =
      ui::AddImage(curtain, "door1", At({0.5f, 1}, {0, 0}, half, {0.5f, 1}), art::kCurtainTop);
  UiImage& bottom =
      ui::AddImage(curtain, "door2", At({0.5f, 0}, {0, 0}, half, {0.5f, 0}), art::kCurtainBottom);
  c.door1 = &top.Owner();
  c.door2 = &bottom.Owner();
  const Vector2 card = UiSize(art::kTitleCard, {480, 128});
  UiImage& title =
      ui::AddImage(canvas, "TitleCard", At({0.5f, 0.5f}, {0, 0}, card), art::kTitleCard);
  // "LEVEL" is lettered on the card's left half; the number goes on the right.
  c.TxtLevel = &ui::AddText(title.Owner(), "TxtLevel",
                            At({0.75f, 0.5f}, {0, 0}, {card.x / 2, card.y}), "1", 72, kGold);
}

void BuildGameOverSign(ManagerController& c, GameObject& canvas) {
  const std::string first = art::FrameName(art::kGameOverAni, 0);
  UiImage& sign = ui::AddImage(canvas, "GameOverAni",
                               At({0.5f, 0.5f}, {0, 0}, UiSize(first, {320, 200})), first);
  sign.raycastTarget = false;
  sign.Owner().AddComponent<UiFlipbook>().clip = FindAnimation(art::kGameOverAni);
  sign.Owner().SetActive(false);
  c.GameOverAni = &sign.Owner();
}

}  // namespace

void BuildGameScene() {
  Engine& engine = Engine::Current();
  BuildSoundController();
  BuildSaveNotice();

  GameObject& root = engine.CreateObject("ManagerController");
  ManagerController& c = root.AddComponent<ManagerController>();
  root.AddComponent<BattleKeyFocus>();
  for (int i = 0; i < art::kBlockPictureCount; ++i) c.ImgsBlock.push_back(art::BlockPictureName(i));
  for (int i = 0; i < art::kGiftPictureCount; ++i) c.ImgsGift.push_back(art::GiftPictureName(i));
  c.SoundOn = std::string(art::kButtonSoundOn);
  c.SoundOff = std::string(art::kButtonSoundOff);
  c.JoystickOn = std::string(art::kButtonJoystickOn);
  c.JoystickOff = std::string(art::kButtonJoystickOff);

  GameObject& gameMap = BuildBattleWorld(c);
  Camera& eye = BuildBattleCamera();

  Canvas& canvas = CreateFittedCanvas("Canvas");
  GameObject& ui = canvas.Owner();
  BoardViewFit& fit = eye.Owner().AddComponent<BoardViewFit>();
  fit.ScreenCanvas = &canvas;
  // On a narrow screen the column shrinks into its corner rather than over the board.
  fit.ScaledWithStrips.push_back(BuildStatusColumn(c, ui));
  BuildButtons(c, ui);
  BuildGameOverSign(c, ui);

  BuildCombatParts(c, gameMap);
  BuildPopupParts(c, ui);
  BuildControlParts(c, ui);
  // The stick keeps its size under the thumb; only its invisible touch area gives way.
  if (auto* stickArea =
          c.ButtonJoytickObj ? c.ButtonJoytickObj->GetComponent<RectTransform>() : nullptr) {
    fit.NarrowedWithStrips.emplace_back(stickArea, stickArea->SizeDelta().x);
  }
  BuildEditorParts(c, ui);
  // Last, so the closed curtain covers everything until the battle begins.
  BuildCurtain(c, ui);
}

}  // namespace tb
