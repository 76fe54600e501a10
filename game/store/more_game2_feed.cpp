#include "game/store/more_game2_feed.h"

#include <nlohmann/json.hpp>

namespace tb {
namespace {

std::string StringMember(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return {};
  return it->get<std::string>();
}

}  // namespace

MoreGame2Feed ParseMoreGame2Feed(std::string_view json) {
  MoreGame2Feed feed;
  nlohmann::json doc = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    feed.error = "feed is not JSON";
    return feed;
  }
  const nlohmann::json* list = nullptr;
  if (doc.is_object()) {
    auto data = doc.find("data");
    if (data != doc.end() && data->is_object()) {
      auto it = data->find("list_advertise");
      if (it != data->end() && it->is_array()) list = &*it;
    }
  }
  if (!list) {
    feed.error = "feed has no data.list_advertise list";
    return feed;
  }
  feed.ok = true;
  feed.listSize = list->size();
  for (size_t i = 0; i < list->size() && i < kMoreGame2Pictures; ++i) {
    const nlohmann::json& element = (*list)[i];
    MoreGame2Entry entry;
    if (element.is_object()) {
      entry.link = StringMember(element, "link_advertise");
      entry.image = StringMember(element, "image_advertise");
    }
    feed.entries.push_back(std::move(entry));
  }
  return feed;
}

}  // namespace tb
