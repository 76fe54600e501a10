#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_record.h"

namespace tb {

// A recording read back. Broken lines are logged with their line number and skipped;
// events that are out of frame order are put in order (file order within a frame).
// A frame number that is not a whole number within a run's range refuses the file.
class InputReplayer {
 public:
  // False with a reason when the file cannot be read at all: not a regular file, larger
  // than any file the game reads (kMaxReadBytes), or a line with a bad frame number.
  bool Load(const std::string& path, std::string* error);
  // `name` labels log lines and errors. False with a reason naming the line, as Load.
  bool LoadText(std::string_view text, std::string_view name, std::string* error);

  // The meta line, if the file starts with one.
  const std::optional<ReplayMeta>& Meta() const { return _meta; }
  // Every event of a frame up to `frame` not yet handed out, in order.
  std::vector<RecordedEvent> Take(int64_t frame);
  bool Finished() const { return _next >= _events.size(); }
  // The frame of the last event, -1 for a recording without events.
  int64_t LastFrame() const { return _events.empty() ? -1 : _events.back().frame; }
  // The recorded run's frame count, from the end line; files without one have none.
  std::optional<int64_t> EndFrame() const { return _end; }
  // How many frames replaying the file takes: the end line's count, else up to and
  // including the frame of the last event.
  int64_t RunFrames() const { return _end ? *_end : LastFrame() + 1; }

 private:
  std::optional<ReplayMeta> _meta;
  std::optional<int64_t> _end;
  std::vector<RecordedEvent> _events;
  size_t _next = 0;
};

}  // namespace tb
