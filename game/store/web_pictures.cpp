#include "game/store/web_pictures.h"

#include <algorithm>
#include <map>

#include "engine/core/engine.h"
#include "engine/render/renderer.h"

namespace tb {
namespace {

struct Store {
  std::map<std::string, Picture, std::less<>> pictures;
  uint64_t next = 1;
  uint64_t serial = 0;
};

Store& TheStore() {
  static Store store;
  return store;
}

ClassWideReset reset{[] { TheStore() = Store{}; }};

// Nearest-neighbour down to kMaxSide on the longer side.
void Shrink(Picture& picture) {
  const int longer = std::max(picture.width, picture.height);
  if (longer <= WebPictures::kMaxSide || picture.width <= 0 || picture.height <= 0) return;
  const double scale = static_cast<double>(WebPictures::kMaxSide) / longer;
  const int w = std::max(1, static_cast<int>(picture.width * scale));
  const int h = std::max(1, static_cast<int>(picture.height * scale));
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) {
    const int sy = static_cast<int>(static_cast<int64_t>(y) * picture.height / h);
    for (int x = 0; x < w; ++x) {
      const int sx = static_cast<int>(static_cast<int64_t>(x) * picture.width / w);
      pixels[static_cast<size_t>(y) * w + x] =
          picture.pixels[static_cast<size_t>(sy) * picture.width + sx];
    }
  }
  picture.pixelsPerUnit *= static_cast<float>(w) / static_cast<float>(picture.width);
  picture.width = w;
  picture.height = h;
  picture.pixels = std::move(pixels);
}

}  // namespace

std::string WebPictures::Add(Picture picture) {
  Store& store = TheStore();
  std::string name = "web/" + std::to_string(store.next++);
  picture.name = name;
  if (picture.pixels.size() ==
      static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height)) {
    Shrink(picture);
  }
  store.pictures[name] = std::move(picture);
  ++store.serial;
  return name;
}

const Picture* WebPictures::Find(std::string_view name) {
  Store& store = TheStore();
  auto it = store.pictures.find(name);
  return it == store.pictures.end() ? nullptr : &it->second;
}

void WebPictures::Remove(std::string_view name) {
  Store& store = TheStore();
  auto it = store.pictures.find(name);
  if (it == store.pictures.end()) return;
  store.pictures.erase(it);
  ++store.serial;
}

uint64_t WebPictures::Serial() {
  return TheStore().serial;
}

size_t WebPictures::Count() {
  return TheStore().pictures.size();
}

std::vector<Picture> WebPictures::All() {
  std::vector<Picture> all;
  for (const auto& [name, picture] : TheStore().pictures) all.push_back(picture);
  return all;
}

int WebPictures::KeepUploaded(Renderer& renderer, std::vector<Picture> art) {
  return Engine::Current().AddHook(
      Engine::Hook::EndOfFrame,
      [&renderer, art = std::move(art), uploaded = Count() == 0 ? Serial() : ~Serial()]() mutable {
        if (Serial() == uploaded) return;
        uploaded = Serial();
        std::vector<Picture> pictures = art;
        for (Picture& picture : All()) pictures.push_back(std::move(picture));
        renderer.SetPictures(pictures);
      });
}

}  // namespace tb
