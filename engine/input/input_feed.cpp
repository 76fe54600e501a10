/*
 * Feeds input into the input state, from the device or from a replay, and records what is applied.
 * Live events go straight to the state's queue while resizes wait in a list. Source, which the
 * state calls with a frame number, drains that list first and then the replay's due events.
 */
#include "engine/input/input_feed.h"

#include <utility>

#include "engine/input/screen.h"

namespace tb {

InputFeed::InputFeed(InputState& state)
    : _state(state), _resizeHandler([](int w, int h) { Screen::SetSize(w, h); }) {
  // Both callbacks capture this, so the destructor has to detach them before the feed's members
  // go.
  _state.SetSource([this](int64_t frame, InputState& s) { Source(frame, s); });
  _state.SetRecorder([this](int64_t frame, const InputEvent& event) {
    RecordedEvent recorded;
    recorded.frame = frame;
    recorded.input = event;
    _recorder.Write(recorded);
  });
}

InputFeed::~InputFeed() {
  _state.SetSource(nullptr);
  _state.SetRecorder(nullptr);
}

bool InputFeed::StartRecording(const std::string& path, const ReplayMeta& meta,
                               std::string* error) {
  return _recorder.Open(path, meta, error);
}

bool InputFeed::StartReplay(const std::string& path, std::string* error) {
  auto replay = std::make_unique<InputReplayer>();
  // Loading into a fresh replayer means a failure leaves live input, or an earlier replay, running
  // as it was.
  if (!replay->Load(path, error)) return false;
  StartReplay(std::move(replay));
  return true;
}

void InputFeed::StartReplay(std::unique_ptr<InputReplayer> replay) {
  _replay = std::move(replay);
  // Resizes still waiting came from the live window and would otherwise be applied in the replay's
  // first frame.
  _pendingResizes.clear();
}

bool InputFeed::StartReplayText(std::string_view text, std::string* error) {
  auto replay = std::make_unique<InputReplayer>();
  if (!replay->LoadText(text, "replay", error)) return false;
  _replay = std::move(replay);
  _pendingResizes.clear();
  return true;
}

void InputFeed::FinishRecording(int64_t frames) {
  _recorder.WriteEnd(frames);
  _recorder.Close();
}

void InputFeed::SetResizeHandler(std::function<void(int, int)> handler) {
  _resizeHandler = std::move(handler);
}

void InputFeed::Push(const InputEvent& event) {
  if (!_replay) _state.Queue(event);
}

void InputFeed::Resize(int width, int height) {
  if (!_replay) _pendingResizes.emplace_back(width, height);
}

void InputFeed::ApplyResize(int64_t frame, int width, int height) {
  RecordedEvent recorded;
  recorded.frame = frame;
  recorded.kind = RecordedEvent::Kind::Resize;
  recorded.width = width;
  recorded.height = height;
  _recorder.Write(recorded);
  if (_resizeHandler) _resizeHandler(width, height);
}

void InputFeed::Source(int64_t frame, InputState& state) {
  // The exchange empties the list before the loop, so a Resize made from inside the handler waits
  // for the next call instead of growing the vector being walked.
  for (auto [w, h] : std::exchange(_pendingResizes, {})) ApplyResize(frame, w, h);
  if (!_replay) return;
  for (const RecordedEvent& event : _replay->Take(frame)) {
    if (event.kind == RecordedEvent::Kind::Resize) {
      ApplyResize(frame, event.width, event.height);
    } else {
      state.Queue(event.input);
    }
  }
}

}  // namespace tb
