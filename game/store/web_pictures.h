#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/image/picture.h"

namespace tb {

class Renderer;
struct HttpOptions;

// Pictures downloaded during the run, kept by name so UI images can show them the way
// they show the art library's pictures. Names are "web/" + a running number, so they
// never clash with art names. A picture is kept at most kMaxSide pixels on its longer
// side (resampled down, shape kept): promotion tiles are small, and the texture pages
// stay small whatever a feed serves.
class WebPictures {
 public:
  // The tiles are 140 and 200 pixels wide at the reference canvas; at this size five
  // pictures still pack into the atlas pages the art leaves room in, so the repack when
  // they arrive stays within a frame.
  static constexpr int kMaxSide = 256;

  // Options for picture requests whose results come here: shrunk to kMaxSide on the
  // network's worker thread.
  static HttpOptions RequestOptions();

  static std::string Add(Picture picture);
  static const Picture* Find(std::string_view name);
  static void Remove(std::string_view name);
  // Changes whenever the set does.
  static uint64_t Serial();
  static size_t Count();
  static std::vector<Picture> All();

  // Keeps the renderer's pictures at `art` plus every downloaded picture, re-packing them
  // at the end of a frame in which the set changed. Returns the engine hook's id. `art`
  // must outlive the hook (the art library's pictures live for the run).
  static int KeepUploaded(Renderer& renderer, const std::vector<Picture>& art);
};

}  // namespace tb
