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
class InputReplayer {
 public:
  // False with a reason when the file cannot be read at all.
  bool Load(const std::string& path, std::string* error);
  // `name` only labels log lines.
  void LoadText(std::string_view text, std::string_view name = "replay");

  // The meta line, if the file starts with one.
  const std::optional<ReplayMeta>& Meta() const { return _meta; }
  // Every event of a frame up to `frame` not yet handed out, in order.
  std::vector<RecordedEvent> Take(int64_t frame);
  bool Finished() const { return _next >= _events.size(); }
  // The frame of the last event, -1 for a recording without events.
  int64_t LastFrame() const { return _events.empty() ? -1 : _events.back().frame; }

 private:
  std::optional<ReplayMeta> _meta;
  std::vector<RecordedEvent> _events;
  size_t _next = 0;
};

}  // namespace tb
