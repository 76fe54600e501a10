#include "engine/input/screen.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace tb {
namespace {

int gWidth = 1280;
int gHeight = 720;

ClassWideReset reset{[] {
  gWidth = 1280;
  gHeight = 720;
}};

}  // namespace

int Screen::Width() {
  return gWidth;
}
int Screen::Height() {
  return gHeight;
}

void Screen::SetSize(int width, int height) {
  gWidth = std::max(width, 1);
  gHeight = std::max(height, 1);
}

}  // namespace tb
