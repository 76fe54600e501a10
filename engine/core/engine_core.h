#pragma once

#include <array>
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

// The slots of a frame that the systems above the core fill, one system a slot, in the
// order a frame works them (the frame order on EngineCore). The core's own work sits
// between them: FixedUpdate between StepInput and StepContacts, Start and Update between
// StepEnd and Timers, destruction and a due scene load between EndOfFrameWaits and
// AfterCleanup, and the hooks where the frame order puts them.
enum class FramePhase : uint8_t {
  AdvanceClocks,    // 1
  ApplyInput,       // 2, before the input hooks
  StepBegin,        // 3, each physics step, StepBegin to StepEnd
  StepInput,        //
  StepContacts,     //    after FixedUpdate
  StepWaits,        //
  StepInputEnd,     //
  StepEnd,          //
  Timers,           // 6
  Waits,            // 7
  Tweens,           // 8
  EndOfFrameWaits,  // 9
  AfterCleanup,     // 10, before the end-of-frame hooks
};
inline constexpr int kFramePhaseCount = static_cast<int>(FramePhase::AfterCleanup) + 1;
const char* FramePhaseName(FramePhase phase);

namespace detail {
int NextSystemSlot();
// One small number per system type, handed out on first use.
template <class T>
int SystemSlot() {
  static const int slot = NextSystemSlot();
  return slot;
}
}  // namespace detail

// Objects, scenes, the behaviour lifecycle and the order of work in a frame. Everything
// else of a run (clocks, input, timers, sequences, tweens, physics) comes as systems that
// whoever builds the engine attaches (Engine, engine/frame), each reached by its type and
// filling its own slots of the frame. EngineCore::Current() is the most recently constructed engine
// still alive; tests make a fresh one per test.
//
// One Frame() is exactly 1/60 s of unscaled time, worked in this order:
//   1. clocks advance (unscaled by 1/60 s, scaled by 1/60 s × time scale);
//   2. input: queued events are applied to the input state, then the input hooks run
//      (the UI's pointer dispatch);
//   3. each physics step that is due (0.02 s of scaled time; none while the scale is 0):
//      FixedUpdate; collider boxes follow their transforms; bodies move by velocity and
//      contacts begin and end (handlers run here); sequences waiting for the physics
//      step resume; the per-step key latch clears;
//   4. Start of every behaviour that became enabled before this phase and never started;
//   5. Update;
//   6. named timers that are due;
//   7. sequences waiting for seconds or for a condition;
//   8. tweens;
//   9. sequences waiting for the end of the frame;
//  10. deferred destruction and a scene load that is due, then the end-of-frame hooks
//      (the preference store commits here);
//  11. the draw hook, except in a frame that loaded a scene: the new scene is first drawn
//      in the next frame, once its behaviours have started.
// Work added during a phase (a behaviour enabled during Update, a wait entered while
// waits of its kind are resumed) is picked up by the next occurrence of that phase, not
// the current one; tweens are the exception: one created in any phase before or during
// step 8 advances in that frame's step 8.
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
  Scene& SurvivingScene() const { return *_surviving; }
  Scene& TemplateStore() const { return *_templates; }
  // Called after a scene's objects are destroyed by a load (with the scene's name).
  int AddSceneUnloadedHook(std::function<void(const std::string&)> hook);
  void RemoveSceneUnloadedHook(int id);

  // Frames.
  void Frame();
  void RunFrames(int64_t count) {
    for (int64_t i = 0; i < count; ++i) Frame();
  }
  enum class Hook { Input, EndOfFrame, Draw };
  int AddHook(Hook when, std::function<void()> fn);
  void RemoveHook(int id);
  void ApplicationPause(bool paused);
  // Increases at the start of every phase; waits compare against it.
  uint64_t PhaseSerial() const { return _phaseSerial; }

  // A slot takes one system's work for the engine's life: a second claim is refused and
  // logged, and the first keeps running. `due` says whether another physics step is due
  // (asked before each one; without it a frame has no steps and no FixedUpdate).
  bool SetPhase(FramePhase phase, std::function<void()> work);
  bool SetStepDue(std::function<bool()> due);
  bool HasPhase(FramePhase phase) const { return bool(_phases[static_cast<int>(phase)]); }
  bool HasStepDue() const { return bool(_stepDue); }

  // Systems: owned by the engine, destroyed after its objects, last attached first. One
  // system of a type.
  template <class T, class... Args>
  T& Attach(Args&&... args) {
    T* system = new T(std::forward<Args>(args)...);
    AttachSystem(detail::SystemSlot<T>(), system, [](void* p) { delete static_cast<T*>(p); });
    return *system;
  }
  // The attached system of type T, or nullptr.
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
  // then the systems. The owner of the systems calls it while it is still whole; the
  // destructor calls it again, which then does nothing.
  void Shutdown();

 private:
  friend class GameObject;
  using Slot = ObjectSlot;
  struct SystemEntry {
    void* object;
    void (*destroy)(void*);
  };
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
  void RefreshTree(GameObject& object);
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
  void RunHooks(Hook when);
  void RunStarts();
  void RunUpdates(bool fixed);
  void PhysicsStep();
  void ForEachLiveObject(const std::function<bool(GameObject&)>& fn) const;
  void BeginPhase() { ++_phaseSerial; }
  void RunPhase(FramePhase phase) {
    if (auto& work = _phases[static_cast<int>(phase)]) work();
  }
  void AttachSystem(int slot, void* system, void (*destroy)(void*));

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
  std::array<std::function<void()>, kFramePhaseCount> _phases;
  std::function<bool()> _stepDue;
  std::vector<SystemEntry> _systems;  // in attach order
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
