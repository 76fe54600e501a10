#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/flat_id_map.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/frame/engine.h"
#include "engine/math/vector2.h"

namespace tb {

enum class StartupPoolMode : int32_t { AtCreation = 0, AtStart = 1, CallManually = 2 };

struct StartupPool {
  int32_t size = 0;
  Handle<GameObject> template_;  // "template" is a C++ keyword
};

// The process-wide pool of copies, keyed by template. Spawning takes the idle copy that
// has waited longest, or makes a new copy; recycling hands a live copy back.
//
// Invariants: a template has a pool exactly when it has an idle list; a copy of a
// template with a pool is live (recorded with its template) or idle (in the idle list,
// inactive, a child of the pool object), never both; copies of templates without a pool
// are never recorded. Records of live copies that were destroyed with their scene are
// dropped when that scene unloads, so a long run's records stay flat.
//
// Spawn and Recycle cost one map lookup and one list operation each, and allocate
// nothing once the pool and its tables are warm.
class ObjectPool : public Behaviour {
 public:
  StartupPoolMode startupPoolMode = StartupPoolMode::AtCreation;
  std::vector<StartupPool> startupPools;
  bool startupPoolsCreated = false;

  // The pool: the current one, else one found in the loaded scenes, else a new object
  // "ObjectPool" at the origin.
  static ObjectPool& instance();

  static void CreateStartupPools();
  static void CreatePool(GameObject* template_, int32_t initialPoolSize);

  // No parent: the active scene's top level, where local is world.
  static GameObject* Spawn(GameObject* template_, GameObject* parent, Vector3 position,
                           float rotation);
  static GameObject* Spawn(GameObject* template_, GameObject* parent, Vector3 position) {
    return Spawn(template_, parent, position, 0);
  }
  static GameObject* Spawn(GameObject* template_, Vector3 position, float rotation) {
    return Spawn(template_, nullptr, position, rotation);
  }
  static GameObject* Spawn(GameObject* template_, GameObject* parent) {
    return Spawn(template_, parent, Vector3{}, 0);
  }
  static GameObject* Spawn(GameObject* template_, Vector3 position) {
    return Spawn(template_, nullptr, position, 0);
  }
  static GameObject* Spawn(GameObject* template_) { return Spawn(template_, nullptr, {}, 0); }

  // A live copy goes back to its pool; anything else is destroyed (at the end of the frame).
  static void Recycle(GameObject* obj);
  static void Recycle(GameObject* obj, GameObject* template_);
  static void RecycleAll(GameObject* template_);
  static void RecycleAll();
  static bool IsSpawned(GameObject* obj);
  // Idle copies that still exist.
  static int32_t CountPooled(GameObject* template_);
  static int32_t CountSpawned(GameObject* template_);
  static int32_t CountAllPooled();
  static std::vector<GameObject*>& GetPooled(GameObject* template_, std::vector<GameObject*>& list,
                                             bool appendList);
  static std::vector<GameObject*>& GetSpawned(GameObject* template_, std::vector<GameObject*>& list,
                                              bool appendList);
  static void DestroyPooled(GameObject* template_);
  static void DestroyAll(GameObject* template_);

  // Typed forms: they work on the component's object; Spawn returns the copy's
  // counterpart of the template's component.
  template <class T>
  requires std::is_base_of_v<Component, T>
  static void CreatePool(T* template_, int32_t initialPoolSize) {
    CreatePool(ObjectOf(template_), initialPoolSize);
  }
  template <class T>
  requires std::is_base_of_v<Component, T>
  static T* Spawn(T* template_, GameObject* parent, Vector3 position, float rotation) {
    return Counterpart(template_, Spawn(ObjectOf(template_), parent, position, rotation));
  }
  template <class T>
  requires std::is_base_of_v<Component, T>
  static T* Spawn(T* template_, GameObject* parent, Vector3 position) {
    return Spawn(template_, parent, position, 0);
  }
  template <class T>
  requires std::is_base_of_v<Component, T>
  static T* Spawn(T* template_, Vector3 position, float rotation) {
    return Spawn(template_, nullptr, position, rotation);
  }
  template <class T>
  requires std::is_base_of_v<Component, T>
  static T* Spawn(T* template_, GameObject* parent) {
    return Spawn(template_, parent, Vector3{}, 0);
  }
  template <class T>
  requires std::is_base_of_v<Component, T>
  static T* Spawn(T* template_, Vector3 position) { return Spawn(template_, nullptr, position, 0); }
  template <class T>
  requires std::is_base_of_v<Component, T>
  static T* Spawn(T* template_) { return Spawn(template_, nullptr, Vector3{}, 0); }
  template <class T>
  requires std::is_base_of_v<Component, T>
  static void Recycle(T* obj) { Recycle(ObjectOf(obj)); }
  template <class T>
  requires std::is_base_of_v<Component, T>
  static void RecycleAll(T* template_) { RecycleAll(ObjectOf(template_)); }
  template <class T>
  requires std::is_base_of_v<Component, T>
  static bool IsSpawned(T* obj) { return IsSpawned(ObjectOf(obj)); }
  template <class T>
  requires std::is_base_of_v<Component, T>
  static int32_t CountPooled(T* template_) { return CountPooled(ObjectOf(template_)); }
  template <class T>
  requires std::is_base_of_v<Component, T>
  static int32_t CountSpawned(T* template_) { return CountSpawned(ObjectOf(template_)); }
  template <class T>
  requires std::is_base_of_v<Component, T>
  static std::vector<T*>& GetPooled(T* template_, std::vector<T*>& list, bool appendList) {
    return Typed(template_, list, appendList, true);
  }
  template <class T>
  requires std::is_base_of_v<Component, T>
  static std::vector<T*>& GetSpawned(T* template_, std::vector<T*>& list, bool appendList) {
    return Typed(template_, list, appendList, false);
  }
  template <class T>
  requires std::is_base_of_v<Component, T>
  static void DestroyPooled(T* template_) { DestroyPooled(ObjectOf(template_)); }
  template <class T>
  requires std::is_base_of_v<Component, T>
  static void DestroyAll(T* template_) { DestroyAll(ObjectOf(template_)); }

  // Inspection for tests and the state dump.
  size_t RecordedLiveCount() const { return _liveCount; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // Idle copies, oldest first, in a ring that keeps its storage (a power of two long).
  struct IdleList {
    std::vector<Handle<GameObject>> ring;
    size_t head = 0;
    size_t count = 0;
    void PushBack(Handle<GameObject> h);
    Handle<GameObject> PopFront();
    Handle<GameObject>& At(size_t i) { return ring[(head + i) & (ring.size() - 1)]; }
    void Clear() {
      for (auto& h : ring) h.Reset();
      head = count = 0;
    }
  };
  struct Record {
    Handle<GameObject> template_;
    IdleList idle;
  };
  struct Live {
    Handle<GameObject> copy;
    uint32_t record = 0;
  };

  static GameObject* ObjectOf(Component* c) { return c ? &c->Owner() : nullptr; }
  template <class T>
  static T* Counterpart(T* template_, GameObject* copy) {
    if (!copy) return nullptr;
    int index = template_->Owner().ComponentIndex(*template_);
    const auto& list = copy->Components();
    if (index >= 0 && index < static_cast<int>(list.size())) {
      if (auto* t = dynamic_cast<T*>(list[index])) return t;
    }
    return copy->GetComponent<T>();
  }
  template <class T>
  static std::vector<T*>& Typed(T* template_, std::vector<T*>& list, bool appendList, bool pooled) {
    if (!appendList) list.clear();
    std::vector<GameObject*> objects;
    if (pooled) {
      GetPooled(ObjectOf(template_), objects, false);
    } else {
      GetSpawned(ObjectOf(template_), objects, false);
    }
    for (GameObject* o : objects) {
      if (T* t = Counterpart(template_, o)) list.push_back(t);
    }
    return list;
  }

  Record* RecordOf(GameObject* template_);
  void AddLive(GameObject& copy, uint32_t record);
  bool RemoveLive(GameObject& copy, uint32_t* record);
  void ForgetVanishedCopies();
  static void RecycleTempList();
  GameObject* TakeIdle(Record& record);

  std::vector<Record> _records;      // in the order pools were created
  FlatIdMap<uint32_t> _recordIndex;  // template id -> index in _records
  std::vector<Live> _live;           // in spawn order, with holes
  FlatIdMap<uint32_t> _liveIndex;    // copy id -> index in _live
  size_t _liveCount = 0;
  int _unloadHook = 0;

  static Handle<ObjectPool> _instance;
  static std::vector<GameObject*> tempList;
  static ClassWideReset _reset;
};

// Keep-once marker: the first object that carries one survives every scene load; copies
// of it in scenes loaded later remove themselves.
class Pool : public Behaviour {
 public:
  static bool isCreate;

 protected:
  void Start() override;

 private:
  static ClassWideReset _reset;
};

struct TransformExt {
  // Recycles every child until none is left: live copies go back to their pool, anything
  // else is detached and destroyed.
  static void RecyleAllChild(GameObject& obj);
};

}  // namespace tb
