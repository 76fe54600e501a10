#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "art/picture.h"

namespace tb {

// Pictures downloaded during the run, kept by name so UI images can show them the way
// they show the art library's pictures. Names are "web/" + a running number, so they
// never clash with art names. Whatever draws the UI looks names up here when the art
// library lacks them, and re-reads the set when Serial changes.
class WebPictures {
 public:
  static std::string Add(Picture picture);
  static const Picture* Find(std::string_view name);
  static void Remove(std::string_view name);
  static uint64_t Serial();
  static size_t Count();
};

}  // namespace tb
