#pragma once

#include <cstdint>
#include <optional>

#include "engine/random/random.h"
#include "game/bot/bot_hands.h"
#include "game/bot/bot_planner.h"

namespace tb {

class Engine;
class ManagerController;
class Player;

// The built-in player: at the end of every frame it looks at the battle, decides, and
// works the stick and the fire button (and, after a won battle, the next-level button)
// through pointer events that the engine applies at the start of the next frame. It
// survives scene loads, so one bot plays a whole run of battles.
//
// It draws from a random stream of its own, seeded from the run's seed, so it never
// changes what the game draws; only its input does, and that input is recorded like a
// person's.
class AutoPlayer {
 public:
  struct Settings {
    uint64_t seed = 0;
    // Press the victory panel's next-level button.
    bool nextAfterWin = true;
  };

  AutoPlayer(Engine& engine, Settings settings);
  ~AutoPlayer();
  AutoPlayer(const AutoPlayer&) = delete;
  AutoPlayer& operator=(const AutoPlayer&) = delete;

  // Frames the victory panel is left up before the bot presses on (it pops in first).
  static constexpr int kPanelWait = 45;
  // Frames the tank may stay on one corner while meaning to move before the bot tries a
  // random way out.
  static constexpr int kStuckFrames = 40;
  static constexpr int kEscapeFrames = 18;

 private:
  void Tick();
  void Play(ManagerController& c, Player& tank);
  bool HandlePopup(ManagerController& c);
  bool ReadControls(ManagerController& c, BotHands::Controls& out) const;
  void LookAround(ManagerController& c, Player& tank);
  MoveDirection Escape();

  Engine& _engine;
  Settings _settings;
  int _hook = 0;
  Random _random;
  BotPlanner _planner;
  BotHands _hands;
  BotView _view;
  BotIntent _intent;
  int _panelFrames = 0;
  // Stuck watch.
  std::optional<Corner> _lastCorner;
  int _sameCorner = 0;
  int _escapeLeft = 0;
  MoveDirection _escape = MoveDirection::Stand;
};

}  // namespace tb
