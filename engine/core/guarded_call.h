#pragma once

#include <exception>
#include <string>

#include "engine/log/log.h"

namespace tb {

// Runs game code called by the engine. An exception ends that one call: it is logged and
// the frame goes on, as a failure of storage or parsing must not stop the game.
template <class F>
void GuardedCall(const char* what, F&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error(std::string(what) + " failed: " + e.what());
  } catch (...) {
    Log::Error(std::string(what) + " failed");
  }
}

}  // namespace tb
