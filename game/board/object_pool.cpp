/*
 * Keeps one record per template with a ring of idle copies, and beside the records a list of live
 * copies indexed by object id. CreatePool registers a template and can fill its ring; Spawn turns
 * the oldest idle copy into a live one or instantiates a new one, and Recycle puts it back under
 * the pool's object. The static calls reach the single pool through instance(), which finds or
 * creates it. A template needs its pool before Spawn, or its copies are not recorded.
 */
#include "game/board/object_pool.h"

#include "engine/log/log.h"

namespace tb {

Handle<ObjectPool> ObjectPool::_instance;
std::vector<GameObject*> ObjectPool::tempList;
ClassWideReset ObjectPool::_reset{[] {
  _instance.Reset();
  tempList.clear();
}};

bool Pool::isCreate = false;
ClassWideReset Pool::_reset{[] { isCreate = false; }};

// ---- idle ring ----

void ObjectPool::IdleList::PushBack(Handle<GameObject> h) {
  // A full ring (0 == 0 at first) grows to 8 slots and then doubles, which keeps its length a
  // power of two for the index mask. Copying through At puts the oldest at slot 0: with 8 slots
  // and head 3, slot 3 goes to 0 and slot 0 goes to 5.
  if (count == ring.size()) {
    std::vector<Handle<GameObject>> grown(ring.empty() ? 8 : ring.size() * 2);
    for (size_t i = 0; i < count; ++i) grown[i] = At(i);
    ring.swap(grown);
    head = 0;
  }
  ring[(head + count) & (ring.size() - 1)] = h;
  ++count;
}

// The list must not be empty: neither count nor the ring's size is checked here.
Handle<GameObject> ObjectPool::IdleList::PopFront() {
  Handle<GameObject> h = ring[head];
  ring[head].Reset();
  head = (head + 1) & (ring.size() - 1);
  --count;
  return h;
}

// ---- the pool component ----

ObjectPool& ObjectPool::instance() {
  if (ObjectPool* pool = _instance.Get()) return *pool;
  Engine& engine = Engine::Current();
  if (ObjectPool* found = engine.FindObjectOfType<ObjectPool>()) {
    _instance = found;
    return *found;
  }
  GameObject& o = engine.CreateObject("ObjectPool");
  ObjectPool& pool = o.AddComponent<ObjectPool>();  // its Awake makes it the instance
  _instance = &pool;
  return pool;
}

void ObjectPool::Awake() {
  // The second test is for a pool that instance() found before its Awake ran; it must set itself
  // up here, not destroy itself as a duplicate.
  if (!_instance || _instance.Get() == this) {
    _instance = this;
    if (startupPoolMode == StartupPoolMode::AtCreation) CreateStartupPools();
    Engine& engine = Engine::Current();
    engine.DontDestroyOnLoad(Owner());
    _unloadHook =
        engine.AddSceneUnloadedHook([this](const std::string&) { ForgetVanishedCopies(); });
  } else {
    // Another pool already serves the run; this scene's pool object goes.
    Engine::Current().Destroy(Owner());
  }
}

void ObjectPool::Start() {
  if (startupPoolMode == StartupPoolMode::AtStart) CreateStartupPools();
}

void ObjectPool::OnDestroy() {
  // The hook captures this, so it must go with the component. A duplicate pool never registered
  // one and still holds 0.
  if (_unloadHook) Engine::Current().RemoveSceneUnloadedHook(_unloadHook);
  _unloadHook = 0;
}

void ObjectPool::CreateStartupPools() {
  ObjectPool& pool = instance();
  // The flag belongs to the serving pool and is set before any copy is made, so a repeated or
  // nested call does nothing.
  if (pool.startupPoolsCreated) return;
  pool.startupPoolsCreated = true;
  // Copy first: creating copies must not see a list that changes under it.
  std::vector<StartupPool> pools = pool.startupPools;
  for (const StartupPool& p : pools) CreatePool(p.template_.Get(), p.size);
}

ObjectPool::Record* ObjectPool::RecordOf(GameObject* template_) {
  if (!template_) return nullptr;
  uint32_t* index = _recordIndex.Find(template_->Id());
  return index ? &_records[*index] : nullptr;
}

void ObjectPool::CreatePool(GameObject* template_, int32_t initialPoolSize) {
  ObjectPool& pool = instance();
  // An existing pool is left as it is, not topped up. A size of 0 or less still registers the
  // template, which is enough for its copies to be recorded.
  if (!template_ || pool.RecordOf(template_)) return;
  uint32_t index = static_cast<uint32_t>(pool._records.size());
  pool._records.push_back({template_, {}});
  pool._recordIndex.Set(template_->Id(), index);
  if (initialPoolSize <= 0) return;
  // Copies made while the template is off start off.
  bool wasActive = template_->ActiveSelf();
  template_->SetActive(false);
  Engine& engine = Engine::Current();
  // The record is looked up by index on every pass, so it does not matter if instantiating a copy
  // adds pools and moves _records.
  while (pool._records[index].idle.count < static_cast<size_t>(initialPoolSize)) {
    GameObject& copy = engine.Instantiate(*template_, &pool.Owner());
    pool._records[index].idle.PushBack(&copy);
  }
  template_->SetActive(wasActive);
}

void ObjectPool::AddLive(GameObject& copy, uint32_t record) {
  // With 8 entries at capacity 8 and 3 of them live, 6 < 8 squeezes them into slots 0 to 2 and the
  // new copy takes slot 3 without allocating; with 4 live, 8 < 8 fails and the vector grows.
  if (_live.size() == _live.capacity() && _liveCount * 2 < _live.size()) {
    // Squeeze the holes out instead of growing.
    size_t out = 0;
    for (const Live& l : _live) {
      if (!l.copy.Id()) continue;
      _liveIndex.Set(l.copy.Id(), static_cast<uint32_t>(out));
      _live[out++] = l;
    }
    _live.resize(out);
  }
  _liveIndex.Set(copy.Id(), static_cast<uint32_t>(_live.size()));
  _live.push_back({&copy, record});
  ++_liveCount;
}

// Leaves a hole so that the other entries keep their indexes, and trims holes only at the end.
// From A, B, C, removing B empties slot 1; removing C then drops slots 2 and 1.
bool ObjectPool::RemoveLive(GameObject& copy, uint32_t* record) {
  uint32_t index;
  if (!_liveIndex.Take(copy.Id(), &index)) return false;
  Live& l = _live[index];
  if (record) *record = l.record;
  l.copy.Reset();
  --_liveCount;
  while (!_live.empty() && !_live.back().copy.Id()) _live.pop_back();
  return true;
}

void ObjectPool::ForgetVanishedCopies() {
  size_t out = 0;
  _liveIndex.Clear();
  for (const Live& l : _live) {
    if (!l.copy) continue;  // destroyed with its scene (or a hole)
    _liveIndex.Set(l.copy.Id(), static_cast<uint32_t>(out));
    _live[out++] = l;
  }
  _live.resize(out);
  _liveCount = out;
  for (Record& r : _records) {
    IdleList kept;
    for (size_t i = 0; i < r.idle.count; ++i) {
      if (r.idle.At(i)) kept.PushBack(r.idle.At(i));
    }
    if (kept.count != r.idle.count) r.idle = std::move(kept);
  }
}

GameObject* ObjectPool::TakeIdle(Record& record) {
  // Copies destroyed elsewhere are dropped on the way.
  while (record.idle.count > 0) {
    if (GameObject* o = record.idle.PopFront().Get()) return o;
  }
  return nullptr;
}

GameObject* ObjectPool::Spawn(GameObject* template_, GameObject* parent, Vector3 position,
                              float rotation) {
  if (!template_) {
    Log::Error("Spawn: no template");
    return nullptr;
  }
  ObjectPool& pool = instance();
  Engine& engine = Engine::Current();
  const uint32_t* found = pool._recordIndex.Find(template_->Id());
  // Kept as a number in case instantiating a copy creates pools and moves the table; after this
  // line found is only tested for null.
  uint32_t index = found ? *found : 0;
  GameObject* copy = found ? pool.TakeIdle(pool._records[index]) : nullptr;
  if (copy) {
    // Local values stay, as for a fresh copy; position and rotation are set just below.
    if (parent) {
      copy->SetParent(parent, false);
    } else {
      copy->MakeRoot(engine.ActiveScene(), false);
    }
    copy->SetLocalPosition(position);
    copy->SetLocalRotation(rotation);
    // Switched on last, so whatever runs on enable sees the final parent, position and rotation.
    copy->SetActive(true);
  } else {
    copy = &engine.Instantiate(*template_, position, rotation, parent);
  }
  if (found) pool.AddLive(*copy, index);
  return copy;
}

// A second call for a copy that is already idle finds no live record and destroys it; TakeIdle and
// the counts skip its dead handle afterwards.
void ObjectPool::Recycle(GameObject* obj) {
  if (!obj) return;
  ObjectPool& pool = instance();
  uint32_t record;
  if (!obj->Marked() && pool.RemoveLive(*obj, &record)) {
    // Back to the pool it was spawned from, even if its template has gone since.
    pool._records[record].idle.PushBack(obj);
    // Off before the move, so a copy under an inactive parent is not switched on by it.
    // Local values stay through the pool, so a reused copy has its template's scale under
    // any parent, as a fresh copy does.
    obj->SetActive(false);
    obj->SetParent(&pool.Owner(), false);
    return;
  }
  Engine::Current().Destroy(*obj);
}

// Uses the pool of the template given, even if the copy was spawned from another. RemoveLive's
// result is ignored, so an object with no live record is taken in too.
void ObjectPool::Recycle(GameObject* obj, GameObject* template_) {
  if (!obj) return;
  ObjectPool& pool = instance();
  Record* record = pool.RecordOf(template_);
  if (!record) {
    Log::Error("Recycle: " + obj->Name() + " has no pool to go back to");
    Engine::Current().Destroy(*obj);
    return;
  }
  if (obj->Marked()) return;
  pool.RemoveLive(*obj, nullptr);
  record->idle.PushBack(obj);
  obj->SetActive(false);
  obj->SetParent(&pool.Owner(), false);
}

void ObjectPool::RecycleAll(GameObject* template_) {
  ObjectPool& pool = instance();
  uint32_t* index = template_ ? pool._recordIndex.Find(template_->Id()) : nullptr;
  if (!index) return;
  uint32_t wanted = *index;
  // Collect first: Recycle punches holes in _live and trims its end, which would upset a loop over
  // it.
  tempList.clear();
  for (const Live& l : pool._live) {
    if (l.record == wanted) {
      if (GameObject* o = l.copy.Get()) tempList.push_back(o);
    }
  }
  RecycleTempList();
}

void ObjectPool::RecycleTempList() {
  // A copy's OnDisable may itself recycle in bulk: work on a batch of our own.
  std::vector<GameObject*> batch;
  batch.swap(tempList);
  for (GameObject* o : batch) Recycle(o);
  batch.clear();
  // Give the emptied storage back so that the next bulk recycle can reuse it.
  if (tempList.empty()) tempList.swap(batch);
}

void ObjectPool::RecycleAll() {
  ObjectPool& pool = instance();
  tempList.clear();
  for (const Live& l : pool._live) {
    if (GameObject* o = l.copy.Get()) tempList.push_back(o);
  }
  RecycleTempList();
}

bool ObjectPool::IsSpawned(GameObject* obj) {
  return obj && instance()._liveIndex.Find(obj->Id()) != nullptr;
}

int32_t ObjectPool::CountPooled(GameObject* template_) {
  Record* record = instance().RecordOf(template_);
  if (!record) return 0;
  int32_t n = 0;
  for (size_t i = 0; i < record->idle.count; ++i) n += record->idle.At(i) ? 1 : 0;
  return n;
}

int32_t ObjectPool::CountSpawned(GameObject* template_) {
  std::vector<GameObject*> list;
  return static_cast<int32_t>(GetSpawned(template_, list, false).size());
}

int32_t ObjectPool::CountAllPooled() {
  int32_t n = 0;
  for (Record& r : instance()._records) {
    for (size_t i = 0; i < r.idle.count; ++i) n += r.idle.At(i) ? 1 : 0;
  }
  return n;
}

std::vector<GameObject*>& ObjectPool::GetPooled(GameObject* template_,
                                                std::vector<GameObject*>& list, bool appendList) {
  if (!appendList) list.clear();
  if (Record* record = instance().RecordOf(template_)) {
    for (size_t i = 0; i < record->idle.count; ++i) {
      if (GameObject* o = record->idle.At(i).Get()) list.push_back(o);
    }
  }
  return list;
}

std::vector<GameObject*>& ObjectPool::GetSpawned(GameObject* template_,
                                                 std::vector<GameObject*>& list, bool appendList) {
  if (!appendList) list.clear();
  ObjectPool& pool = instance();
  uint32_t* index = template_ ? pool._recordIndex.Find(template_->Id()) : nullptr;
  if (!index) return list;
  for (const Live& l : pool._live) {
    if (l.record != *index) continue;
    if (GameObject* o = l.copy.Get()) list.push_back(o);
  }
  return list;
}

// Clears only the ring: the record stays, so the template still has a pool and later copies are
// recorded.
void ObjectPool::DestroyPooled(GameObject* template_) {
  Record* record = instance().RecordOf(template_);
  if (!record) return;
  Engine& engine = Engine::Current();
  for (size_t i = 0; i < record->idle.count; ++i) {
    if (GameObject* o = record->idle.At(i).Get()) engine.Destroy(*o);
  }
  record->idle.Clear();
}

void ObjectPool::DestroyAll(GameObject* template_) {
  // Recycling first moves the live copies into the ring, so the next call destroys them along with
  // the idle ones.
  RecycleAll(template_);
  DestroyPooled(template_);
}

// ---- companions ----

void Pool::Start() {
  Engine& engine = Engine::Current();
  if (isCreate) {
    engine.Destroy(Owner());
    return;
  }
  isCreate = true;
  engine.DontDestroyOnLoad(Owner());
}

void TransformExt::RecyleAllChild(GameObject& obj) {
  while (GameObject* child = obj.FirstChild()) {
    if (ObjectPool::IsSpawned(child)) {
      ObjectPool::Recycle(child);
    } else {
      // Marked first, so detaching it cannot wake it up.
      Engine::Current().Destroy(*child);
      // Destroy works at the end of the frame, so without detaching the child FirstChild would
      // return it again and the loop would not end.
      child->SetParent(nullptr, true);
    }
  }
}

}  // namespace tb
