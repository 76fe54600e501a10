/*
 * Builds the battle scene's popup layer: a hidden layer with a container for the pause, game-over,
 * win and video panels, and next to it a separate result board and a pooled score label.
 * BuildPopupParts is the way in; it creates the components first and passes them to the helpers,
 * which store the panels, texts and tallies they make in fields of GamePopup or GameBoard. Buttons
 * are connected to member functions of those two components, so each component has to exist before
 * its buttons do. Panels are filled while they are inactive, and nothing built here is shown until
 * other code switches it on.
 */
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "art/art_library.h"
#include "art/art_names.h"
#include "engine/core/game_object.h"
#include "engine/frame/engine.h"
#include "engine/render/scene/text_mesh.h"
#include "engine/ui/button.h"
#include "engine/ui/listen_while_alive.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_image.h"
#include "game/battle/game_board.h"
#include "game/battle/game_popup.h"
#include "game/battle/manager_controller.h"
#include "game/battle/tank_score_infor.h"
#include "game/board/object_pool.h"
#include "game/combat/player_keys.h"
#include "game/combat/score_view.h"
#include "game/controls/joytick_mode_control.h"
#include "game/progress/play_mode.h"
#include "scenes/battle_parts.h"
#include "scenes/widgets.h"

namespace tb {
namespace {

constexpr Vector2 kWide{224, 64};
// Lower than kWide so that four of them fit in a column: at a pitch of 60 units, a height of 52
// leaves 8 units between neighbours.
constexpr Vector2 kModeButton{200, 52};
constexpr Vector2 kIcon{80, 80};
// The name the battle scene gives its pause button.
constexpr std::string_view kPauseButtonName = "ButtonPause";
constexpr Color kPale{1, 0.95f, 0.8f, 1};
constexpr Color kGold{1.0f, 0.84f, 0.3f, 1};
constexpr Color kTeal{0.45f, 0.88f, 0.8f, 1};

// A panel inside the pop-in container, hidden until the layer shows it. Its picture takes
// the pointer, so a tap on the panel never reaches a control behind it.
GameObject& AddPanel(std::string name, GameObject& contain, const RectLayout& layout = ui::Fill()) {
  // With the default layout the panel takes the size of the container, which is the native size of
  // the popup picture. The end panels pass a larger layout of their own and so reach past the
  // container.
  RectTransform& panel = CreateUiObject(std::move(name), contain, layout);
  panel.Owner().AddComponent<UiImage>().picture = std::string(art::kPopupPanel);
  // The panel is switched off before it has any content; the builders go on adding children
  // through the returned reference.
  panel.Owner().SetActive(false);
  return panel.Owner();
}

using Handler = void (GamePopup::*)();

// `at` is measured from the panel's centre. The listener is tied to the popup rather than to the
// panel, because the handler is a member function of the popup.
Button& AddPopupButton(std::string name, GameObject& panel, Vector2 at, std::string label,
                       GamePopup& popup, Handler handler) {
  Button& button = widgets::AddWideButton(panel, std::move(name), ui::At({0.5f, 0.5f}, at, kWide),
                                          std::move(label));
  ui::ListenWhileAlive(button.onClick, popup, handler);
  return button;
}

Button& AddRateButton(GameObject& panel, Vector2 at, GamePopup& popup) {
  Button& button = widgets::AddIconButton(panel, "ButtonRate", ui::At({0.5f, 0.5f}, at, kIcon),
                                          art::kButtonRate);
  ui::ListenWhileAlive(button.onClick, popup, &GamePopup::ButtonRateClick);
  return button;
}

// `picture` serves twice, as the name of the object and as the key of the art. The size is 0.6 of
// the picture's native size, so the proportions hold when the art changes.
void AddHeading(GameObject& panel, std::string_view picture, float y) {
  ui::AddImage(panel, std::string(picture),
               ui::At({0.5f, 0.5f}, {0, y}, widgets::NativeSize(picture, 0.6f)), picture)
      .raycastTarget = false;
}

// The joystick-mode selector of the pause panel; its joystick is wired in with the
// controls.
void AddModeSelector(GameObject& panel) {
  // The box spans x 10 to 290 in the panel, which keeps it clear of the pause buttons, whose right
  // edge is at -150 + 112 = -38.
  RectTransform& box =
      CreateUiObject("JoytickModeControl", panel, ui::At({0.5f, 0.5f}, {150, -20}, {280, 300}));
  JoytickModeControl& selector = box.Owner().AddComponent<JoytickModeControl>();
  ui::AddText(box.Owner(), "Title", ui::At({0.5f, 0.5f}, {20, 130}, {240, 40}), "STICK", 26).color =
      kPale;
  // In JoytickMode order: the base stays home; it is pulled after the thumb; it appears
  // under the thumb where it lands and stays there; it appears there and then follows.
  static constexpr std::array<std::string_view, 4> kNames = {"FIXED", "FOLLOWS THUMB",
                                                             "UNDER THUMB", "UNDER+FOLLOWS"};
  // Button i sits at y = 70 - 60 * i, so the four land at 70, 10, -50 and -110. A mode is known by
  // its position alone: a new mode needs its name at the matching index.
  for (size_t i = 0; i < kNames.size(); ++i) {
    float y = 70 - 60.0f * static_cast<float>(i);
    Button& button = widgets::AddWideButton(box.Owner(), "Mode" + std::to_string(i),
                                            ui::At({0.5f, 0.5f}, {30, y}, kModeButton),
                                            std::string(kNames[i]), 19);
    // The click handler keeps this handle instead of a reference, so it can test whether the rect
    // still exists before passing it to ModeClick.
    Handle<RectTransform> rect(button.Owner().GetComponent<RectTransform>());
    selector.ListModes.push_back(rect);
    ui::ListenWhileAlive(button.onClick, selector, [rect](JoytickModeControl& target) {
      if (rect) target.ModeClick(*rect);
    });
  }
  // Starts level with the first button and just left of it: the marker's right edge is at -105 +
  // 28 = -77, the button's left edge at 30 - 100 = -70.
  UiImage& marker = ui::AddImage(box.Owner(), "Select", ui::At({0.5f, 0.5f}, {-105, 70}, {56, 56}),
                                 art::kModeSelect);
  marker.raycastTarget = false;
  selector.SelectObject = marker.Owner().GetComponent<RectTransform>();
}

// The buttons stand in the left half, 90 units apart, and the mode selector takes the right half.
// In a two-player battle the key lines go under the buttons. They are written once, while the
// panel is built, so a key changed later does not show in them.
void BuildPausePanel(GamePopup& popup, GameObject& contain) {
  GameObject& panel = AddPanel("PausePopup", contain);
  ui::AddText(panel, "Title", ui::At({0.5f, 0.5f}, {0, art::kPopupPanelTitleY}, {400, 56}),
              "PAUSED", 40)
      .color = kPale;
  AddPopupButton("ButtonResume", panel, {-150, 80}, "RESUME", popup,
                 &GamePopup::OnButtonResumeClick);
  AddPopupButton("ButtonRestart", panel, {-150, -10}, "RESTART", popup,
                 &GamePopup::OnButtonRestartClick);
  AddPopupButton("ButtonSelectBattle", panel, {-150, -100}, "MENU", popup,
                 &GamePopup::OnButtonSelectBattleClick);
  AddModeSelector(panel);
  // Two players at one keyboard: which keys are whose.
  if (const PlayMode mode = PlayMode::Stored(); mode.TwoPlayers()) {
    // Has to come before the first call of keys(), which reads the key sets.
    PlayerKeys::Load();
    // Under the buttons, beside the stick's modes.
    auto keys = [](int player) {
      // `player` counts from 0 but the text counts from 1. If player 0 has the labels W, A, S, D
      // and F, the line reads "1P  W A S D + F, PAD 1", with two spaces after the P because every
      // direction key brings its own leading space.
      const KeySet& set = PlayerKeys::Of(player);
      std::string line = std::to_string(player + 1);
      line += "P ";
      for (Key k : {set.up, set.left, set.down, set.right}) {
        line += ' ';
        line += PlayerKeys::Label(k);
      }
      line += " + ";
      line += PlayerKeys::Label(set.fire);
      line += ", PAD ";
      line += std::to_string(player + 1);
      return line;
    };
    // With a bot as partner the second line names the bot, and player two's keys are not looked
    // up.
    const std::string lines[] = {keys(0), mode.botPartner ? "2P  THE BOT" : keys(1)};
    // The lines are centred at y -158 and -184. The first one's top edge is at -145, under the
    // lowest button, which ends at -132.
    for (int i = 0; i < 2; ++i) {
      ui::AddText(panel, "Keys" + std::to_string(i + 1),
                  ui::At({0.5f, 0.5f}, {-150, -158 - 26.f * static_cast<float>(i)}, {300, 26}),
                  lines[i], 17)
          .color = i == 0 ? kGold : kTeal;
    }
  }
  popup.PausePopup = panel;
}

// The score line of an end panel, filled when the panel opens.
Text& AddResultLine(std::string name, GameObject& panel, float y, int fontSize, Color color) {
  // Starts empty. The callers store the returned text in a field of GamePopup, which is how it can
  // be filled later.
  Text& text =
      ui::AddText(panel, std::move(name), ui::At({0.5f, 0.5f}, {0, y}, {560, 40}), "", fontSize);
  text.color = color;
  return text;
}

// The end panels hold the result board's tally: larger than the other panels, with the
// buttons below it.
constexpr Vector2 kEndPanel{880, 640};
// The panel reaches from -320 to 320, so the heading's centre lies 70 units below the top edge.
constexpr float kEndTitleY = 250;
// The buttons are 64 high and span -160 to -224. The tally's total row ends at -158, so moving
// either one by more than 2 units towards the other makes them overlap.
constexpr float kEndButtonsY = -192;

GameObject& AddEndPanel(std::string name, GameObject& contain) {
  GameObject& panel = AddPanel(std::move(name), contain, ui::At({0.5f, 0.5f}, {0, 0}, kEndPanel));
  // Replaces the picture that AddPanel has just set. The component needs no null check because
  // AddPanel adds it to every panel.
  panel.GetComponent<UiImage>()->picture = std::string(art::kResultBoard);
  return panel;
}

// The tally: a row per enemy kind, the power-ups and the totals, with a count and points
// per player; player two's column only in a two-player battle.
GameBoard& AddTally(GamePopup& popup, GameObject& panel, bool twoPlayers) {
  // The board component goes on the end panel itself, and its texts become children of that panel.
  // It gets no Panel, Win, GameOver or buttons of its own; the surrounding end panel has the
  // heading and the buttons.
  GameBoard& board = panel.AddComponent<GameBoard>();
  board.Embedded = true;
  // These are the x centres of the player columns. A single player's column stands at 60; with two
  // players the columns stand at -40 and 250. The second entry is read only when twoPlayers is
  // true.
  const float columns[2] = {twoPlayers ? -40.f : 60.f, 250};
  const Color colours[2] = {kGold, kTeal};
  auto text = [&panel](std::string name, Vector2 at, Vector2 size, std::string value, int font,
                       Color color) -> Text& {
    Text& t = ui::AddText(panel, std::move(name), ui::At({0.5f, 0.5f}, at, size), value, font);
    t.color = color;
    return t;
  };
  // The small holder only carries the TankScoreInfor; its two texts are children of the panel and
  // so use panel coordinates. The count is centred 55 left of the column and the points 55 right
  // of it. For player two that gives a count from 150 to 240 and points from 240 to 370, which
  // touch but do not overlap.
  auto row = [&](std::string name, float y, int player) -> TankScoreInfor& {
    RectTransform& holder = CreateUiObject(name + "P" + std::to_string(player + 1), panel,
                                           ui::At({0.5f, 0.5f}, {0, y}, {10, 10}));
    TankScoreInfor& infor = holder.Owner().AddComponent<TankScoreInfor>();
    const float x = columns[player];
    infor.Tank = text(name + "Count" + std::to_string(player + 1), {x - 55, y}, {90, 36}, "0", 26,
                      colours[player]);
    infor.Score = text(name + "Points" + std::to_string(player + 1), {x + 55, y}, {130, 36}, "0",
                       26, colours[player]);
    return infor;
  };
  const int players = twoPlayers ? 2 : 1;
  if (twoPlayers) {
    for (int p = 0; p < 2; ++p) {
      text("Column" + std::to_string(p + 1), {columns[p], 110}, {200, 32}, p ? "2P" : "1P", 26,
           colours[p]);
    }
  }
  // Kind k has its row at 70 - 40 * k. The power-ups row is fixed at -95, so a fifth kind, at -90,
  // would run into it.
  for (int kind = 0; kind < GameBoard::kKinds; ++kind) {
    const float y = 70 - 40.f * static_cast<float>(kind);
    ui::AddImage(panel, "Kind" + std::to_string(kind + 1),
                 ui::At({0.5f, 0.5f}, {-330, y}, {32, 32}), art::kIconEnemy)
        .raycastTarget = false;
    // The points shown follow from the index alone: kind 0 shows 100 and kind 2 shows 300.
    text("KindPoints" + std::to_string(kind + 1), {-240, y}, {120, 32},
         std::to_string((kind + 1) * 100), 22, kPale);
    // Rows are appended kind by kind, so index k in Tanks and in Tanks2 belongs to kind k. With
    // one player nothing is added to Tanks2.
    for (int p = 0; p < players; ++p) {
      (p ? board.Tanks2 : board.Tanks).push_back(row("Tank" + std::to_string(kind + 1), y, p));
    }
  }
  text("GiftsLabel", {-270, -95}, {200, 32}, "POWER-UPS", 22, kPale);
  text("TotalLabel", {-270, -140}, {200, 32}, "TOTAL", 24, kPale);
  // Gifts and Totals are indexed by player, unlike the tank rows, which have a list per player.
  // With one player, slot 1 is not assigned here.
  for (int p = 0; p < players; ++p) {
    board.Gifts[static_cast<size_t>(p)] = row("Gifts", -95, p);
    board.Totals[static_cast<size_t>(p)] = row("Total", -140, p);
  }
  (void)popup;
  return board;
}

// Two text lines stand above the tally: the reason spans 172 to 212 and the score 132 to 172, so
// they meet without overlapping.
void BuildGameoverPanel(GamePopup& popup, GameObject& contain, bool twoPlayers) {
  GameObject& panel = AddEndPanel("GameoverPopup", contain);
  AddHeading(panel, art::kHeadingGameOver, kEndTitleY);
  popup.GameoverReason = AddResultLine("Reason", panel, 192, 30, kPale);
  popup.GameoverScore = AddResultLine("Score", panel, 152, 26, kGold);
  popup.GameoverTally = AddTally(popup, panel, twoPlayers);
  AddPopupButton("ButtonRestart", panel, {-150, kEndButtonsY}, "RESTART", popup,
                 &GamePopup::OnButtonRestartClick);
  AddPopupButton("ButtonSelectBattle", panel, {150, kEndButtonsY}, "MENU", popup,
                 &GamePopup::OnButtonSelectBattleClick);
  // The icon is 80 high and spans -226 to -306: 2 units under the buttons and 14 above the panel's
  // bottom edge.
  AddRateButton(panel, {0, -266}, popup);
  popup.GameoverPopup = panel;
}

// Differs from the game-over panel in having no reason line and a third button, NEXT. The three
// buttons are 260 apart and 224 wide, which leaves gaps of 36.
void BuildWinPanel(GamePopup& popup, GameObject& contain, bool twoPlayers) {
  GameObject& panel = AddEndPanel("WinPopup", contain);
  AddHeading(panel, art::kHeadingVictory, kEndTitleY);
  popup.WinScore = AddResultLine("Score", panel, 170, 26, kGold);
  popup.WinTally = AddTally(popup, panel, twoPlayers);
  AddPopupButton("ButtonRestart", panel, {-260, kEndButtonsY}, "RESTART", popup,
                 &GamePopup::OnButtonRestartClick);
  AddPopupButton("ButtonSelectBattle", panel, {0, kEndButtonsY}, "MENU", popup,
                 &GamePopup::OnButtonSelectBattleClick);
  AddPopupButton("ButtonNext", panel, {260, kEndButtonsY}, "NEXT", popup,
                 &GamePopup::OnButtonNextClick);
  AddRateButton(panel, {0, -266}, popup);
  popup.WinPopup = panel;
}

// The video icon and the GO ON button call the same handler, so both ways of accepting the offer
// take the same path. Neither is stored in a field of GamePopup here, so code that swaps them has
// to find them through the panel; take care when renaming them.
void BuildVideoPanel(GamePopup& popup, GameObject& contain) {
  GameObject& panel = AddPanel("VideoAdsPopup", contain);
  ui::AddText(panel, "Title", ui::At({0.5f, 0.5f}, {0, art::kPopupPanelTitleY}, {560, 56}),
              "ONE MORE LIFE?", 40)
      .color = kPale;
  ui::AddText(panel, "Offer", ui::At({0.5f, 0.5f}, {0, 80}, {560, 40}), "Watch a video to go on",
              26)
      .color = kPale;
  Button& video = widgets::AddIconButton(
      panel, "ButtonVideo", ui::At({0.5f, 0.5f}, {-120, -40}, {96, 96}), art::kButtonVideo);
  ui::ListenWhileAlive(video.onClick, popup, &GamePopup::OnButtonVideoClick);
  ui::AddText(panel, "Watch", ui::At({0.5f, 0.5f}, {-120, -115}, {200, 36}), "WATCH", 24).color =
      kPale;
  // In the video's place when there is no ad network (ShowVideo picks).
  AddPopupButton("ButtonGoOn", panel, {-130, -40}, "GO ON", popup, &GamePopup::OnButtonVideoClick)
      .Owner()
      .SetActive(false);
  AddPopupButton("ButtonCancel", panel, {120, -40}, "NO THANKS", popup,
                 &GamePopup::OnButtonCancelClick);
  popup.VideoAdsPopup = panel;
}

// This board is laid out apart from AddTally: it has its own frame, headings, high score and
// buttons, and a single column of counts. A change to the rows of one does not reach the other.
void BuildResultBoard(GameObject& canvas) {
  RectTransform& holder = CreateUiObject("GameBoard", canvas, ui::Fill());
  GameBoard& board = holder.Owner().AddComponent<GameBoard>();
  UiImage& frame = ui::AddImage(
      holder.Owner(), "Panel", ui::At({0.5f, 0.5f}, {0, 0}, widgets::NativeSize(art::kResultBoard)),
      art::kResultBoard);
  GameObject& panel = frame.Owner();
  board.Panel = panel;

  // Both headings occupy the same spot and start hidden, so only one of them may be switched on at
  // a time.
  UiImage& win = ui::AddImage(
      panel, "Win", ui::At({0.5f, 0.5f}, {0, 250}, widgets::NativeSize(art::kHeadingVictory, 0.6f)),
      art::kHeadingVictory);
  win.raycastTarget = false;
  UiImage& lost =
      ui::AddImage(panel, "GameOver",
                   ui::At({0.5f, 0.5f}, {0, 250}, widgets::NativeSize(art::kHeadingGameOver, 0.6f)),
                   art::kHeadingGameOver);
  lost.raycastTarget = false;
  win.Owner().SetActive(false);
  lost.Owner().SetActive(false);
  board.Win = win.Owner();
  board.GameOver = lost.Owner();

  board.State =
      ui::AddText(panel, "State", ui::At({0.5f, 0.5f}, {-250, 180}, {300, 40}), "STATE 0", 28);
  ui::AddText(panel, "HiScoreLabel", ui::At({0.5f, 0.5f}, {160, 180}, {200, 40}), "HI", 28);
  board.HiScore =
      ui::AddText(panel, "HiScore", ui::At({0.5f, 0.5f}, {300, 180}, {200, 40}), "0", 28);
  board.PScore = ui::AddText(panel, "PScore", ui::At({0.5f, 0.5f}, {0, 120}, {400, 48}), "0", 36);
  // Rows are 64 apart and 56 high. Kind 3 is centred at -142 and ends at -170, above the total
  // line, whose top is at -188; a fifth row would cover that line.
  for (int kind = 0; kind < GameBoard::kKinds; ++kind) {
    float y = 50 - 64.0f * static_cast<float>(kind);
    RectTransform& row = CreateUiObject("Tank" + std::to_string(kind + 1), panel,
                                        ui::At({0.5f, 0.5f}, {0, y}, {720, 56}));
    auto& infor = row.Owner().AddComponent<TankScoreInfor>();
    infor.Score =
        ui::AddText(row.Owner(), "Score", ui::At({0.5f, 0.5f}, {-220, 0}, {240, 48}), "0", 28);
    ui::AddImage(row.Owner(), "Icon", ui::At({0.5f, 0.5f}, {0, 0}, {48, 48}), art::kIconEnemy)
        .raycastTarget = false;
    infor.Tank =
        ui::AddText(row.Owner(), "Tank", ui::At({0.5f, 0.5f}, {120, 0}, {120, 48}), "0", 28);
    // The position in Tanks is the kind, as in the tally.
    board.Tanks.push_back(infor);
  }
  ui::AddText(panel, "TotalLabel", ui::At({0.5f, 0.5f}, {-80, -210}, {200, 44}), "TOTAL", 30);
  board.Total = ui::AddText(panel, "Total", ui::At({0.5f, 0.5f}, {80, -210}, {120, 44}), "", 30);

  // Capturing the board by reference is fine because `on` is used only inside this function; the
  // listener itself is given the board and the handler, not this lambda.
  auto on = [&board](Button& button, void (GameBoard::*handler)()) {
    ui::ListenWhileAlive(button.onClick, board, handler);
  };
  on(widgets::AddWideButton(panel, "ButtonReplay", ui::At({0.5f, 0.5f}, {-250, -280}, kWide),
                            "REPLAY"),
     &GameBoard::ButtonReplay);
  on(widgets::AddWideButton(panel, "ButtonMenu", ui::At({0.5f, 0.5f}, {0, -280}, kWide), "MENU"),
     &GameBoard::ButtonMenu);
  on(widgets::AddWideButton(panel, "ButtonNext", ui::At({0.5f, 0.5f}, {250, -280}, kWide), "NEXT"),
     &GameBoard::ButtonNext);
  // Only the framed panel is hidden. The holder with the GameBoard on it stays active, so
  // switching on Panel is enough to show the board.
  panel.SetActive(false);
}

// The floating score label: white bold digits a little under a tile high, spawned from
// the pool where points were won.
void BuildScoreTemplate(ManagerController& controller) {
  GameObject& label = Engine::Current().CreateTemplate("ScoreView");
  label.AddComponent<TextMesh>("0", 0.16f, ScoreView::kSortingOrder);
  label.AddComponent<ScoreView>();
  // Pools are keyed by template, so labels have to be spawned from this very object, the one
  // stored in ScoreTemplate below.
  ObjectPool::CreatePool(&label, 0);
  controller.ScoreTemplate = label;
}

}  // namespace

// The canvas must already hold the pause button, or it is not found at the end. Afterwards the
// controller knows the popup and the score template. The layer and each panel are hidden
// separately, so showing a panel takes switching on both.
void BuildPopupParts(ManagerController& controller, GameObject& canvas) {
  // The board on its own, as a panel with its own buttons, under the popups; the battle's
  // end panels carry its tally.
  BuildResultBoard(canvas);
  RectTransform& layer = CreateUiObject("GamePopup", canvas, ui::Fill());
  GamePopup& popup = layer.Owner().AddComponent<GamePopup>();
  RectTransform& contain =
      CreateUiObject("ContainPopup", layer.Owner(),
                     ui::At({0.5f, 0.5f}, {0, 0}, widgets::NativeSize(art::kPopupPanel)));
  popup.ContainPopup = contain.Owner();
  BuildPausePanel(popup, contain.Owner());
  // Read once, so both end panels get the same columns. The layout is settled here: a play mode
  // chosen later does not add or remove player two's column.
  const bool twoPlayers = PlayMode::Stored().TwoPlayers();
  BuildGameoverPanel(popup, contain.Owner(), twoPlayers);
  BuildWinPanel(popup, contain.Owner(), twoPlayers);
  BuildVideoPanel(popup, contain.Owner());
  layer.Owner().SetActive(false);
  controller.GamePopup = popup;
  // The battle's pause button, built before the popups, waits while a panel is up.
  if (GameObject* pause = canvas.FindChild(kPauseButtonName)) {
    // If the object or its Button is missing, nothing is added to LockWhileShown and the build
    // goes on.
    if (auto* button = pause->GetComponent<Button>()) popup.LockWhileShown.push_back(*button);
  }

  BuildScoreTemplate(controller);
}

}  // namespace tb
