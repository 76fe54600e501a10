#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace tb {

class Behaviour;

namespace detail {
int NextSystemSlot();
// One small number per system type, handed out on first use.
template <class T>
int SystemSlot() {
  static const int slot = NextSystemSlot();
  return slot;
}
}  // namespace detail

// Objects, scenes and the behaviour lifecycle. The core knows none of the systems of a
// run (clocks, input, timers, sequences, tweens, physics, the UI): the Engine
// (engine/frame) owns them, lists them here by type so code below it can reach the
// running engine's, and works a frame by calling them and the core's own steps in its
// order (Engine::Frame). EngineCore::Current() is the most recently constructed engine
// still alive; tests make a fresh one per test.
class EngineCore {
 public:
  ~EngineCore();
  EngineCore(const EngineCore&) = delete;
  EngineCore& operator=(const EngineCore&) = delete;

  static EngineCore& Current() { return *_current; }
  static EngineCore* CurrentOrNull() { return _current; }

  // Objects. CreateObject puts the object into the active scene (or under parent);
  // CreateTemplate into the template store. Both start active (their own flag).
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  GameObject& CreateTemplate(std::string name);
  // Deep copy: children and components (copy-constructed, then VisitRefs remapped).
  // Timers, tweens, sequences, contacts and pool records are not copied. The copy goes
  // under parent (keeping the original's local transform) or into the active scene
  // (keeping its world transform), and runs its lifecycle once it is complete. The
  // second form places it at `position` and `rotation`: local under a parent, else world.
  GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
  GameObject& Instantiate(const GameObject& original, Vector3 position, float rotation,
                          GameObject* parent = nullptr);
  void Destroy(GameObject& object);
  void Destroy(Component& component);
  // Moves the object's root into the scene that survives scene loads.
  void DontDestroyOnLoad(GameObject& object);
  // Makes a root object a root of `scene` (the active scene, the surviving one).
  void MoveToScene(GameObject& root, Scene& scene);
  EngineObject* Resolve(ObjectId id) const { return ResolveObject(id); }
  // Active objects of the loaded scenes (active scene, then surviving objects), depth
  // first in tree order.
  template <class T>
  T* FindObjectOfType() const {
    T* found = nullptr;
    ForEachLiveObject([&](GameObject& o) {
      if (!found) found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }

  // Scenes. The scene list is ordered by registration (index 0 first). A load by name or
  // index takes effect at the end of the current frame; the background form at the end of
  // the next frame. A later request replaces an earlier one. Loading destroys every object
  // of the active scene except surviving ones, builds the new scene dormant (so the
  // builder sets fields before any Awake), then activates it in tree order.
  void RegisterScene(std::string name, std::function<void()> build);
  int SceneListSize() const { return static_cast<int>(_sceneList.size()); }
  const std::string& SceneName(int index) const { return _sceneList[index].name; }
  bool LoadScene(std::string_view name);
  bool LoadScene(int index);
  bool LoadSceneAsync(std::string_view name);
  bool LoadSceneAsync(int index);
  Scene& ActiveScene() const { return *_activeScene; }
  // Scene loads done so far.
  int64_t SceneLoads() const { return _sceneLoads; }
  Scene& SurvivingScene() const { return *_surviving; }
  Scene& TemplateStore() const { return *_templates; }
  // Called after a scene's objects are destroyed by a load (with the scene's name).
  int AddSceneUnloadedHook(std::function<void(const std::string&)> hook);
  void RemoveSceneUnloadedHook(int id);

  // Work added to a frame from outside the engine, at three fixed places of it (see
  // Engine::Frame): after the frame's input has been taken by the UI, at the end of the
  // frame, and in the drawing. Hooks of one place run in the order they were added.
  enum class Hook { Input, EndOfFrame, Draw };
  int AddHook(Hook when, std::function<void()> fn);
  void RemoveHook(int id);
  void ApplicationPause(bool paused);
  // Increases at the start of every phase; waits compare against it.
  uint64_t PhaseSerial() const { return _phaseSerial; }

  // The run's systems by type: whoever owns one lists it here for its life (null takes
  // it off), and everything below the frame reaches it this one way, through the running
  // engine (Clock::Current() and the like). One of a type; the list is emptied at shutdown,
  // once the objects are gone.
  template <class T>
  void SetSystem(T* system) {
    auto slot = static_cast<size_t>(detail::SystemSlot<T>());
    if (slot >= _systemBySlot.size()) _systemBySlot.resize(slot + 1, nullptr);
    _systemBySlot[slot] = system;
  }
  // The listed system of type T, or nullptr.
  template <class T>
  T* Find() const {
    size_t slot = static_cast<size_t>(detail::SystemSlot<T>());
    return slot < _systemBySlot.size() ? static_cast<T*>(_systemBySlot[slot]) : nullptr;
  }

  // Internal to the engine's own components.
  void RegisterBehaviour(Behaviour& behaviour);
  void UnregisterBehaviour(Behaviour& behaviour);
  void QueueStart(Behaviour& behaviour);
  void DequeueStart(Behaviour& behaviour);
  void NoteTransformChanged(GameObject& object);
  void RefreshComponent(Component& component);
  void CallMessage(Behaviour& behaviour, std::string_view name, Component* arg);
  void ReleaseComponent(Component& component);
  // Ids of objects whose transform changed since the last call, each once.
  void TakeDirtyTransforms(std::vector<ObjectId>& out);
  // Grows with every change that can move an interface rectangle: a rectangle's own values,
  // a move, scale, parent, activation, destruction or component change of an object that
  // has one. The interface lays itself out again only when it has grown.
  void NoteLayoutChanged() { ++_layoutSerial; }
  uint64_t LayoutSerial() const { return _layoutSerial; }

 protected:
  EngineCore();
  // Tears the run down as quitting would (every scene object gets OnDisable and OnDestroy),
  // then empties the system list. The owner of the systems calls it while they are still
  // whole; the destructor calls it again, which then does nothing.
  void Shutdown();

  // The core's steps of a frame, for the Engine's frame to call in its order.
  // A new phase begins: waits entered before it may resume in it.
  void BeginPhase() { ++_phaseSerial; }
  void RunHooks(Hook when);
  // Start of every behaviour that became enabled before this call and never started.
  void RunStarts();
  // Update, or FixedUpdate, of every started behaviour.
  void RunUpdates(bool fixed);
  // Deferred destruction; true when a scene load is due now (LoadDueScene does it).
  bool CleanUpForLoad();
  void LoadDueScene();
  // Whether a scene of the list is loaded: a run starts on an empty one of its own.
  bool ListSceneLoaded() const { return _loaded != nullptr; }

 private:
  friend class GameObject;
  using Slot = ObjectSlot;
  inline static EngineCore* _current = nullptr;
  struct SceneEntry {
    std::string name;
    std::function<void()> build;
  };
  struct HookEntry {
    int id;
    Hook when;
    // Shared, so a hook that removes itself (or another) while running stays alive for
    // the rest of its call without copying what it captured every frame.
    std::shared_ptr<std::function<void()>> fn;
  };

  void Register(EngineObject& object);
  void Unregister(EngineObject& object);
  void Link(GameObject& object, GameObject* parent, Scene* scene);
  void Unlink(GameObject& object);
  void SetSceneOfTree(GameObject& object, Scene* scene);
  bool UpdateActiveFlags(GameObject& object);
  // Refreshes the components of the objects UpdateActiveFlags marked as changed, in
  // hierarchy order, descending only where something below changed; `all` refreshes the
  // whole active subtree (a move to another parent or scene changes every object in it).
  void RefreshTree(GameObject& object, bool all = false);
  // After a change of the object's own flag, parent or scene: flags, then lifecycle.
  void SyncActive(GameObject& object);
  GameObject& NewObject(std::string name, GameObject* parent, Scene* scene);
  GameObject& CopyTree(const GameObject& original, GameObject* parent, Scene* scene,
                       std::vector<std::pair<ObjectId, ObjectId>>& map);
  void MarkTree(GameObject& object);
  void ProcessDestroyed();
  void DeleteTree(GameObject& object);
  void CompactLists();
  void DestroySceneObjects(Scene& scene);
  void DoSceneLoad(int index);
  void ForEachLiveObject(const std::function<bool(GameObject&)>& fn) const;

  EngineCore* _previous = nullptr;
  std::vector<Slot> _slots;
  std::vector<uint32_t> _freeSlots;
  std::unique_ptr<Scene> _startup;
  std::unique_ptr<Scene> _surviving;
  std::unique_ptr<Scene> _templates;
  std::unique_ptr<Scene> _loaded;  // the scene loaded from the list, if any
  Scene* _activeScene = nullptr;
  std::vector<SceneEntry> _sceneList;
  int _pendingLoad = -1;
  int _pendingLoadDelay = 0;  // frames still to wait
  int64_t _sceneLoads = 0;
  std::vector<GameObject*> _destroyQueue;
  std::vector<Component*> _componentDestroyQueue;
  std::vector<Behaviour*> _updateList;
  std::vector<Behaviour*> _fixedList;
  int _updateHoles = 0;
  int _fixedHoles = 0;
  bool _iteratingUpdates = false;
  std::vector<Behaviour*> _startQueue;
  std::vector<ObjectId> _dirtyTransforms;
  std::vector<HookEntry> _hooks;
  int _runningHooks = 0;  // RunHooks calls in progress; removals wait until it is back to 0
  std::vector<std::pair<int, std::function<void(const std::string&)>>> _unloadHooks;
  int _nextHookId = 1;
  uint64_t _phaseSerial = 1;
  uint64_t _layoutSerial = 1;
  std::vector<void*> _systemBySlot;
  bool _shutDown = false;
};

// Short forms on the current engine.
inline GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr) {
  return EngineCore::Current().Instantiate(original, parent);
}
inline void Destroy(GameObject& object) {
  EngineCore::Current().Destroy(object);
}
inline void Destroy(Component& component) {
  EngineCore::Current().Destroy(component);
}
inline void DontDestroyOnLoad(GameObject& object) {
  EngineCore::Current().DontDestroyOnLoad(object);
}

// Class-wide values (singletons, counters) that must start fresh with every engine, as at
// program start: `static ClassWideReset reset{[] { Foo::instance = {}; }};` at namespace
// scope of the owning .cpp. Every EngineCore constructor runs them all.
class ClassWideReset {
 public:
  explicit ClassWideReset(std::function<void()> reset);
  static void RunAll();
};

}  // namespace tb
