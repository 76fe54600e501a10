/*
 * Loads a recording into memory and hands its events out frame by frame. LoadText splits the text
 * into lines, has DecodeLine read each one and keeps the meta, the end and the events. Take then
 * walks the events with a cursor, which relies on the order LoadText leaves them in. Broken lines
 * are logged and skipped, but a fatal one empties the replay and fails the load.
 */
#include "engine/input/input_replayer.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/storage/files.h"

namespace tb {
namespace {

// Broken lines past this many are only counted: 25 of them give 20 messages and one more that says
// 5.
constexpr int kSkippedLinesTold = 20;

}  // namespace

bool InputReplayer::Load(const std::string& path, std::string* error) {
  // Read whole through the size cap: a device such as /dev/zero or a folder is no file.
  std::string reason;
  auto text = ReadWholeFile(path, &reason);
  if (!text) {
    if (error) *error = "replay " + reason;
    return false;
  }
  return LoadText(*text, path, error);
}

bool InputReplayer::LoadText(std::string_view text, std::string_view name, std::string* error) {
  _meta.reset();
  _end.reset();
  _events.clear();
  _next = 0;
  bool sorted = true;
  int lineNumber = 0;
  bool seenContent = false;
  bool readOne = false;  // a line of a recording, not junk
  int skipped = 0;
  while (!text.empty()) {
    // Without a final newline this is npos, and substr then takes the rest, so the last line is
    // still read.
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;

    auto where = [&] { return std::string(name) + " line " + std::to_string(lineNumber) + ": "; };
    DecodedLine decoded = DecodeLine(line);
    if (auto* failed = std::get_if<LineError>(&decoded)) {
      if (failed->fatal) {
        _meta.reset();
        _end.reset();
        _events.clear();
        if (error) *error = where() + failed->reason;
        return false;
      }
      // A file of junk is told in a few lines, not one per line of it.
      if (++skipped <= kSkippedLinesTold) Log::Error(where() + failed->reason + "; line skipped");
    } else if (auto* end = std::get_if<ReplayEnd>(&decoded)) {
      if (_end) Log::Error(where() + "a second end line; the first one holds");
      if (!_end) _end = end->frame;
    } else if (auto* meta = std::get_if<ReplayMeta>(&decoded)) {
      if (seenContent) {
        Log::Error(where() + "a meta line belongs first; line skipped");
      } else {
        _meta = std::move(*meta);
      }
    } else {
      auto& event = std::get<RecordedEvent>(decoded);
      if (!_events.empty() && event.frame < _events.back().frame) sorted = false;
      _events.push_back(event);
    }
    // A skipped broken line counts as content too, so a meta line after it comes too late.
    seenContent = true;
    if (!std::holds_alternative<LineError>(decoded)) readOne = true;
  }
  if (skipped > kSkippedLinesTold) {
    Log::Error(std::string(name) + ": " + std::to_string(skipped - kSkippedLinesTold) +
               " more broken lines skipped");
  }
  if (!readOne) {
    if (error) *error = std::string(name) + ": not a recording (no line of one in it)";
    return false;
  }
  if (!sorted) {
    Log::Error(std::string(name) + ": events out of frame order; replaying them sorted by frame");
    // Stable, so events of one frame keep the file's order: a key's down and up in the same frame
    // must not swap.
    std::stable_sort(
        _events.begin(), _events.end(),
        [](const RecordedEvent& a, const RecordedEvent& b) { return a.frame < b.frame; });
  }
  return true;
}

// Ask for frames in ascending order, since the cursor only moves forward. Events of a frame that
// was passed over come with the next call: with events at 3, 5 and 9, a first Take(5) returns two.
std::vector<RecordedEvent> InputReplayer::Take(int64_t frame) {
  std::vector<RecordedEvent> due;
  while (_next < _events.size() && _events[_next].frame <= frame) due.push_back(_events[_next++]);
  return due;
}

}  // namespace tb
