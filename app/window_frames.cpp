#include "app/window_frames.h"

namespace tb {

bool WindowFrames::Open(const std::string& reportFile, std::string& error) {
  if (reportFile.empty()) return true;
  _report = true;
  return _times.WriteTo(reportFile, error);
}

int WindowFrames::Begin() {
  _frameStart = Clock::now();
  return _steps.Due(Seconds(_frameStart));
}

int WindowFrames::End(int steps, bool drew, Clock::time_point shown) {
  if (_firstStart) _stepsAfterFirst += steps;
  if (!drew) return _governor.Drop();
  // The interval runs from one picture handed to the screen to the next: a frame that
  // works longer before it shows later. The work runs to the end of the frame, what it
  // did after showing included.
  const double work = std::chrono::duration<double>(Clock::now() - _frameStart).count();
  double interval = -1;
  if (_firstStart) {
    interval = std::chrono::duration<double>(shown - _lastShown).count();
  } else {
    _firstStart = _frameStart;
  }
  _lastStart = _frameStart;
  _lastShown = shown;
  _times.Add(interval, work, steps);
  return interval >= 0 ? _governor.Add(interval) : _governor.Drop();
}

nlohmann::ordered_json WindowFrames::Summary() const {
  nlohmann::ordered_json out;
  const double wall =
      _firstStart ? std::chrono::duration<double>(_lastStart - *_firstStart).count() : 0.0;
  out["drawn_frames"] = _times.Frames();
  out["wall_seconds"] = wall;
  out["game_per_wall"] = wall > 0 ? _stepsAfterFirst * _steps.Period() / wall : 0.0;
  out["resolution_drop"] = _governor.Drop();
  auto figures = [](const FrameTimes::Figures& f) {
    return nlohmann::ordered_json{{"p50", f.p50}, {"p99", f.p99}, {"max", f.max}};
  };
  out["interval_ms"] = figures(_times.Interval());
  out["work_ms"] = figures(_times.Work());
  return out;
}

}  // namespace tb
