#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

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
    // Play as a new player would: see enemies a reaction time late, aim only along a clear
    // line, and not guess where an enemy goes next.
    bool novice = false;
    // Drive player two of a battle with a bot partner, through player two's keys (the
    // arrows and Enter) instead of the touch controls; it leaves every panel alone.
    bool partner = false;
  };

  AutoPlayer(Engine& engine, Settings settings);
  ~AutoPlayer();
  AutoPlayer(const AutoPlayer&) = delete;
  AutoPlayer& operator=(const AutoPlayer&) = delete;

  // Frames the victory panel or the revival offer is left up before the bot presses on
  // (it pops in first). The bot declines the revival.
  static constexpr int kPanelWait = 45;
  // Frames the tank may stay on one corner while meaning to move before the bot tries a
  // random way out.
  static constexpr int kStuckFrames = 40;
  static constexpr int kEscapeFrames = 18;
  // A novice sees the enemies as they were this many frames ago (250 ms).
  static constexpr int kNoviceReactionFrames = 15;
  // The plan is made again when the tank reaches a corner, the board changes, an enemy
  // heads for another square or a gift comes or goes; and at the latest after this many
  // frames, for whatever else moved.
  static constexpr int kReplanFrames = 6;

 private:
  void Tick();
  void Play(ManagerController& c, Player& tank);
  bool HandlePopup(ManagerController& c);
  bool ReadControls(ManagerController& c, BotHands::Controls& out) const;
  // The partner's keys: one arrow held at a time, Enter tapped to fire.
  void PressKeys(MoveDirection way, bool fire);
  void ReleaseKeys();
  void LookAround(ManagerController& c, Player& tank);
  bool PlanIsStale(bool boardChanged) const;
  MoveDirection Escape();

  // What the bot saw of the enemies in one frame: where each stands and the square its
  // step is heading for.
  struct Sight {
    std::vector<BotEnemy> enemies;
    std::vector<Corner> targets;
  };

  Engine& _engine;
  Settings _settings;
  int _hook = 0;
  Random _random;
  BotPlanner _planner;
  BotHands _hands;
  MoveDirection _keyHeld = MoveDirection::Stand;
  bool _enterDown = false;
  BotView _view;
  BotIntent _intent;
  // The last frames' sights, newest at _sightAt; the view takes the one a reaction time old.
  std::array<Sight, kNoviceReactionFrames + 1> _sights;
  int _sightAt = 0;
  int _sightsSeen = 0;
  const Sight* _sight = nullptr;
  // What the last plan was made on.
  std::optional<Corner> _planCorner;
  MoveDirection _planFacing = MoveDirection::Stand;
  std::vector<Corner> _planTargets;
  std::optional<Corner> _planGift;
  int _sincePlan = 0;
  bool _boardMoved = false;
  int _panelFrames = 0;
  // Stuck watch.
  std::optional<Corner> _lastCorner;
  int _sameCorner = 0;
  int _escapeLeft = 0;
  MoveDirection _escape = MoveDirection::Stand;
};

}  // namespace tb
