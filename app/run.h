#pragma once

#include <cstdint>
#include <functional>

#include "app/command_line.h"

namespace tb {

class Engine;

// What code in the same process (tests, developer tools) may watch of a run.
struct RunHooks {
  // Once the first scene has been asked for, before the first frame.
  std::function<void(Engine&)> started;
  // After every frame, with the number of frames run so far; false ends the run.
  std::function<bool(int64_t frames)> frame;
};

// Runs the game as the options say; returns the process exit status.
int Run(const Options& options, const RunHooks& hooks = {});

}  // namespace tb
