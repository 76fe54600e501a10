/*
 * Collects frame timings in milliseconds, echoes them to an optional text file and reduces them to
 * percentiles on request.
 */
#include "engine/time/frame_times.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace tb {

FrameTimes::~FrameTimes() {
  if (_file) std::fclose(_file);
}

bool FrameTimes::WriteTo(const std::string& path, std::string& error) {
  // A second call replaces the first file, which is closed even when the new one cannot be opened.
  if (_file) std::fclose(_file);
  _file = std::fopen(path.c_str(), "w");
  if (!_file) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  std::fputs("frame interval_ms work_ms steps\n", _file);
  return true;
}

void FrameTimes::Add(double interval, double work, int steps) {
  // A frame without an interval is left out of the percentiles, though its line in the file shows
  // 0.000.
  if (interval >= 0) _interval.push_back(interval * 1000);
  _work.push_back(work * 1000);
  if (!_file) return;
  std::fprintf(_file, "%zu %.3f %.3f %d\n", _work.size(), interval >= 0 ? interval * 1000 : 0.0,
               work * 1000, steps);
  // A line a frame reaches the kernel at once: a killed run keeps every frame it drew.
  std::fflush(_file);
}

// Takes a copy because sorting must not disturb the recorded order. No samples give all zeros.
FrameTimes::Figures FrameTimes::Summarise(std::vector<double> values) {
  Figures figures;
  if (values.empty()) return figures;
  std::sort(values.begin(), values.end());
  auto rank = [&](double p) {
    const auto n = static_cast<double>(values.size());
    // Ranks count from 1: for 4 values p50 is ceil(2.0) = 2, index 1.
    const auto at = static_cast<size_t>(std::max(1.0, std::ceil(p * n))) - 1;
    return values[std::min(at, values.size() - 1)];
  };
  figures.p50 = rank(0.50);
  figures.p99 = rank(0.99);
  figures.max = values.back();
  return figures;
}

}  // namespace tb
