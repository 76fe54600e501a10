#pragma once

#include <functional>
#include <utility>

#include "engine/core/handle.h"

namespace tb {

// A callback that runs `fn` on `target` only while the target lives: once the target is
// destroyed, calling it does nothing. `fn` is a member function of the target or anything
// callable with the target first; the callback's own arguments follow, and its result is
// dropped. For tweens' completions, timers, requests and advertisements that may finish
// after whoever asked for them is gone.
template <class T, class Fn>
auto WhileAlive(T& target, Fn fn) {
  return [self = Handle<T>(target), fn = std::move(fn)](auto&&... args) {
    if (T* t = self.Get()) std::invoke(fn, *t, std::forward<decltype(args)>(args)...);
  };
}

}  // namespace tb
