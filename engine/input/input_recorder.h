#pragma once

#include <fstream>
#include <string>

#include "engine/input/input_record.h"

namespace tb {

// Writes a run's input as JSON lines: the meta line first, then one event a line.
// Each line is flushed as it is written, so a run that crashes keeps its recording.
class InputRecorder {
 public:
  // Creates (or empties) the file and writes the meta line; false with a reason if not.
  bool Open(const std::string& path, const ReplayMeta& meta, std::string* error);
  void Write(const RecordedEvent& event);
  // The end line: the recorded run ran `frames` frames.
  void WriteEnd(int64_t frames);
  void Close();

 private:
  void WriteLine(const std::string& line);

  std::ofstream _out;
  std::string _path;
};

}  // namespace tb
