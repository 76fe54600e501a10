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
  std::string mapCode;    // --map-code: a battle on this shared map
  std::string mapCodeOf;  // --map-code-of: print this map file's code and exit
  bool autoplay = false;
  bool novice = false;  // with autoplay
  // --players 1 or 2, stored as the play mode; --partner bot (with --players 2).
  std::optional<int> players;
  bool partnerBot = false;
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

// The manual page (roff, section 6), its options made from the same table as --help so the
// two cannot drift apart. Packaging writes it at build time (tools/man_page.cpp).
std::string ManPage(const std::string& version);

}  // namespace tb
