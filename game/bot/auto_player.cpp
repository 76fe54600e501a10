#include "game/bot/auto_player.h"

#include <algorithm>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/frame/engine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/battle/game_popup.h"
#include "game/battle/manager_controller.h"
#include "game/combat/enemy.h"
#include "game/combat/enemy_manager.h"
#include "game/combat/player.h"
#include "game/combat/player_keys.h"
#include "game/controls/joytick_control.h"

namespace tb {
namespace {

// The bot's stream differs from the game's even when both start from the same seed.
constexpr uint64_t kStreamMix = 0x9e3779b97f4a7c15ULL;
// And a partner's from the first bot's.
constexpr uint64_t kPartnerMix = 0x5851f42d4c957f2dULL;

// Searches depth first and returns the first match; the root's own name is not tested. A child
// whose Marked() is true is passed over together with everything below it.
GameObject* FindDescendant(GameObject& root, std::string_view name) {
  for (GameObject& child : root.Children()) {
    if (child.Marked()) continue;
    if (child.Name() == name) return &child;
    if (GameObject* found = FindDescendant(child, name)) return found;
  }
  return nullptr;
}

// The centre of a UI object in window pixels.
Vector2 ScreenCentre(const RectTransform& rect) {
  return rect.LocalToScreen(rect.Rect().Center());
}

}  // namespace

AutoPlayer::AutoPlayer(Engine& engine, Settings settings)
    : _engine(engine),
      _settings(settings),
      _random(settings.seed ^ kStreamMix ^ (settings.partner ? kPartnerMix : 0)),
      _planner(settings.novice ? kNoviceBot : kFullBot),
      _hands(engine.GetInput()) {
  _hook = _engine.AddHook(Engine::Hook::EndOfFrame, [this] { Tick(); });
}

AutoPlayer::~AutoPlayer() {
  _engine.RemoveHook(_hook);
}

void AutoPlayer::ReleaseKeys() {
  PressKeys(MoveDirection::Stand, false);
}

void AutoPlayer::PressKeys(MoveDirection way, bool fire) {
  InputState& input = _engine.GetInput();
  const KeySet keys = PlayerKeys::Of(1);
  if (way != _keyHeld) {
    if (_keyHeld != MoveDirection::Stand) input.QueueKey(keys.For(_keyHeld), false);
    if (way != MoveDirection::Stand) input.QueueKey(keys.For(way), true);
    _keyHeld = way;
  }
  // A tap: down in one frame, up in the next, so each shot is a press of its own.
  if (_enterDown) {
    input.QueueKey(keys.fire, false);
    _enterDown = false;
  } else if (fire) {
    input.QueueKey(keys.fire, true);
    _enterDown = true;
  }
}

void AutoPlayer::Tick() {
  _hands.BeginFrame();
  ManagerController* c = ManagerController::Instance.Get();
  if (_settings.partner) {
    Player* tank = c && c->PartnerBot ? c->Player2.Get() : nullptr;
    const GamePopup* popup = c ? c->GamePopup.Get() : nullptr;
    if (!tank || c->GameState != 0 || !tank->IsActiveAndEnabled() ||
        (popup && popup->IsShowing())) {
      ReleaseKeys();
      _lastCorner.reset();
      _planCorner.reset();
      _sightsSeen = 0;
      return;
    }
    Play(*c, *tank);
    return;
  }
  if (!c) {
    _hands.Release();
    return;
  }
  if (HandlePopup(*c)) return;
  Player* tank = c->Player1.Get();
  if (c->GameState != ManagerController::kRunning || !tank || !tank->IsActiveAndEnabled()) {
    _hands.Release();
    _lastCorner.reset();
    _planCorner.reset();
    _sightsSeen = 0;
    return;
  }
  Play(*c, *tank);
}

bool AutoPlayer::HandlePopup(ManagerController& c) {
  GamePopup* popup = c.GamePopup.Get();
  if (!popup || !popup->IsShowing()) {
    _panelFrames = 0;
    return false;
  }
  _hands.Release();
  ++_panelFrames;
  // Once the panel has popped in; again now and then should a press go astray.
  const bool pressNow = _panelFrames >= kPanelWait && (_panelFrames - kPanelWait) % 120 == 0;
  // The revival is declined, so a bot's battle ends where it always did and the measured
  // grades of the levels hold; it would otherwise wait at the offer for ever.
  GameObject* offer = popup->VideoAdsPopup.Get();
  if (offer && popup->CurrentPopup.Get() == offer) {
    GameObject* cancel = FindDescendant(*offer, "ButtonCancel");
    RectTransform* rect = cancel ? cancel->GetComponent<RectTransform>() : nullptr;
    if (pressNow && rect && cancel->ActiveInHierarchy()) _hands.Tap(ScreenCentre(*rect));
    return true;
  }
  GameObject* win = popup->WinPopup.Get();
  if (!_settings.nextAfterWin || !win || popup->CurrentPopup.Get() != win) return true;
  if (!pressNow) return true;
  GameObject* next = FindDescendant(*win, "ButtonNext");
  RectTransform* rect = next ? next->GetComponent<RectTransform>() : nullptr;
  if (rect && next->ActiveInHierarchy()) _hands.Tap(ScreenCentre(*rect));
  return true;
}

bool AutoPlayer::ReadControls(ManagerController& c, BotHands::Controls& out) const {
  GameObject* stickObject = c.ButtonJoytickObj.Get();
  GameObject* fireObject = c.ButtonFireObj.Get();
  if (!stickObject || !fireObject || !stickObject->ActiveInHierarchy() ||
      !fireObject->ActiveInHierarchy())
    return false;
  const JoytickControl* stick = stickObject->GetComponent<JoytickControl>();
  const RectTransform* base = stick ? stick->Joytick.Get() : nullptr;
  const RectTransform* fire = fireObject->GetComponent<RectTransform>();
  if (!base || !fire) return false;
  out.stickBase = ScreenCentre(*base);
  // Twice the knob's reach, in window pixels; the first three quarters of the slide must
  // pass the drag threshold.
  const float radius = stick->Radius > 0 ? stick->Radius : base->Size().x * 0.25f;
  // Both points go through LocalToScreen, so the reach is measured in the same pixels as the
  // pointer events.
  const Vector2 rim = base->LocalToScreen(base->Rect().Center() + Vector2(radius * 2, 0));
  // With a drag threshold of 10 the reach is at least 12 / 0.75 = 16 pixels, so the first slide
  // covers 12. Rounding both ends to whole pixels can take at most 1 off that.
  out.stickReach =
      std::max((rim - out.stickBase).Length(), (UiSystem::Current().DragThreshold() + 2) / 0.75f);
  out.fireButton = ScreenCentre(*fire);
  return true;
}

void AutoPlayer::LookAround(ManagerController& c, Player& tank) {
  _view.tank = _view.board.Nearest(tank.Owner().Position().XY());
  _view.facing = tank.CurrentDirection;
  _view.post = _view.board.Nearest(tank.StartPos());
  _sightAt = (_sightAt + 1) % static_cast<int>(_sights.size());
  Sight& now = _sights[static_cast<size_t>(_sightAt)];
  now.enemies.clear();
  now.targets.clear();
  if (EnemyManager* waves = EnemyManager::Instance.Get()) {
    for (const Handle<Enemy>& h : waves->Enemys) {
      const Enemy* e = h.Get();
      if (!e || !e->Owner().ActiveInHierarchy()) continue;
      const Vector2 at = e->Owner().Position().XY();
      now.enemies.push_back({_view.board.Nearest(at), e->Direct});
      now.targets.push_back(_view.board.Ahead(at, e->Direct, BotPlanner::kEnemyStepTiles));
    }
  }
  // A novice reacts to what it saw a moment ago; until it has seen that long, to the
  // oldest it has.
  const int size = static_cast<int>(_sights.size());
  _sightsSeen = std::min(_sightsSeen + 1, size);
  const int delay = _settings.novice ? std::min(kNoviceReactionFrames, _sightsSeen - 1) : 0;
  _sight = &_sights[static_cast<size_t>((_sightAt - delay + size) % size)];
  _view.enemies = _sight->enemies;
  _view.mates.clear();
  for (const Player* other : {c.Player1.Get(), c.Player2.Get()}) {
    if (other && other != &tank && other->Owner().ActiveInHierarchy())
      _view.mates.push_back(_view.board.Nearest(other->Owner().Position().XY()));
  }
  _view.gift.reset();
  if (const GameObject* gift = c.GiftObject.Get(); gift && gift->ActiveInHierarchy())
    _view.gift = _view.board.Nearest(gift->Position().XY());
}

// Reads _sight, so LookAround must have run first. An empty _planCorner differs from every corner
// and therefore forces a plan.
bool AutoPlayer::PlanIsStale(bool boardChanged) const {
  return boardChanged || _sincePlan >= kReplanFrames || _planCorner != _view.tank ||
         _planFacing != _view.facing || _planGift != _view.gift || _planTargets != _sight->targets;
}

// Tries the four ways in turn from a random start, wrapping round: from index 2 the order is Left,
// Right, Up, Down. It takes the first that is open without shooting and is not the way already
// intended. If there is none, the starting way is returned even though it may be blocked.
MoveDirection AutoPlayer::Escape() {
  static constexpr MoveDirection kWays[4] = {MoveDirection::Up, MoveDirection::Down,
                                             MoveDirection::Left, MoveDirection::Right};
  const int first = _random.Range(0, 3);
  for (int k = 0; k < 4; ++k) {
    const MoveDirection d = kWays[(first + k) % 4];
    if (d != _intent.move && _view.board.StepKind(_view.tank, d) == 0) return d;
  }
  return kWays[first];
}

void AutoPlayer::Play(ManagerController& c, Player& tank) {
  BotHands::Controls controls;
  if (!_settings.partner && !ReadControls(c, controls)) {
    _hands.Release();
    return;
  }
  LookAround(c, tank);
  _boardMoved |= _view.board.Follow(c);
  ++_sincePlan;
  const bool settled = _settings.partner || _hands.Settled();
  if (tank.moving && settled && PlanIsStale(_boardMoved)) {
    _intent = _planner.Decide(_view);
    _planCorner = _view.tank;
    _planFacing = _view.facing;
    _planTargets = _sight->targets;
    _planGift = _view.gift;
    _sincePlan = 0;
    _boardMoved = false;
  } else {
    _intent.fire = _planner.ShouldFire(_view, _intent.move);
  }

  // A tank that means to move but stays on one corner is pinned (another tank, a wall the
  // plan misread): a few steps a random way get it loose.
  if (_lastCorner == _view.tank && _intent.move != MoveDirection::Stand && !_intent.fire) {
    ++_sameCorner;
  } else if (_lastCorner != _view.tank) {
    _sameCorner = 0;
  }
  _lastCorner = _view.tank;
  if (_sameCorner >= kStuckFrames && _escapeLeft == 0) {
    _escape = Escape();
    _escapeLeft = kEscapeFrames;
    _sameCorner = 0;
  }
  MoveDirection steer = _intent.move;
  if (_escapeLeft > 0) {
    --_escapeLeft;
    steer = _escape;
  }
  if (_settings.partner) {
    PressKeys(steer, _intent.fire && tank.NumBullet > 0);
    return;
  }
  _hands.Steer(controls, steer);
  _hands.Fire(controls, _intent.fire && tank.NumBullet > 0);
}

}  // namespace tb
