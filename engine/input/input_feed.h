#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/input_recorder.h"
#include "engine/input/input_replayer.h"
#include "engine/input/input_sink.h"
#include "engine/input/input_state.h"

namespace tb {

// The one road input takes into a run, live or replayed.
//
// Rules:
// - It installs itself as the input state's source and recorder, so every event the
//   state applies (from the device, the bot or a test) is recorded with its frame.
// - Live key and pointer events are queued on the state at once; a live resize waits
//   for the start of the next frame's input phase, where it is recorded and applied
//   before that frame's events, just as a replayed resize is.
// - While replaying, live events and resizes are dropped: the file is the only input.
//   A replayed event is queued on the state at the start of its frame and then takes the
//   same path as a live one.
// - A resize goes to the resize handler (by default it sets Screen's size).
class InputFeed : public InputSink {
 public:
  explicit InputFeed(InputState& state);
  ~InputFeed() override;
  InputFeed(const InputFeed&) = delete;
  InputFeed& operator=(const InputFeed&) = delete;

  bool StartRecording(const std::string& path, const ReplayMeta& meta, std::string* error);
  bool StartReplay(const std::string& path, std::string* error);
  // A replay already read (the app reads the file once, for its meta line first).
  void StartReplay(std::unique_ptr<InputReplayer> replay);
  // A replay from text (tests, hand-written scripts).
  bool StartReplayText(std::string_view text, std::string* error = nullptr);
  bool Replaying() const { return _replay != nullptr; }
  // The replay in progress, or nullptr.
  const InputReplayer* Replay() const { return _replay.get(); }
  // Ends the recording with its end line: the run lasted `frames` frames.
  void FinishRecording(int64_t frames);
  void StopRecording() { _recorder.Close(); }

  void SetResizeHandler(std::function<void(int width, int height)> handler);

  void Push(const InputEvent& event) override;
  void Resize(int width, int height) override;

 private:
  void Source(int64_t frame, InputState& state);
  void ApplyResize(int64_t frame, int width, int height);

  InputState& _state;
  InputRecorder _recorder;
  std::unique_ptr<InputReplayer> _replay;
  std::vector<std::pair<int, int>> _pendingResizes;
  std::function<void(int, int)> _resizeHandler;
};

}  // namespace tb
