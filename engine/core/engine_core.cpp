/*
 * Keeps the object trees, component lifecycles, scenes and per-frame lists of a running game. A
 * change of activity takes two passes: UpdateActiveFlags settles the flags of a tree, then
 * RefreshTree lets the components react to them. Destroy only marks and queues; ProcessDestroyed
 * later releases, unlinks and deletes. Since callbacks may create, destroy or switch objects at
 * nearly any point, loops here walk by index, save the next link, or work from a copied or swapped
 * list. Scene loads are likewise only noted, and carried out by LoadDueScene.
 */
#include "engine/core/engine_core.h"

#include <algorithm>

#include "engine/core/behaviour.h"
#include "engine/core/guarded_call.h"
#include "engine/log/log.h"

namespace tb {

namespace {

uint32_t g_generation = 0;

uint32_t NextGeneration() {
  // Zero marks a slot whose object is destroyed or gone, so the counter skips it when it wraps:
  // 0xFFFFFFFF is followed by 1.
  if (++g_generation == 0) ++g_generation;
  return g_generation;
}

std::vector<std::function<void()>>& Resets() {
  // Built on first use, so a ClassWideReset constructed during another file's static
  // initialisation finds the list ready.
  static std::vector<std::function<void()>> resets;
  return resets;
}

}  // namespace

int detail::NextSystemSlot() {
  static int next = 0;
  return next++;
}

ClassWideReset::ClassWideReset(std::function<void()> reset) {
  Resets().push_back(std::move(reset));
}

void ClassWideReset::RunAll() {
  for (auto& reset : Resets()) reset();
}

std::vector<GameObject*> Scene::RootObjects() const {
  std::vector<GameObject*> roots;
  for (GameObject* o = _firstRoot; o; o = o->NextSibling()) roots.push_back(o);
  return roots;
}

EngineCore::EngineCore()
    : _startup(new Scene("Untitled", -1, false)),
      _surviving(new Scene("DontDestroyOnLoad", -1, false)),
      _templates(new Scene("Templates", -1, true)) {
  _activeScene = _startup.get();
  // Cores may nest: the destructor makes the previous one current again, so they must be destroyed
  // in the reverse order of creation.
  _previous = _current;
  _current = this;
  detail::currentSlots = &_slots;
  ClassWideReset::RunAll();
}

EngineCore::~EngineCore() {
  // Must come before _current changes, because components being released reach this core through
  // Current().
  Shutdown();
  _current = _previous;
  detail::currentSlots = _previous ? &_previous->_slots : nullptr;
}

void EngineCore::Shutdown() {
  if (_shutDown) return;
  _shutDown = true;
  // Releasing objects can create new ones, even in a scene already emptied, so all three scenes
  // are gone over until a round finds nothing, eight times at most.
  for (int round = 0; round < 8; ++round) {
    bool any = false;
    for (Scene* scene : {_activeScene, _surviving.get(), _templates.get()}) {
      if (scene && scene->_rootCount > 0) {
        any = true;
        DestroySceneObjects(*scene);
      }
    }
    if (!any) break;
  }
  // The systems go next, with their owner.
  _systemBySlot.clear();
}

// ---- identities ----

void EngineCore::Register(EngineObject& object) {
  uint32_t index;
  if (!_freeSlots.empty()) {
    index = _freeSlots.back();
    _freeSlots.pop_back();
  } else {
    index = static_cast<uint32_t>(_slots.size());
    _slots.push_back({});
  }
  uint32_t generation = NextGeneration();
  _slots[index] = {&object, generation};
  // The generation sits in the high half and the slot index in the low half: generation 5 in slot
  // 3 gives 0x0000000500000003. A reused slot gets a new generation, so ids of its former object
  // no longer match.
  object._id = (static_cast<uint64_t>(generation) << 32) | index;
}

void EngineCore::Unregister(EngineObject& object) {
  uint32_t index = static_cast<uint32_t>(object._id);
  // Checks the object, not the generation, which Destroy has already set to 0. A second call finds
  // another object or none and does nothing.
  if (index < _slots.size() && _slots[index].object == &object) {
    _slots[index] = {};
    _freeSlots.push_back(index);
  }
}

// ---- tree ----

void EngineCore::Link(GameObject& o, GameObject* parent, Scene* scene) {
  // Appends at the end of the sibling list. The object must not be in a list already, and with a
  // parent the scene must be the parent's.
  o._parent = parent;
  o._next = nullptr;
  if (parent) {
    o._prev = parent->_lastChild;
    if (parent->_lastChild) {
      parent->_lastChild->_next = &o;
    } else {
      parent->_firstChild = &o;
    }
    parent->_lastChild = &o;
    ++parent->_childCount;
  } else {
    o._prev = scene->_lastRoot;
    if (scene->_lastRoot) {
      scene->_lastRoot->_next = &o;
    } else {
      scene->_firstRoot = &o;
    }
    scene->_lastRoot = &o;
    ++scene->_rootCount;
  }
  if (o._scene != scene) SetSceneOfTree(o, scene);
}

// Leaves _scene as it was, so that the Link that follows can tell whether the subtree changes
// scene. The references pick the parent's child list or the scene's root list.
void EngineCore::Unlink(GameObject& o) {
  GameObject*& first = o._parent ? o._parent->_firstChild : o._scene->_firstRoot;
  GameObject*& last = o._parent ? o._parent->_lastChild : o._scene->_lastRoot;
  int& count = o._parent ? o._parent->_childCount : o._scene->_rootCount;
  if (o._prev) {
    o._prev->_next = o._next;
  } else {
    first = o._next;
  }
  if (o._next) {
    o._next->_prev = o._prev;
  } else {
    last = o._prev;
  }
  --count;
  o._prev = o._next = nullptr;
  o._parent = nullptr;
}

void EngineCore::SetSceneOfTree(GameObject& o, Scene* scene) {
  o._scene = scene;
  for (GameObject* c = o._firstChild; c; c = c->_next) SetSceneOfTree(*c, scene);
}

bool EngineCore::UpdateActiveFlags(GameObject& o) {
  bool parentLive = o._parent ? o._parent->_activeInHierarchy : (o._scene && !o._scene->_dormant);
  bool now = o._activeSelf && parentLive;
  // A child's flag depends only on its own switch and its parent's flag, so with no change here
  // nothing below can change and the descent ends. When a parent goes off, a child that was
  // switched off itself stays inactive and is not marked for refresh.
  if (now == o._activeInHierarchy) return false;
  o._activeInHierarchy = now;
  o._refreshSelf = true;
  if (o._hasRect) NoteLayoutChanged();
  for (GameObject* c = o._firstChild; c; c = c->_next) {
    if (UpdateActiveFlags(*c)) o._refreshBelow = true;
  }
  return true;
}

void EngineCore::RefreshTree(GameObject& o, bool all) {
  // Cleared before the calls: a change they make (a behaviour switching on a child in
  // OnEnable) marks the object again, and is refreshed by that change's own SyncActive.
  const bool self = all || o._refreshSelf;
  const bool below = all || o._refreshBelow;
  o._refreshSelf = o._refreshBelow = false;
  if (self) {
    // By index with the size read anew, since a Refresh may add components and move the vector's
    // storage.
    for (size_t i = 0; i < o._components.size(); ++i) {
      Component* c = o._components[i];
      if (!c->_marked) c->Refresh();
    }
  }
  if (!below) return;
  for (GameObject* c = o._firstChild; c;) {
    GameObject* next = c->_next;
    // A child whose own switch is off was inactive before and still is, whatever happened above
    // it, so its subtree has nothing to react to.
    if (c->_activeSelf && (all || c->_refreshSelf || c->_refreshBelow)) RefreshTree(*c, all);
    c = next;
  }
}

// An object that stayed active still gets a full refresh, because its place may have changed, as
// in a move between scenes. One that was inactive and stays so needs none.
void EngineCore::SyncActive(GameObject& o) {
  bool changed = UpdateActiveFlags(o);
  if (changed) {
    RefreshTree(o);
  } else if (o._activeInHierarchy) {
    RefreshTree(o, true);
  }
}

void EngineCore::RefreshComponent(Component& component) {
  component.Refresh();
}

void EngineCore::CallMessage(Behaviour& behaviour, std::string_view name, Component* arg) {
  GuardedCall("OnMessage", [&] { behaviour.OnMessage(name, arg); });
}

// ---- objects ----

GameObject& EngineCore::NewObject(std::string name, GameObject* parent, Scene* scene) {
  auto* o = new GameObject();
  Register(*o);
  o->_name = std::move(name);
  Link(*o, parent, parent ? parent->_scene : scene);
  UpdateActiveFlags(*o);
  o->_refreshSelf = false;  // no components yet; each refreshes as it is added
  // A child made under a destroyed parent is destroyed too, so no unmarked object hangs in a
  // marked tree.
  if (parent && parent->_marked) Destroy(*o);
  return *o;
}

GameObject& EngineCore::CreateObject(std::string name, GameObject* parent) {
  return NewObject(std::move(name), parent, _activeScene);
}

GameObject& EngineCore::CreateTemplate(std::string name) {
  return NewObject(std::move(name), nullptr, _templates.get());
}

GameObject& EngineCore::CopyTree(const GameObject& src, GameObject* parent, Scene* scene,
                                 std::vector<std::pair<ObjectId, ObjectId>>& map) {
  GameObject& o = NewObject(src._name, parent, scene);
  o._tag = src._tag;
  // Set without SyncActive: in the dormant store the copy is inactive whatever its switch says,
  // and Instantiate syncs the whole tree at the end.
  o._activeSelf = src._activeSelf;
  o._localPosition = src._localPosition;
  o._localRotation = src._localRotation;
  o._localScale = src._localScale;
  map.emplace_back(src.Id(), o.Id());
  for (Component* c : src._components) {
    if (c->_marked) continue;
    if (!c->_clone) {
      Log::Error("Instantiate: a component of " + src._name + " cannot be copied");
      continue;
    }
    Component* k = c->_clone(*c);
    k->_owner = &o;
    if (k->Kind() == ComponentKind::RectTransform) o._hasRect = true;
    // Carried over by hand, so that a copy can itself be copied.
    k->_clone = c->_clone;
    Register(*k);
    o._components.push_back(k);
    map.emplace_back(c->Id(), k->Id());
  }
  for (GameObject* c = src._firstChild; c; c = c->_next) {
    if (!c->_marked) CopyTree(*c, &o, scene, map);
  }
  return o;
}

namespace {

class RemapVisitor : public RefVisitor {
 public:
  explicit RemapVisitor(const std::vector<std::pair<ObjectId, ObjectId>>& map) : _map(map) {}
  void Visit(ObjectId& id) override {
    // Needs the map sorted by original id. Pairing the id with 0 finds its first entry; an id that
    // is not in the map points outside the copied tree and is left alone.
    auto it = std::lower_bound(_map.begin(), _map.end(), std::make_pair(id, ObjectId{0}));
    if (it != _map.end() && it->first == id) id = it->second;
  }

 private:
  const std::vector<std::pair<ObjectId, ObjectId>>& _map;
};

void VisitTree(GameObject& o, RefVisitor& visitor) {
  for (Component* c : o.Components()) c->VisitRefs(visitor);
  for (GameObject& c : o.Children()) VisitTree(c, visitor);
}

}  // namespace

GameObject& EngineCore::Instantiate(const GameObject& original, GameObject* parent) {
  // Under a parent the original's local position and rotation are used as they are; without one
  // the copy takes its world position and rotation.
  if (parent)
    return Instantiate(original, original.LocalPosition(), original.LocalRotation(), parent);
  return Instantiate(original, original.Position(), original.Rotation(), nullptr);
}

GameObject& EngineCore::Instantiate(const GameObject& original, Vector3 position, float rotation,
                                    GameObject* parent) {
  // Built dormant in the template store, so no lifecycle runs before the copy is whole
  // and its references point at its own parts.
  std::vector<std::pair<ObjectId, ObjectId>> map;
  GameObject& copy = CopyTree(original, nullptr, _templates.get(), map);
  std::sort(map.begin(), map.end());
  RemapVisitor visitor(map);
  VisitTree(copy, visitor);
  // A root has no parent to scale it, so the copy takes the original's world scale to keep its
  // size.
  if (!parent) copy._localScale = original.LossyScale();
  Unlink(copy);
  Link(copy, parent, parent ? parent->_scene : _activeScene);
  copy._localPosition = position;
  copy._localRotation = rotation;
  // Marked before SyncActive, so a behaviour's Refresh sees a destroyed owner and Awake does not
  // run.
  if (parent && parent->_marked) Destroy(copy);
  SyncActive(copy);
  return copy;
}

void EngineCore::Destroy(GameObject& object) {
  // Each object enters the queue once, however often it is destroyed. The memory stays valid until
  // ProcessDestroyed, but its id stops matching at once.
  if (object._marked) return;
  MarkTree(object);
  _destroyQueue.push_back(&object);
}

void EngineCore::Destroy(Component& component) {
  if (component._marked || component._owner->_marked) return;
  component._marked = true;
  if (component._owner->_hasRect) NoteLayoutChanged();
  _slots[static_cast<uint32_t>(component.Id())].generation = 0;
  // Called directly, since RefreshTree passes over marked components. This is what takes a
  // behaviour out of the update lists at once.
  component.Refresh();
  _componentDestroyQueue.push_back(&component);
}

void EngineCore::MarkTree(GameObject& o) {
  o._marked = true;
  if (o._hasRect) NoteLayoutChanged();
  _slots[static_cast<uint32_t>(o.Id())].generation = 0;
  // The ids of all the object's components die before the first Refresh, so none of those calls
  // can reach a sibling component through its id.
  for (Component* c : o._components) {
    _slots[static_cast<uint32_t>(c->Id())].generation = 0;
  }
  for (size_t i = 0; i < o._components.size(); ++i) {
    Component* c = o._components[i];
    if (!c->_marked) c->Refresh();
  }
  for (GameObject* c = o._firstChild; c; c = c->_next) {
    // A child destroyed earlier has been through this and has its own queue entry, which
    // ProcessDestroyed drops in favour of its ancestor's.
    if (!c->_marked) MarkTree(*c);
  }
}

namespace {

void ReleaseTree(GameObject& o) {
  for (size_t i = 0; i < o.Components().size(); ++i) {
    EngineCore::Current().ReleaseComponent(*o.Components()[i]);
  }
  for (GameObject* c = o.FirstChild(); c;) {
    GameObject* next = c->NextSibling();
    ReleaseTree(*c);
    c = next;
  }
}

}  // namespace

void EngineCore::ReleaseComponent(Component& component) {
  if (component._released) return;
  // Set before the call, so Release runs once even if it leads back here.
  component._released = true;
  component.Release();
}

void EngineCore::DeleteTree(GameObject& o) {
  for (GameObject* c = o._firstChild; c;) {
    GameObject* next = c->_next;
    DeleteTree(*c);
    c = next;
  }
  for (Component* c : o._components) {
    Unregister(*c);
    delete c;
  }
  o._components.clear();
  Unregister(o);
  delete &o;
}

void EngineCore::ProcessDestroyed() {
  std::vector<GameObject*> objects;
  std::vector<Component*> components;
  // Swapping the queues out lets Release destroy more objects without disturbing the loops; those
  // form the next round. What is left after the last round stays queued for the next call.
  for (int round = 0; round < 64; ++round) {
    if (_destroyQueue.empty() && _componentDestroyQueue.empty()) return;
    objects.clear();
    components.clear();
    objects.swap(_destroyQueue);
    components.swap(_componentDestroyQueue);
    for (Component* c : components) {
      if (c->_owner->_marked) continue;  // goes with its object
      ReleaseComponent(*c);
      auto& list = c->_owner->_components;
      list.erase(std::find(list.begin(), list.end(), c));
      Unregister(*c);
      delete c;
    }
    // An entry below another destroyed object goes with that object.
    for (GameObject*& o : objects) {
      for (GameObject* p = o->_parent; p; p = p->_parent) {
        if (p->_marked) {
          o = nullptr;
          break;
        }
      }
    }
    // Every tree is released before one is deleted, so an OnDestroy can still read other objects
    // destroyed in the same round.
    for (GameObject* o : objects) {
      if (o) ReleaseTree(*o);
    }
    for (GameObject* o : objects) {
      if (!o) continue;
      Unlink(*o);
      DeleteTree(*o);
    }
  }
  Log::Error("Destroy: objects kept destroying others for 64 rounds; the rest waits a frame");
}

void EngineCore::DestroySceneObjects(Scene& scene) {
  for (int round = 0; round < 8 && scene._rootCount > 0; ++round) {
    // Destroy leaves the links alone, so the root list can be walked while it marks. Roots created
    // during release are caught by the next round.
    for (GameObject* o = scene._firstRoot; o; o = o->_next) Destroy(*o);
    ProcessDestroyed();
  }
}

void EngineCore::DontDestroyOnLoad(GameObject& object) {
  GameObject* root = &object;
  while (root->_parent) root = root->_parent;
  if (root->_scene == _templates.get()) {
    Log::Error("DontDestroyOnLoad: " + root->_name + " is a template");
    return;
  }
  MoveToScene(*root, *_surviving);
}

void EngineCore::MoveToScene(GameObject& root, Scene& scene) {
  if (root._parent) {
    Log::Error("MoveToScene: " + root._name + " is not a root object");
    return;
  }
  root.MakeRoot(scene);
}

void EngineCore::ForEachLiveObject(const std::function<bool(GameObject&)>& fn) const {
  std::function<bool(GameObject&)> walk = [&](GameObject& o) {
    // True means carry on with the siblings: below an inactive object nothing is active, so its
    // subtree is skipped. False from fn ends the whole walk, the surviving scene included.
    if (!o._activeInHierarchy || o._marked) return true;
    if (!fn(o)) return false;
    for (GameObject* c = o._firstChild; c; c = c->_next) {
      if (!walk(*c)) return false;
    }
    return true;
  };
  for (Scene* scene : {_activeScene, _surviving.get()}) {
    for (GameObject* o = scene->_firstRoot; o; o = o->_next) {
      if (!walk(*o)) return;
    }
  }
}

// ---- behaviours ----

void EngineCore::RegisterBehaviour(Behaviour& b) {
  // Compacting moves entries and their stored indices, so it must not happen while RunUpdates is
  // walking a list.
  if (!_iteratingUpdates && (_updateHoles > 16 || _fixedHoles > 16)) CompactLists();
  if (b._updateIndex < 0) {
    b._updateIndex = static_cast<int32_t>(_updateList.size());
    _updateList.push_back(&b);
  }
  if (b._fixedIndex < 0) {
    b._fixedIndex = static_cast<int32_t>(_fixedList.size());
    _fixedList.push_back(&b);
  }
}

void EngineCore::UnregisterBehaviour(Behaviour& b) {
  // The entry is emptied, not erased, to keep the indices of the others and of a running loop
  // right. The index of -1 makes a repeated call harmless.
  if (b._updateIndex >= 0) {
    _updateList[b._updateIndex] = nullptr;
    b._updateIndex = -1;
    ++_updateHoles;
  }
  if (b._fixedIndex >= 0) {
    _fixedList[b._fixedIndex] = nullptr;
    b._fixedIndex = -1;
    ++_fixedHoles;
  }
}

void EngineCore::CompactLists() {
  auto compact = [](std::vector<Behaviour*>& list, int& holes, int32_t Behaviour::*index) {
    // Compacts only lists of 16 or more that are over half holes: with 40 entries, 20 holes are
    // left alone and 21 shrink the list to 19. The order of the behaviours is kept.
    if (holes * 2 <= static_cast<int>(list.size()) || list.size() < 16) return;
    size_t out = 0;
    for (Behaviour* b : list) {
      if (!b) continue;
      b->*index = static_cast<int32_t>(out);
      list[out++] = b;
    }
    list.resize(out);
    holes = 0;
  };
  compact(_updateList, _updateHoles, &Behaviour::_updateIndex);
  compact(_fixedList, _fixedHoles, &Behaviour::_fixedIndex);
}

void EngineCore::QueueStart(Behaviour& b) {
  if (b._startQueued) return;
  b._startQueued = true;
  _startQueue.push_back(&b);
}

void EngineCore::DequeueStart(Behaviour& b) {
  if (!b._startQueued) return;
  b._startQueued = false;
  auto it = std::find(_startQueue.begin(), _startQueue.end(), &b);
  // Emptied in place, because RunStarts may be walking the queue by index.
  if (it != _startQueue.end()) *it = nullptr;
}

void EngineCore::RunStarts() {
  // The count is taken first, so a behaviour queued from inside a Start waits for the next call;
  // the erase at the end removes just these n entries.
  size_t n = _startQueue.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = _startQueue[i];
    if (!b) continue;
    _startQueue[i] = nullptr;
    b->_startQueued = false;
    // One that is switched off by now is dropped unstarted; Behaviour::Refresh queues it again
    // when it next goes live.
    if (b->_live && !b->_started && !b->Marked() && !b->Owner().Marked()) {
      b->_started = true;
      GuardedCall("Start", [b] { b->Start(); });
    }
  }
  _startQueue.erase(_startQueue.begin(), _startQueue.begin() + static_cast<ptrdiff_t>(n));
}

void EngineCore::RunUpdates(bool fixed) {
  std::vector<Behaviour*>& list = fixed ? _fixedList : _updateList;
  _iteratingUpdates = true;
  // Behaviours registered during the pass lie beyond n and wait for the next one; those
  // unregistered during it read as null. A live behaviour whose Start has not run yet is skipped.
  size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = list[i];
    if (!b || !b->_started) continue;
    if (fixed) {
      GuardedCall("FixedUpdate", [b] { b->FixedUpdate(); });
    } else {
      GuardedCall("Update", [b] { b->Update(); });
    }
  }
  _iteratingUpdates = false;
  CompactLists();
}

void EngineCore::NoteTransformChanged(GameObject& object) {
  _dirtyTransforms.push_back(object.Id());
}

void EngineCore::TakeDirtyTransforms(std::vector<ObjectId>& out) {
  out.clear();
  for (ObjectId id : _dirtyTransforms) {
    // Ids are queued instead of pointers, so an object deleted since its change simply fails to
    // resolve and drops out.
    if (auto* o = static_cast<GameObject*>(Resolve(id))) {
      o->_transformDirty = false;
      out.push_back(id);
    }
  }
  _dirtyTransforms.clear();
}

void EngineCore::ApplicationPause(bool paused) {
  std::vector<Behaviour*> live;
  ForEachLiveObject([&](GameObject& o) {
    for (Component* c : o._components) {
      if (auto* b = AsBehaviour(c); b && b->_live) live.push_back(b);
    }
    return true;
  });
  for (Behaviour* b : live) {
    // Checked again, as an earlier callback may have switched this one off. The pointers hold
    // because Destroy only queues.
    if (b->_live) GuardedCall("OnApplicationPause", [&] { b->OnApplicationPause(paused); });
  }
}

// ---- scenes ----

void EngineCore::RegisterScene(std::string name, std::function<void()> build) {
  _sceneList.push_back({std::move(name), std::move(build)});
}

bool EngineCore::LoadScene(int index) {
  if (index < 0 || index >= SceneListSize()) {
    Log::Error("LoadScene: no scene at index " + std::to_string(index));
    return false;
  }
  // Only notes the request; a later call before the load replaces both the scene and the delay.
  _pendingLoad = index;
  _pendingLoadDelay = 0;
  return true;
}

bool EngineCore::LoadScene(std::string_view name) {
  for (int i = 0; i < SceneListSize(); ++i) {
    if (_sceneList[i].name == name) return LoadScene(i);
  }
  Log::Error("LoadScene: no scene named " + std::string(name));
  return false;
}

bool EngineCore::LoadSceneAsync(int index) {
  if (!LoadScene(index)) return false;
  // Must follow LoadScene, which sets the delay to 0. The first CleanUpForLoad then counts it down
  // and returns false, and the second returns true.
  _pendingLoadDelay = 1;
  return true;
}

bool EngineCore::LoadSceneAsync(std::string_view name) {
  if (!LoadScene(name)) return false;
  _pendingLoadDelay = 1;
  return true;
}

int EngineCore::AddSceneUnloadedHook(std::function<void(const std::string&)> hook) {
  int id = _nextHookId++;
  _unloadHooks.emplace_back(id, std::move(hook));
  return id;
}

void EngineCore::RemoveSceneUnloadedHook(int id) {
  std::erase_if(_unloadHooks, [id](const auto& h) { return h.first == id; });
}

void EngineCore::DoSceneLoad(int index) {
  Scene* old = _activeScene;
  std::string oldName = old->_name;
  DestroySceneObjects(*old);
  // Copied, so a hook may add or remove hooks while they run.
  auto hooks = _unloadHooks;
  for (auto& entry : hooks) {
    GuardedCall("scene unloaded hook", [&] { entry.second(oldName); });
  }

  // Dormant while it is built, so no Awake runs before the scene is complete.
  std::unique_ptr<Scene> scene(new Scene(_sceneList[index].name, index, true));
  _activeScene = scene.get();
  _loaded = std::move(scene);
  _startup.reset();
  // Copied, so a RegisterScene call during the build cannot move the function being run.
  auto build = _sceneList[index].build;
  if (build) GuardedCall(("building scene " + _activeScene->_name).c_str(), build);

  Scene& s = *_activeScene;
  s._dormant = false;
  std::vector<GameObject*> roots = s.RootObjects();
  // All flags are settled before the first Refresh, so an Awake in the first root already sees the
  // last root active. The roots are a copy, and each is checked again below, since an Awake may
  // destroy, move or switch off others.
  for (GameObject* r : roots) UpdateActiveFlags(*r);
  for (GameObject* r : roots) {
    if (!r->_marked && r->_scene == &s && r->_activeInHierarchy) RefreshTree(*r);
  }
}

// ---- frame ----

int EngineCore::AddHook(Hook when, std::function<void()> fn) {
  int id = _nextHookId++;
  _hooks.push_back({id, when, std::make_shared<std::function<void()>>(std::move(fn))});
  return id;
}

void EngineCore::RemoveHook(int id) {
  if (_runningHooks == 0) {
    std::erase_if(_hooks, [id](const HookEntry& h) { return h.id == id; });
    return;
  }
  // Erasing now would shift the entries after it under the running loop's index, and the
  // next hook would miss its call this frame; the entry is only emptied and goes after the run.
  for (HookEntry& h : _hooks) {
    if (h.id == id) h.fn.reset();
  }
}

void EngineCore::RunHooks(Hook when) {
  ++_runningHooks;
  // The size is read on each turn, so a hook added during the run for the same point is still
  // called in it.
  for (size_t i = 0; i < _hooks.size(); ++i) {
    if (_hooks[i].when != when || !_hooks[i].fn) continue;
    // Holds the function alive while it runs, even if the hook removes itself.
    std::shared_ptr<std::function<void()>> fn = _hooks[i].fn;
    GuardedCall("frame hook", *fn);
  }
  // Runs can nest, so only the outermost one erases the emptied entries; an inner one would shift
  // them under the outer loop's index.
  if (--_runningHooks == 0) std::erase_if(_hooks, [](const HookEntry& h) { return !h.fn; });
}

bool EngineCore::CleanUpForLoad() {
  ProcessDestroyed();
  if (_pendingLoad < 0) return false;
  if (_pendingLoadDelay > 0) {
    --_pendingLoadDelay;
    return false;
  }
  return true;
}

void EngineCore::LoadDueScene() {
  const int index = _pendingLoad;
  if (index < 0) return;
  // Cleared before the load, so a LoadScene call made by the new scene's own code is kept for a
  // later pass. The delay is not checked here: call this only after CleanUpForLoad has returned
  // true.
  _pendingLoad = -1;
  ++_sceneLoads;
  DoSceneLoad(index);
  ProcessDestroyed();
}

}  // namespace tb
