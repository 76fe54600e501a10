/*
 * Writes log lines to stderr and keeps the recent ones in memory for searching. Info and Error
 * both go through Write, which echoes first and then stores; turning the echo off does not stop
 * the storing.
 */
#include "engine/log/log.h"

#include <cstdio>

namespace tb {
namespace {

// A long soak run logs a great deal; keep the newest lines only.
constexpr size_t kMaxLines = 4096;

struct LogState {
  std::vector<LogLine> lines;
  bool echo = true;
};

LogState& State() {
  static LogState state;
  return state;
}

void Write(LogLevel level, std::string_view text) {
  auto& s = State();
  if (s.echo) {
    // A string_view need not end in a zero byte, so the length is passed along.
    std::fprintf(stderr, "%s %.*s\n", level == LogLevel::Error ? "[error]" : "[info]",
                 static_cast<int>(text.size()), text.data());
  }
  // At 4096 lines the oldest 2048 go at once, so the costly shift is rare and the new line becomes
  // number 2049.
  if (s.lines.size() >= kMaxLines) s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxLines / 2);
  s.lines.push_back({level, std::string(text)});
}

}  // namespace

void Log::Info(std::string_view text) {
  Write(LogLevel::Info, text);
}
void Log::Error(std::string_view text) {
  Write(LogLevel::Error, text);
}
const std::vector<LogLine>& Log::Lines() {
  return State().lines;
}
void Log::Clear() {
  State().lines.clear();
}
void Log::SetEcho(bool echo) {
  State().echo = echo;
}

bool Log::Contains(std::string_view fragment) {
  for (const auto& line : State().lines) {
    if (line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

bool Log::Contains(LogLevel level, std::string_view fragment) {
  for (const auto& line : State().lines) {
    if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

}  // namespace tb
