#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/physics/physics_world.h"

namespace tb::testing_physics {

inline Aabb Box(float cx, float cy, float w, float h) {
  return Aabb::FromCenter({cx, cy}, {w, h});
}

// Board tile centre, the way the board places its blocks.
inline Vector2 Tile(int row, int col) {
  return {0.12f * col - 3.30f, 3.30f - 0.12f * row};
}
inline Aabb TileBox(int row, int col) {
  return Aabb::FromCenter(Tile(row, col), {0.12f, 0.12f});
}

// A plain recording listener: velocities from a table, every event as a line of text with
// the proxies' names, optional hooks that act like game handlers.
class Recorder : public PhysicsListener {
 public:
  explicit Recorder(PhysicsWorld& world) : _world(world) {}

  std::map<BodyId, Vector2> velocity;
  std::map<ProxyId, std::string> names;
  std::vector<std::string> events;
  std::function<void(ProxyId, ProxyId)> onBegin;
  std::function<void(ProxyId, ProxyId)> onEnd;
  // Box of a watched proxy at the moment of each begin it takes part in.
  ProxyId watch = kNoProxy;
  std::vector<Aabb> watchedAtBegin;
  std::map<BodyId, Vector2> moved;

  Vector2 BodyVelocity(BodyId body) override {
    auto it = velocity.find(body);
    return it == velocity.end() ? Vector2{} : it->second;
  }
  void BodyMoved(BodyId body, Vector2 delta) override { moved[body] += delta; }
  void ContactBegin(ProxyId a, ProxyId b) override {
    events.push_back("begin " + Name(a) + " " + Name(b));
    if (a == watch || b == watch) watchedAtBegin.push_back(_world.Box(watch));
    if (onBegin) onBegin(a, b);
  }
  void ContactEnd(ProxyId a, ProxyId b) override {
    events.push_back("end " + Name(a) + " " + Name(b));
    if (onEnd) onEnd(a, b);
  }

  std::string Name(ProxyId p) const {
    auto it = names.find(p);
    return it == names.end() ? "#" + std::to_string(p) : it->second;
  }

 private:
  PhysicsWorld& _world;
};

}  // namespace tb::testing_physics
