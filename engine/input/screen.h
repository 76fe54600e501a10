#pragma once

#include <functional>

#include "engine/math/layout_area.h"
#include "engine/math/vector2.h"

namespace tb {

// The size in pixels of the window that pointer positions refer to (1280 × 720 for
// headless runs). It changes only through input's resize events, so a replay sees the
// sizes the recorded run saw, frame for frame. Every new engine starts at 1280 × 720.
class Screen {
 public:
  static int Width();
  static int Height();
  static Vector2 Size() { return {static_cast<float>(Width()), static_cast<float>(Height())}; }
  // Where in the window the interface is laid out (see LayoutAreaOf), in window pixels,
  // clear of the safe insets.
  static PixelRect Area() { return LayoutAreaOf(Width(), Height(), SafeInsets()); }
  // The device's covered edges (none on a desktop; the page reads them from the browser).
  // A change runs the resize listeners, as the layout follows it.
  static PixelInsets SafeInsets();
  static void SetSafeInsets(PixelInsets insets);
  // Sizes below one pixel (a minimised window) count as one pixel. Listeners run at once,
  // in the order they were added, when the size really changes.
  static void SetSize(int width, int height);

  static int AddResizeListener(std::function<void()> listener);
  static void RemoveResizeListener(int id);
};

}  // namespace tb
