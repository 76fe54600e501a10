#pragma once

#include "app/command_line.h"

namespace tb {

// Runs the game as the options say; returns the process exit status.
int Run(const Options& options);

}  // namespace tb
