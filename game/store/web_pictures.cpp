#include "game/store/web_pictures.h"

#include "engine/core/engine.h"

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

}  // namespace

std::string WebPictures::Add(Picture picture) {
  Store& store = TheStore();
  std::string name = "web/" + std::to_string(store.next++);
  picture.name = name;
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

}  // namespace tb
