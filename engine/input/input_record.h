#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/input/input_state.h"

namespace tb {

// A stored preference as the meta line carries it.
using PrefValue = std::variant<int, std::string>;
struct PrefEntry {
  std::string key;
  PrefValue value;
  bool operator==(const PrefEntry&) const = default;
};

// The first line of a recording: everything besides input that shapes the run. A file
// without one replays onto what the command line sets up, hence these defaults.
struct ReplayMeta {
  std::string version;
  uint64_t seed = 0;
  int windowWidth = 1280;
  int windowHeight = 720;
  std::string ads = "null";
  // How the run started: {"--level", "N"}, {"--editor"}, or empty for the home screen.
  std::vector<std::string> start;
  std::vector<PrefEntry> prefs;
  bool operator==(const ReplayMeta&) const = default;
};

// One line after the meta line: an input event or a window resize, at a frame.
struct RecordedEvent {
  int64_t frame = 0;
  enum class Kind : uint8_t { Input, Resize } kind = Kind::Input;
  InputEvent input;
  int width = 0;  // Resize only
  int height = 0;
};

// The last line of a recording: how many frames the recorded run ran.
struct ReplayEnd {
  int64_t frame = 0;
  bool operator==(const ReplayEnd&) const = default;
};

// The longest run the command line may ask for (about 116 days of 1/60 s frames).
inline constexpr int64_t kMaxRunFrames = 600'000'000;
// The longest run a recording may describe: a day of frames. A file is input from anyone,
// and a few bytes claiming more would cost minutes of replaying for nothing to see.
inline constexpr int64_t kMaxRecordedFrames = 24 * 60 * 60 * 60;
// The most pixels a recording's window may have (8K): each one is drawn, and kept for a
// screenshot.
inline constexpr int64_t kMaxRecordedPixels = 7680 * 4320;

// Why a line was not read. A fatal one refuses the whole file: a frame number that is
// not a whole number within a run's range would make a replay end nowhere near its run.
struct LineError {
  std::string reason;
  bool fatal = false;
};

std::string_view KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);

// One JSON line each, without the newline, keys in the order the format lists them.
std::string EncodeMeta(const ReplayMeta& meta);
std::string EncodeEvent(const RecordedEvent& event);
std::string EncodeEnd(const ReplayEnd& end);

// Reads one line. An error is a one-line reason, without the line number.
using DecodedLine = std::variant<ReplayMeta, RecordedEvent, ReplayEnd, LineError>;
DecodedLine DecodeLine(std::string_view line);

}  // namespace tb
