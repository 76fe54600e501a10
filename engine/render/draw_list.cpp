#include "engine/render/draw_list.h"

#include <algorithm>

namespace tb {

const std::vector<DrawPass::Command>& DrawPass::Commands() const {
  if (!_sorted) {
    // Stable by construction: the serial breaks ties.
    std::sort(_commands.begin(), _commands.end(), [](const Command& a, const Command& b) {
      return a.order != b.order ? a.order < b.order : a.serial < b.serial;
    });
    _sorted = true;
  }
  return _commands;
}

}  // namespace tb
