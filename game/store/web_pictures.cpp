/*
 * Holds downloaded pictures in one shared map and keeps the renderer in step with it. Add and
 * Remove raise a serial number, and the hook installed by KeepUploaded compares it at the end of a
 * frame, so several changes in one frame cost a single upload.
 */
#include "game/store/web_pictures.h"

#include <algorithm>
#include <map>

#include "engine/frame/engine.h"
#include "engine/net/http_client.h"
#include "engine/net/picture_fit.h"
#include "engine/render/renderer.h"

namespace tb {
namespace {

struct Store {
  // The transparent comparator lets a string_view be looked up without building a string.
  std::map<std::string, Picture, std::less<>> pictures;
  uint64_t next = 1;
  uint64_t serial = 0;
};

Store& TheStore() {
  static Store store;
  return store;
}

// Replacing the whole store also restarts the names at "web/1" and the serial at 0.
ClassWideReset reset{[] { TheStore() = Store{}; }};

}  // namespace

std::string WebPictures::Add(Picture picture) {
  Store& store = TheStore();
  std::string name = "web/" + std::to_string(store.next++);
  picture.name = name;
  // Requests made with RequestOptions() arrive shrunk already, off the frame thread.
  ShrinkToSide(picture, kMaxSide);
  store.pictures[name] = std::move(picture);
  ++store.serial;
  return name;
}

const Picture* WebPictures::Find(std::string_view name) {
  Store& store = TheStore();
  auto it = store.pictures.find(name);
  // The pointer stays good while other pictures come and go, since map nodes do not move; removing
  // this picture or resetting the store ends it.
  return it == store.pictures.end() ? nullptr : &it->second;
}

void WebPictures::Remove(std::string_view name) {
  Store& store = TheStore();
  auto it = store.pictures.find(name);
  // An unknown name leaves the serial alone, so it causes no upload.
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

HttpOptions WebPictures::RequestOptions() {
  HttpOptions options;
  options.shrinkToSide = kMaxSide;
  return options;
}

int WebPictures::KeepUploaded(Renderer& renderer, std::vector<Picture> art) {
  // With no downloads yet, the hook starts level with the serial and waits for a change. Otherwise
  // it starts at the complement, which cannot equal the serial, so the first frame end uploads.
  // The renderer is held by reference and must outlive the hook.
  return Engine::Current().AddHook(
      Engine::Hook::EndOfFrame,
      [&renderer, art = std::move(art), uploaded = Count() == 0 ? Serial() : ~Serial()]() mutable {
        if (Serial() == uploaded) return;
        uploaded = Serial();
        // A fresh copy, so the captured list stays free of downloads for the next upload.
        std::vector<Picture> pictures = art;
        for (Picture& picture : All()) pictures.push_back(std::move(picture));
        renderer.SetPictures(pictures);
      });
}

}  // namespace tb
