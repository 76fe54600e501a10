#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tb {

// One picture of the JSON feed. A member that is missing or not a string reads empty: that
// picture stays empty and its tap opens nothing.
struct MoreGame2Entry {
  std::string link;   // "link_advertise"
  std::string image;  // "image_advertise"
};

inline constexpr size_t kMoreGame2Pictures = 3;
// The feed is four levels deep (object, data, list, element); the parser stops past this.
inline constexpr size_t kMoreGame2MaxNesting = 16;

// The JSON feed read into MoreGame2's pictures, by position. A feed with fewer than three
// elements gives fewer entries: those pictures are filled, the rest stay empty.
struct MoreGame2Feed {
  bool ok = false;                      // the text held data.list_advertise as an array
  size_t listSize = 0;                  // elements in the array, for the log
  std::vector<MoreGame2Entry> entries;  // at most kMoreGame2Pictures
  std::string error;
};

MoreGame2Feed ParseMoreGame2Feed(std::string_view json);

}  // namespace tb
