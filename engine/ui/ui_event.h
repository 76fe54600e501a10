#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace tb {

// A list of listeners invoked in the order they were added. A listener may add or remove
// listeners (itself included) while the event runs: the change applies from the next
// Invoke. Listeners are not copied with the component that holds the event, since they
// point at the original's world; a copy starts with none.
template <class... Args>
class UiEvent {
 public:
  UiEvent() = default;
  UiEvent(const UiEvent&) {}
  UiEvent& operator=(const UiEvent&) { return *this; }

  int AddListener(std::function<void(Args...)> listener) {
    int id = _nextId++;
    _listeners.emplace_back(id, std::move(listener));
    return id;
  }
  int ListenerCount() const { return static_cast<int>(_listeners.size()); }

  void Invoke(Args... args) {
    auto listeners = _listeners;
    for (auto& [id, listener] : listeners) {
      if (listener) listener(args...);
    }
  }

 private:
  std::vector<std::pair<int, std::function<void(Args...)>>> _listeners;
  int _nextId = 1;
};

}  // namespace tb
