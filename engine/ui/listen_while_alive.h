#pragma once

#include <functional>

#include "engine/core/while_alive.h"
#include "engine/ui/ui_event.h"

namespace tb::ui {

// Adds a listener to `event` that runs `fn` on `target` only while the target lives: once
// the target is destroyed the listener does nothing. `fn` is a member function of the
// target or anything callable with the target first; the event's arguments follow.
// Returns the listener's id.
template <class T, class Fn, class... Args>
int ListenWhileAlive(UiEvent<Args...>& event, T& target, Fn fn) {
  return event.AddListener(WhileAlive(target, std::move(fn)));
}

}  // namespace tb::ui
