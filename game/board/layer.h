#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tb {

// One named layer of a map: a tile code per tile, top row first, each row left to right.
// The field order is the order the writer emits, although the constructor takes the name
// first.
struct Layer {
  std::vector<int32_t> data;
  std::string name;

  Layer() = default;
  Layer(std::string name, std::vector<int32_t> data)
      : data(std::move(data)), name(std::move(name)) {}

  // The code at tile (row, column) of a layer `width` tiles wide; tiles past the end of a
  // short array read as 0.
  int32_t At(int32_t row, int32_t column, int32_t width) const {
    if (row < 0 || column < 0 || column >= width) return 0;
    const int64_t index = static_cast<int64_t>(row) * width + column;
    return index < static_cast<int64_t>(data.size()) ? data[static_cast<size_t>(index)] : 0;
  }
};

}  // namespace tb
