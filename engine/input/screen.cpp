/*
 * Keeps one process-wide window size, set of safe insets and listener list, and calls the
 * listeners when the size or the insets change. The setters store the new value before they run
 * the listeners, so a listener reads the new one. Setting an equal value calls nobody.
 */
#include "engine/input/screen.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/engine_core.h"

namespace tb {
namespace {

struct State {
  int width = 1280;
  int height = 720;
  PixelInsets safe;
  std::vector<std::pair<int, std::function<void()>>> listeners;
  int nextId = 1;
};

State& TheState() {
  static State state;
  return state;
}

// Also drops the listeners and restarts ids at 1, so an id from before the reset must not be used
// after it.
ClassWideReset reset{[] { TheState() = State{}; }};

void RunResizeListeners() {
  State& s = TheState();
  // A listener may add or remove listeners: the ones added now wait for the next change,
  // the ones removed now are not called.
  std::vector<int> ids;
  for (const auto& entry : s.listeners) ids.push_back(entry.first);
  for (int id : ids) {
    auto it = std::find_if(s.listeners.begin(), s.listeners.end(),
                           [id](const auto& entry) { return entry.first == id; });
    if (it == s.listeners.end() || !it->second) continue;
    // Called through a copy, as a listener that removes itself or adds another may destroy or move
    // the stored one.
    auto listener = it->second;
    listener();
  }
}

}  // namespace

int Screen::Width() {
  return TheState().width;
}
int Screen::Height() {
  return TheState().height;
}

void Screen::SetSize(int width, int height) {
  State& s = TheState();
  // Clamped before comparing, so 0 × 0 after 1 × 1 is no change.
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width == s.width && height == s.height) return;
  s.width = width;
  s.height = height;
  RunResizeListeners();
}

PixelInsets Screen::SafeInsets() {
  return TheState().safe;
}

void Screen::SetSafeInsets(PixelInsets insets) {
  State& s = TheState();
  if (insets == s.safe) return;
  s.safe = insets;
  RunResizeListeners();
}

int Screen::AddResizeListener(std::function<void()> listener) {
  State& s = TheState();
  int id = s.nextId++;
  s.listeners.emplace_back(id, std::move(listener));
  return id;
}

void Screen::RemoveResizeListener(int id) {
  std::erase_if(TheState().listeners, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace tb
