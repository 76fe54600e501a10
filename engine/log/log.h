#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tb {

enum class LogLevel { Info, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

// The debug log: plain text lines at information or error level, echoed to stderr and
// kept in a bounded buffer that tests read.
class Log {
 public:
  static void Info(std::string_view text);
  static void Error(std::string_view text);

  static const std::vector<LogLine>& Lines();
  static void Clear();
  // Whether lines also go to stderr (on by default; tests may silence it).
  static void SetEcho(bool echo);
  // True when some buffered line contains `fragment` (at `level`, when given).
  static bool Contains(std::string_view fragment);
  static bool Contains(LogLevel level, std::string_view fragment);
};

}  // namespace tb
