#include "engine/window/sdl/app_window.h"

namespace tb {

void AppWindow::RunFrames(std::function<bool()> frame, std::function<void()> done) {
  while (frame()) PaceFrame();
  done();
}

// A minimised desktop window keeps running as it always has.
void AppWindow::SetHiddenListener(std::function<void(bool hidden)> /*listener*/) {}

}  // namespace tb
