#include "app/run.h"

#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

namespace tb {

// Placeholder frame loop until the engine's own loop drives the run.
int Run(const Options& options) {
  int64_t frames = options.frames.value_or(0);
  if (options.seconds) frames = static_cast<int64_t>(*options.seconds * 60.0 + 0.5);
  nlohmann::ordered_json summary;
  summary["frames"] = frames;
  summary["game_time"] = static_cast<double>(frames) / 60.0;
  summary["sim_us_per_frame"] = 0.0;
  if (!options.stateOutFile.empty()) {
    std::ofstream out(options.stateOutFile);
    out << summary.dump() << "\n";
  }
  if (options.headless) std::printf("summary: %s\n", summary.dump().c_str());
  return 0;
}

}  // namespace tb
