#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tb {

// Everything the command line can ask of a run. Unset optionals mean "not given".
struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool fullscreen = false;
  std::optional<std::pair<int, int>> window;
  std::optional<int> level;
  bool editor = false;
  bool autoplay = false;
  bool novice = false;  // with autoplay
  std::optional<uint64_t> seed;
  std::optional<int64_t> frames;
  std::optional<double> seconds;
  std::string dataDir;
  std::string assetsDir;
  std::string replayFile;
  std::string recordFile;
  std::string screenshotFile;
  std::string stateOutFile;
  std::string frameTimesFile;
  // The arguments that chose how the run starts, as a replay's meta line records them.
  std::vector<std::string> startArgs;
};

struct CommandLineError {
  std::string message;  // one line, no trailing newline
};

// Parses argv (without argv[0]). Options that later work switches on stay unknown
// until they exist, so --help never advertises something that does nothing.
std::variant<Options, CommandLineError> ParseCommandLine(const std::vector<std::string>& args);

// The --help text: only the options this build honours.
std::string HelpText();

}  // namespace tb
