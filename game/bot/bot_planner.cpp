#include "game/bot/bot_planner.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace tb {
namespace {

constexpr MoveDirection kDirections[4] = {MoveDirection::Up, MoveDirection::Down,
                                          MoveDirection::Left, MoveDirection::Right};
constexpr int kFar = INT_MAX / 4;

bool Vertical(MoveDirection d) {
  return d == MoveDirection::Up || d == MoveDirection::Down;
}

// What a bullet's band meets at one row or column: the worst of its two tiles.
enum class BandHit { Nothing, Brick, Stop, Castle };

BandHit Meet(const BotBoard& board, Corner from, MoveDirection d, int k) {
  const bool vertical = d == MoveDirection::Up || d == MoveDirection::Down;
  // The two tiles of BotBoard::Band.
  const BotTile a = vertical ? board.At(k, from.j - 1) : board.At(from.i - 1, k);
  const BotTile b = vertical ? board.At(k, from.j) : board.At(from.i, k);
  if (a == BotTile::Guard || b == BotTile::Guard) return BandHit::Castle;
  if (a == BotTile::Stone || b == BotTile::Stone) return BandHit::Stop;
  if (a == BotTile::Brick || b == BotTile::Brick) return BandHit::Brick;
  return BandHit::Nothing;
}

// Tiles from a corner to the castle, rows and columns added.
int CastleDistance(Corner e) {
  return std::abs(e.i - BotBoard::kCastleRow) + std::abs(e.j - BotBoard::kCastleCol);
}

// How urgently an enemy must go: for the best of its shots down, left or right that
// would reach the castle, twice the rows of brick on the way, less one when it faces
// that way; -1 when no shot of its reaches the castle.
int Danger(const BotBoard& board, const BotEnemy& enemy) {
  int best = -1;
  for (const MoveDirection d : {MoveDirection::Down, MoveDirection::Left, MoveDirection::Right}) {
    int bricks = 0;
    int reached = -1;
    BotBoard::ForEachShotLine(enemy.at, d, [&](int k) {
      const BandHit hit = Meet(board, enemy.at, d, k);
      if (hit == BandHit::Castle) reached = bricks;
      if (hit == BandHit::Brick) ++bricks;
      return hit == BandHit::Nothing || hit == BandHit::Brick;
    });
    if (reached < 0) continue;
    const int score = std::max(2 * reached - (enemy.facing == d ? 1 : 0), 0);
    if (best < 0 || score < best) best = score;
  }
  return best;
}

// Tiles from a corner to the castle's approach, just above its ring.
int AwayFromHome(Corner c) {
  return std::abs(c.i - (BotBoard::kRingTop - 2)) + std::abs(c.j - BotBoard::kCastleCol);
}

// The nearer of two distances, -1 standing for none.
int Nearer(int a, int b) {
  return b >= 0 && (a < 0 || b < a) ? b : a;
}

}  // namespace

bool BotPlanner::ShotEndangersCastle(const BotBoard& board, Corner from, MoveDirection d) {
  bool danger = false;
  BotBoard::ForEachShotLine(from, d, [&](int k) {
    const BandHit hit = Meet(board, from, d, k);
    if (hit == BandHit::Castle) danger = true;
    return hit == BandHit::Nothing;
  });
  return danger;
}

int BotPlanner::LineDistance(const BotView& view, MoveDirection d, bool throughBrick) {
  int nearest = -1;
  for (const BotEnemy& enemy : view.enemies)
    nearest = Nearer(nearest, LineDistanceTo(view, enemy.at, d, throughBrick));
  return nearest;
}

int BotPlanner::MateDistance(const BotView& view, MoveDirection d) {
  int nearest = -1;
  for (const Corner mate : view.mates)
    nearest = Nearer(nearest, LineDistanceTo(view, mate, d, false));
  return nearest;
}

int BotPlanner::LineDistanceTo(const BotView& view, Corner e, MoveDirection d, bool throughBrick) {
  const Corner t = view.tank;
  // The rows (columns) strictly between the two bodies.
  int near = 0;
  int far = 0;
  if (Vertical(d)) {
    if (std::abs(e.j - t.j) > 1) return -1;
    if (d == MoveDirection::Down && e.i > t.i + 1) {
      near = t.i + 1;
      far = e.i - 2;
    } else if (d == MoveDirection::Up && e.i < t.i - 1) {
      near = e.i + 1;
      far = t.i - 2;
    } else {
      return -1;
    }
  } else {
    if (std::abs(e.i - t.i) > 1) return -1;
    if (d == MoveDirection::Right && e.j > t.j + 1) {
      near = t.j + 1;
      far = e.j - 2;
    } else if (d == MoveDirection::Left && e.j < t.j - 1) {
      near = e.j + 1;
      far = t.j - 2;
    } else {
      return -1;
    }
  }
  for (int k = near; k <= far; ++k) {
    const BandHit hit = Meet(view.board, t, d, k);
    if (hit != BandHit::Nothing && !(throughBrick && hit == BandHit::Brick)) return -1;
  }
  return far - near + 1;
}

bool BotPlanner::ShouldFire(const BotView& view, MoveDirection intended) const {
  const MoveDirection f = view.facing;
  if (f == MoveDirection::Stand) return false;
  if (ShotEndangersCastle(view.board, view.tank, f)) return false;
  if (const int enemy = LineDistance(view, f, _style.aimThroughBrick); enemy >= 0) {
    const int mate = MateDistance(view, f);
    return mate < 0 || mate > enemy;
  }
  // The brick the tank means to drive through is next to it: nothing stands between.
  return intended == f && view.board.StepKind(view.tank, f) == 1;
}

bool BotPlanner::Endangers(const BotBoard& board, Corner from, MoveDirection d) {
  const int k = static_cast<int>(d);
  if (from.i < 0 || from.j < 0 || from.i >= kLine || from.j >= kLine || k < 0 || k > 3)
    return ShotEndangersCastle(board, from, d);
  if (_endangersOn != board.Version() || _endangers.empty()) {
    _endangers.assign(static_cast<size_t>(kLine) * kLine * 4, -1);
    _endangersOn = board.Version();
  }
  int8_t& known = _endangers[static_cast<size_t>(Index(from) * 4 + k)];
  if (known < 0) known = ShotEndangersCastle(board, from, d) ? 1 : 0;
  return known == 1;
}

void BotPlanner::AddGoal(Corner c, int extra, MoveDirection shoot, BotIntent::Goal goal) {
  if (c.i < 0 || c.j < 0 || c.i >= kLine || c.j >= kLine) return;
  const int index = Index(c);
  if (extra >= _goalExtra[index]) return;
  _goalExtra[index] = extra;
  _goalShoot[index] = shoot;
  _goalKind[index] = goal;
  _minExtra = std::min(_minExtra, extra);
}

void BotPlanner::AddLanes(const BotBoard& board, Corner e, int bias, BotIntent::Goal goal) {
  // Every corner from which a shot reaches the enemy. Walking the tank back from the
  // enemy along a lane puts one more row (column) between the bodies each time; brick
  // there costs shots, stone or the castle ends the lane.
  for (const MoveDirection shoot : kDirections) {
    const bool vertical = Vertical(shoot);
    // Down and Right: the tank stands before the enemy, at smaller rows (columns).
    const int sign = (shoot == MoveDirection::Down || shoot == MoveDirection::Right) ? -1 : 1;
    const int enemyAt = vertical ? e.i : e.j;
    for (int off = -1; off <= 1; ++off) {
      const int lane = (vertical ? e.j : e.i) + off;
      auto corner = [&](int t) { return vertical ? Corner{t, lane} : Corner{lane, t}; };
      // A miss runs on past the enemy: it must not reach the castle.
      if (Endangers(board, corner(enemyAt - sign), shoot)) continue;
      int bricks = 0;
      for (int t = enemyAt + 2 * sign; t >= 1 && t < BotBoard::kSize; t += sign) {
        if (t != enemyAt + 2 * sign) {
          const BandHit hit = Meet(board, corner(t), shoot, sign < 0 ? t + 1 : t - 2);
          if (hit == BandHit::Stop || hit == BandHit::Castle) break;
          if (hit == BandHit::Brick && !_style.aimThroughBrick) break;
          if (hit == BandHit::Brick) ++bricks;
        }
        AddGoal(corner(t),
                bias + bricks * kBrickInLaneCost + (off != 0 ? kOffLaneCost : 0) +
                    AwayFromHome(corner(t)) * kAwayCost + std::abs(t - enemyAt) * kRangeCost,
                shoot, goal);
      }
    }
  }
}

int BotPlanner::Search(const BotBoard& board, Corner from, MoveDirection facing) {
  // Dijkstra over the corners with a ring of buckets, stopped once no corner still to
  // come can beat the best goal reached. A turn costs extra, so of two equal paths the
  // straighter one wins: the stick takes a few frames to change direction.
  static_assert(kStepCost % kCostUnit == 0 && kTurnCost % kCostUnit == 0 &&
                kBrickStepCost % kCostUnit == 0);
  constexpr int kRing = (kStepCost + kBrickStepCost + kTurnCost) / kCostUnit + 1;
  const size_t nodes = static_cast<size_t>(kLine) * kLine;
  _dist.assign(nodes, kFar);
  _parent.assign(nodes, -1);
  for (auto& bucket : _buckets) bucket.clear();
  _buckets.resize(kRing);
  int facingIndex = -1;
  for (int k = 0; k < 4; ++k) {
    if (kDirections[k] == facing) facingIndex = k;
  }
  int best = -1;
  int bestValue = kFar;
  _dist[Index(from)] = 0;
  _buckets[0].push_back(Index(from));
  int pending = 1;
  for (int cost = 0; pending > 0; cost += kCostUnit) {
    if (best >= 0 && cost + _minExtra >= bestValue) break;
    std::vector<int>& bucket = _buckets[(cost / kCostUnit) % kRing];
    for (size_t n = 0; n < bucket.size(); ++n) {
      const int node = bucket[n];
      --pending;
      if (_dist[node] != cost) continue;
      if (_goalExtra[node] < kFar && cost + _goalExtra[node] < bestValue) {
        bestValue = cost + _goalExtra[node];
        best = node;
      }
      const Corner at{node / kLine, node % kLine};
      const bool sheltered = at.i >= kShelterTop && at.j >= kShelterLeft && at.j <= kShelterRight;
      const int arrived = node == Index(from) ? facingIndex : _parent[node];
      const int8_t* steps = board.StepsFrom(node);
      // Up, Down, Left, Right; a step the board allows never leaves it (the border reads
      // as stone), so the neighbours need no bounds check.
      static constexpr int kNeighbour[4] = {-kLine, kLine, -1, 1};
      for (int k = 0; k < 4; ++k) {
        const int kind = steps[k];
        if (kind < 0 || (kind == 1 && sheltered)) continue;
        const int next = cost + kStepCost + (kind == 1 ? kBrickStepCost : 0) +
                         (arrived >= 0 && arrived != k ? kTurnCost : 0);
        const int index = node + kNeighbour[k];
        if (next < _dist[index]) {
          _dist[index] = next;
          _parent[index] = k;
          _buckets[(next / kCostUnit) % kRing].push_back(index);
          ++pending;
        }
      }
    }
    bucket.clear();
  }
  return best;
}

BotIntent BotPlanner::Decide(const BotView& view) {
  // An enemy close by in a clear line shoots the tank unless the tank shoots first.
  MoveDirection face = MoveDirection::Stand;
  int nearest = kSelfDefence + 1;
  for (const MoveDirection d : kDirections) {
    const int between = LineDistance(view, d, false);
    if (between < 0 || between >= nearest) continue;
    if (Endangers(view.board, view.tank, d)) continue;
    nearest = between;
    face = d;
  }
  if (face != MoveDirection::Stand) {
    BotIntent intent;
    intent.goal = BotIntent::Goal::Enemy;
    intent.move = face == view.facing ? MoveDirection::Stand : face;
    intent.fire = ShouldFire(view, intent.move);
    return intent;
  }

  const size_t nodes = static_cast<size_t>(kLine) * kLine;
  _goalExtra.assign(nodes, kFar);
  _goalShoot.assign(nodes, MoveDirection::Stand);
  _goalKind.assign(nodes, BotIntent::Goal::None);
  _minExtra = kFar;
  // Threats first, whatever the detour; then the cheapest enemy or a gift; the post last.
  // An enemy is lined up with where it stands and where its next step takes it: it has
  // usually moved on by the time the tank gets there.
  for (const BotEnemy& enemy : view.enemies) {
    const Corner e = enemy.at;
    Corner next = e;
    for (int k = 0; k < kEnemyStepTiles; ++k) next = Step(next, enemy.facing);
    const bool onBoard =
        next.i >= 1 && next.j >= 1 && next.i < BotBoard::kSize && next.j < BotBoard::kSize;
    const int danger = Danger(view.board, enemy);
    int bias = CastleDistance(e) * kCastleDistanceCost;
    BotIntent::Goal goal = BotIntent::Goal::Enemy;
    if ((danger >= 0 && danger <= kDangerLimit) || CastleDistance(e) <= kThreatRange ||
        e.i >= kThreatRow) {
      bias = -kThreatBonus + (danger >= 0 ? danger : kDangerLimit + 1) * kDangerCost;
      goal = BotIntent::Goal::Guard;
    }
    AddLanes(view.board, e, bias, goal);
    if (onBoard && _style.lookAhead) AddLanes(view.board, next, bias, goal);
  }
  if (view.gift) {
    for (int di = -1; di <= 1; ++di) {
      for (int dj = -1; dj <= 1; ++dj) {
        AddGoal({view.gift->i + di, view.gift->j + dj}, -kGiftBonus, MoveDirection::Stand,
                BotIntent::Goal::Gift);
      }
    }
  }
  AddGoal(kPost, kPostCost, MoveDirection::Stand, BotIntent::Goal::Post);
  AddGoal(view.post, kPostCost * 2, MoveDirection::Stand, BotIntent::Goal::Post);

  // Enemy bodies stop the tank, but only while they stand there: the lanes are read on the
  // board without them.
  _moving = view.board;
  for (const BotEnemy& enemy : view.enemies) {
    for (int r = enemy.at.i - 1; r <= enemy.at.i; ++r) {
      for (int c = enemy.at.j - 1; c <= enemy.at.j; ++c) _moving.Set(r, c, BotTile::Stone);
    }
  }
  const int best = Search(_moving, view.tank, view.facing);

  BotIntent intent;
  if (best < 0) return intent;
  intent.goal = _goalKind[best];
  if (best == Index(view.tank)) {
    // In place: face the enemy, or wait.
    const MoveDirection shoot = _goalShoot[best];
    if (shoot != MoveDirection::Stand && shoot != view.facing) intent.move = shoot;
  } else {
    int node = best;
    MoveDirection first = MoveDirection::Stand;
    while (node != Index(view.tank)) {
      const int k = _parent[node];
      if (k < 0) break;
      first = kDirections[k];
      node = Index(Step({node / kLine, node % kLine}, Opposite(first)));
    }
    intent.move = first;
  }
  intent.fire = ShouldFire(view, intent.move);
  return intent;
}

}  // namespace tb
