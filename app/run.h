#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace tb {

class Engine;

// What code in the same process (tests, developer tools) may watch of a run.
struct RunHooks {
  // Once the first scene has been asked for, before the first frame.
  std::function<void(Engine&)> started;
  // After every frame, with the number of frames run so far; false ends the run.
  std::function<bool(int64_t frames)> frame;
  // A window's frames run back to back instead of at the display's rate, one game step
  // each, as a headless run's do: game time no longer follows the wall clock.
  bool unpaced = false;
};

// Runs the game as the options say; returns the process exit status.
int Run(const Options& options, const RunHooks& hooks = {});

// The whole program behind main: parses `args` (without argv[0]), answers --help and
// --version, else runs. Exit status 0 success, 1 runtime error, 2 bad arguments; the
// reason for a non-zero status is one line on stderr.
int RunCommandLine(const std::vector<std::string>& args);

// The program itself (main): RunCommandLine, where a window's run then ends the process at
// once, leaving the sound device, the renderer and the window to the system.
int Main(const std::vector<std::string>& args);

}  // namespace tb
