/*
 * Writes recording lines to a file through one path, WriteLine, which closes the stream on the
 * first failed write; the open stream is thus the only state that says whether recording goes on,
 * and Write and WriteEnd do nothing once it is closed.
 */
#include "engine/input/input_recorder.h"

#include "engine/log/log.h"

namespace tb {

bool InputRecorder::Open(const std::string& path, const ReplayMeta& meta, std::string* error) {
  Close();
  _out.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
  if (!_out) {
    if (error) *error = "cannot write the recording " + path;
    return false;
  }
  _path = path;
  WriteLine(EncodeMeta(meta));
  // WriteLine reports failure by closing the stream, so this tells whether the meta line was
  // written.
  if (!_out.is_open()) {
    if (error) *error = "cannot write the recording " + path;
    return false;
  }
  return true;
}

void InputRecorder::Write(const RecordedEvent& event) {
  if (_out.is_open()) WriteLine(EncodeEvent(event));
}

void InputRecorder::WriteEnd(int64_t frames) {
  if (_out.is_open()) WriteLine(EncodeEnd(ReplayEnd{frames}));
}

void InputRecorder::WriteLine(const std::string& line) {
  _out << line << '\n';
  _out.flush();
  if (!_out) {
    // A full disk must not stop the game; the recording just ends here.
    Log::Error("recording " + _path + " stopped: write failed");
    _out.close();
  }
}

void InputRecorder::Close() {
  if (_out.is_open()) _out.close();
}

}  // namespace tb
