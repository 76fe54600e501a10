#pragma once

#include <cstddef>
#include <map>
#include <vector>

namespace tb {

class Camera;
class SpriteRenderer;
class TextMesh;

// Everything that is drawn, kept up to date by the drawables themselves as they become
// live or stop being live, so a frame never walks the object tree. Lists keep the order
// in which their members became live (the drawing order within one sorting order).
class DrawRegistry {
 public:
  template <class T>
  class List {
   public:
    // slot is the member's own record of where it sits (−1: nowhere).
    void Add(T* item, int& slot) {
      if (slot >= 0) return;
      slot = static_cast<int>(_items.size());
      _items.push_back(item);
    }
    void Remove(int& slot) {
      if (slot < 0) return;
      _items[slot] = nullptr;
      ++_holes;
      slot = -1;
    }
    // Closes the holes; slotOf gives each member's slot field.
    template <class SlotOf>
    void Compact(SlotOf slotOf) {
      if (_holes == 0 || _holes * 2 < static_cast<int>(_items.size())) return;
      std::size_t out = 0;
      for (T* item : _items) {
        if (!item) continue;
        slotOf(*item) = static_cast<int>(out);
        _items[out++] = item;
      }
      _items.resize(out);
      _holes = 0;
    }
    // May hold nulls where members left.
    const std::vector<T*>& Items() const { return _items; }
    int Size() const { return static_cast<int>(_items.size()) - _holes; }

   private:
    std::vector<T*> _items;
    int _holes = 0;
  };

  struct StaticLayer {
    List<SpriteRenderer> members;
    bool dirty = true;  // a member joined, left or changed its look
  };

  static DrawRegistry& Get();

  List<SpriteRenderer> sprites;  // live sprites that are not static
  List<TextMesh> texts;
  List<Camera> cameras;
  std::map<int, StaticLayer> staticLayers;  // by sorting order
};

}  // namespace tb
