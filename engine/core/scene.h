#pragma once

#include <string>
#include <vector>

namespace tb {

class GameObject;

// A set of root objects. Besides the scenes of the scene list there are three of the
// engine's own: the start-up scene (before the first load), "DontDestroyOnLoad" (objects
// that survive loads) and the template store (dormant, never live).
class Scene {
 public:
  const std::string& Name() const { return _name; }
  // Position in the scene list, or -1 for the engine's own scenes.
  int BuildIndex() const { return _buildIndex; }
  // Dormant scenes hold no live objects: the template store, a scene being built.
  bool Dormant() const { return _dormant; }
  int RootCount() const { return _rootCount; }
  GameObject* FirstRoot() const { return _firstRoot; }
  std::vector<GameObject*> RootObjects() const;

 private:
  friend class EngineCore;
  friend class GameObject;
  Scene(std::string name, int buildIndex, bool dormant)
      : _name(std::move(name)), _buildIndex(buildIndex), _dormant(dormant) {}

  std::string _name;
  int _buildIndex;
  bool _dormant;
  GameObject* _firstRoot = nullptr;
  GameObject* _lastRoot = nullptr;
  int _rootCount = 0;
};

}  // namespace tb
