/*
 * Forwards calls that take references to the pointer forms of ObjectPool, so the null template and
 * null object cases handled there do not arise here. The struct has no state of its own: every
 * call acts on the one pool behind ObjectPool::instance(). The component overloads cover creating,
 * spawning and recycling, and their Spawn returns a component of the copy instead of its object.
 */
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "game/board/object_pool.h"

namespace tb {

// Every pool operation as a call on the template or the object itself, with defaults of
// its own: CreatePool(t) makes an empty pool; GetPooled(t, list) and GetSpawned(t, list)
// clear the list first; GetPooled(t) and GetSpawned(t) return a new list. The game itself
// calls ObjectPool; this header stays out of its build and serves the tests.
struct ObjectPoolExtensions {
  // Even an empty pool matters: it registers the template, so copies spawned later are recorded
  // and can be recycled instead of destroyed.
  static void CreatePool(GameObject& t) { ObjectPool::CreatePool(&t, 0); }
  static void CreatePool(GameObject& t, int32_t initialPoolSize) {
    ObjectPool::CreatePool(&t, initialPoolSize);
  }
  // A null parent is allowed and puts the copy at the top level of the active scene.
  static GameObject* Spawn(GameObject& t, GameObject* parent, Vector3 position, float rotation) {
    return ObjectPool::Spawn(&t, parent, position, rotation);
  }
  static GameObject* Spawn(GameObject& t, GameObject* parent, Vector3 position) {
    return ObjectPool::Spawn(&t, parent, position);
  }
  static GameObject* Spawn(GameObject& t, Vector3 position, float rotation) {
    return ObjectPool::Spawn(&t, position, rotation);
  }
  static GameObject* Spawn(GameObject& t, GameObject* parent) {
    return ObjectPool::Spawn(&t, parent);
  }
  static GameObject* Spawn(GameObject& t, Vector3 position) {
    return ObjectPool::Spawn(&t, position);
  }
  static GameObject* Spawn(GameObject& t) { return ObjectPool::Spawn(&t); }
  static void Recycle(GameObject& obj) { ObjectPool::Recycle(&obj); }
  // Goes to the pool of t, while the form above picks the pool the object was spawned from.
  static void Recycle(GameObject& obj, GameObject& t) { ObjectPool::Recycle(&obj, &t); }
  static void RecycleAll(GameObject& t) { ObjectPool::RecycleAll(&t); }
  static bool IsSpawned(GameObject& obj) { return ObjectPool::IsSpawned(&obj); }
  static int32_t CountPooled(GameObject& t) { return ObjectPool::CountPooled(&t); }
  static int32_t CountSpawned(GameObject& t) { return ObjectPool::CountSpawned(&t); }
  // The returned reference is the caller's own list, so it is good only as long as that list.
  // Passing true keeps what the list already holds and adds behind it.
  static std::vector<GameObject*>& GetPooled(GameObject& t, std::vector<GameObject*>& list,
                                             bool appendList = false) {
    return ObjectPool::GetPooled(&t, list, appendList);
  }
  static std::vector<GameObject*> GetPooled(GameObject& t) {
    std::vector<GameObject*> list;
    ObjectPool::GetPooled(&t, list, false);
    return list;
  }
  static std::vector<GameObject*>& GetSpawned(GameObject& t, std::vector<GameObject*>& list,
                                              bool appendList = false) {
    return ObjectPool::GetSpawned(&t, list, appendList);
  }
  static std::vector<GameObject*> GetSpawned(GameObject& t) {
    std::vector<GameObject*> list;
    ObjectPool::GetSpawned(&t, list, false);
    return list;
  }
  static void DestroyPooled(GameObject& t) { ObjectPool::DestroyPooled(&t); }
  // Destroys the copies, live and idle; t itself and its pool remain.
  static void DestroyAll(GameObject& t) { ObjectPool::DestroyAll(&t); }

  // On components: the same, on the component's object.
  template <class T>
  requires std::is_base_of_v<Component, T>
  static T* Spawn(T& t, GameObject* parent, Vector3 position, float rotation) {
    // The copy's component is looked up by its position on the template: the third one there is
    // tried at index 2 of the copy, and GetComponent is asked only if that has another type.
    return ObjectPool::Spawn(&t, parent, position, rotation);
  }
  template <class T>
  requires std::is_base_of_v<Component, T>
  static T* Spawn(T& t, GameObject* parent) { return ObjectPool::Spawn(&t, parent); }
  template <class T>
  requires std::is_base_of_v<Component, T>
  static T* Spawn(T& t, Vector3 position) { return ObjectPool::Spawn(&t, position); }
  template <class T>
  requires std::is_base_of_v<Component, T>
  static T* Spawn(T& t) { return ObjectPool::Spawn(&t); }
  template <class T>
  requires std::is_base_of_v<Component, T>
  static void Recycle(T& obj) { ObjectPool::Recycle(&obj); }
  template <class T>
  requires std::is_base_of_v<Component, T>
  static void CreatePool(T& t, int32_t initialPoolSize = 0) {
    ObjectPool::CreatePool(&t, initialPoolSize);
  }
};

}  // namespace tb
