#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace tb {

// What each drawn frame of a windowed run cost: the interval since the frame before reached
// the screen (what the player sees) and the work time (input, steps, drawing, presenting;
// not the wait for the next frame). Kept in memory and, when a file is given, written one
// line a frame as it goes, so a run that is killed still leaves its figures.
class FrameTimes {
 public:
  struct Figures {
    double p50 = 0;
    double p99 = 0;
    double max = 0;
  };

  FrameTimes() = default;
  ~FrameTimes();
  FrameTimes(const FrameTimes&) = delete;
  FrameTimes& operator=(const FrameTimes&) = delete;

  // Lines "frame interval_ms work_ms steps" after a header; false with `error` set when
  // the file cannot be made.
  bool WriteTo(const std::string& path, std::string& error);
  // Times in seconds; the first frame has no interval (pass a negative one).
  void Add(double interval, double work, int steps);

  size_t Frames() const { return _work.size(); }
  // Milliseconds; nearest-rank percentiles.
  Figures Interval() const { return Summarise(_interval); }
  Figures Work() const { return Summarise(_work); }

 private:
  static Figures Summarise(std::vector<double> values);

  std::vector<double> _interval;
  std::vector<double> _work;
  std::FILE* _file = nullptr;
};

}  // namespace tb
