#pragma once

namespace tb {

// Says when to draw the world at a lower resolution (Renderer::SetResolutionDrop): when a
// second's worth of drawn frames stays slower than the step rate (more than a quarter
// over a step on average), one notch lower. A notch that does not make frames faster
// (a display that gives 30 frames a second whatever is drawn) is taken back and not
// tried again, so sharpness is only given up where it buys speed.
class ResolutionGovernor {
 public:
  explicit ResolutionGovernor(double stepsPerSecond = 60, int maxDrop = 2, int window = 60)
      : _period(1.0 / stepsPerSecond), _maxDrop(maxDrop), _window(window) {}

  // The interval in seconds since the frame drawn before; returns the drop to draw at.
  int Add(double interval) {
    _sum += interval;
    if (++_count < _window) return _drop;
    const double mean = _sum / _count;
    _sum = 0;
    _count = 0;
    if (_trying) {
      _trying = false;
      if (mean > _before * kHelps) {
        --_drop;
        _settled = true;
      }
    } else if (!_settled && _drop < _maxDrop && mean > _period * kSlow) {
      _before = mean;
      ++_drop;
      _trying = true;
    }
    return _drop;
  }
  int Drop() const { return _drop; }

 private:
  static constexpr double kSlow = 1.25;
  static constexpr double kHelps = 0.9;  // a notch must make frames 10 % faster to stay
  double _period;
  int _maxDrop;
  int _window;
  double _sum = 0;
  int _count = 0;
  int _drop = 0;
  double _before = 0;
  bool _trying = false;
  bool _settled = false;
};

}  // namespace tb
