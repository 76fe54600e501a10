#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/engine_object.h"

namespace tb {

// Map from ObjectId to a small value: open addressing with linear probing and
// backward-shift deletion, so inserting and erasing never allocate once the table has
// grown to its working size (the pool's spawn path relies on it).
template <class V>
class FlatIdMap {
 public:
  V* Find(ObjectId key) {
    if (_slots.empty() || key == kNoObject) return nullptr;
    for (size_t i = Home(key);; i = (i + 1) & _mask) {
      Slot& s = _slots[i];
      if (s.key == key) return &s.value;
      if (s.key == kNoObject) return nullptr;
    }
  }
  const V* Find(ObjectId key) const { return const_cast<FlatIdMap*>(this)->Find(key); }

  // Inserts or overwrites.
  void Set(ObjectId key, V value) {
    if ((_size + 1) * 4 > _slots.size() * 3) Grow();
    for (size_t i = Home(key);; i = (i + 1) & _mask) {
      Slot& s = _slots[i];
      if (s.key == key) {
        s.value = value;
        return;
      }
      if (s.key == kNoObject) {
        s.key = key;
        s.value = value;
        ++_size;
        return;
      }
    }
  }

  bool Erase(ObjectId key) { return Take(key, nullptr); }

  // Erases the key, handing its value out first.
  bool Take(ObjectId key, V* value) {
    if (_slots.empty() || key == kNoObject) return false;
    size_t i = Home(key);
    while (_slots[i].key != key) {
      if (_slots[i].key == kNoObject) return false;
      i = (i + 1) & _mask;
    }
    if (value) *value = _slots[i].value;
    // Shift later members of the probe run back so no tombstones are needed.
    size_t hole = i;
    for (size_t j = (hole + 1) & _mask; _slots[j].key != kNoObject; j = (j + 1) & _mask) {
      size_t home = Home(_slots[j].key);
      bool movable = hole <= j ? (home <= hole || home > j) : (home <= hole && home > j);
      if (movable) {
        _slots[hole] = _slots[j];
        hole = j;
      }
    }
    _slots[hole] = Slot{};
    --_size;
    return true;
  }

  size_t Size() const { return _size; }
  void Clear() {
    for (Slot& s : _slots) s = Slot{};
    _size = 0;
  }

 private:
  struct Slot {
    ObjectId key = kNoObject;
    V value{};
  };
  size_t Home(ObjectId key) const {
    uint64_t z = key + 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return static_cast<size_t>(z ^ (z >> 31)) & _mask;
  }
  void Grow() {
    std::vector<Slot> old;
    old.swap(_slots);
    _slots.assign(old.empty() ? 16 : old.size() * 2, Slot{});
    _mask = _slots.size() - 1;
    _size = 0;
    for (const Slot& s : old) {
      if (s.key != kNoObject) Set(s.key, s.value);
    }
  }

  std::vector<Slot> _slots;
  size_t _mask = 0;
  size_t _size = 0;
};

}  // namespace tb
