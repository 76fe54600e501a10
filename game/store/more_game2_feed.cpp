/*
 * Reads the JSON feed into a list of link and image pairs without throwing on malformed text. The
 * text is parsed through a builder that counts open brackets, then data.list_advertise is looked
 * up step by step, and its first elements become entries. Every early return leaves `ok` false and
 * puts the reason in `error`; only a list that was found sets `ok`, even if it is empty.
 */
#include "game/store/more_game2_feed.h"

#include <nlohmann/json.hpp>

namespace tb {
namespace {

// The document tree builder with a nesting limit: the parse stops at the first bracket
// past it, so a hostile feed of a million brackets costs a few bytes of reading, not a
// tree of a million levels.
class NestingLimitedBuilder : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
 public:
  using Base = nlohmann::detail::json_sax_dom_parser<nlohmann::json>;
  // With exceptions off, a syntax error is recorded in the builder and read through is_errored().
  explicit NestingLimitedBuilder(nlohmann::json& root) : Base(root, /*allow_exceptions=*/false) {}

  // Enter comes first, so a refused bracket adds no node; returning false makes sax_parse stop.
  bool start_object(std::size_t elements) { return Enter() && Base::start_object(elements); }
  bool start_array(std::size_t elements) { return Enter() && Base::start_array(elements); }
  bool end_object() {
    // Counts open brackets, not total ones: a long list of flat objects never goes deeper than its
    // own level.
    --_depth;
    return Base::end_object();
  }
  bool end_array() {
    --_depth;
    return Base::end_array();
  }

  bool tooDeep = false;

 private:
  bool Enter() {
    // With a limit of 16, the sixteenth open bracket passes and the seventeenth sets tooDeep.
    if (++_depth > kMoreGame2MaxNesting) tooDeep = true;
    return !tooDeep;
  }
  size_t _depth = 0;
};

std::string StringMember(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  // The type check comes before get, which throws when the value is not a string.
  if (it == object.end() || !it->is_string()) return {};
  return it->get<std::string>();
}

}  // namespace

MoreGame2Feed ParseMoreGame2Feed(std::string_view json) {
  MoreGame2Feed feed;
  nlohmann::json doc;
  NestingLimitedBuilder builder(doc);
  const bool parsed =
      nlohmann::json::sax_parse(json, &builder, nlohmann::json::input_format_t::json,
                                /*strict=*/true, /*ignore_comments=*/false);
  // Tested first, because stopping at the limit also makes sax_parse return false and would be
  // reported as "not JSON".
  if (builder.tooDeep) {
    feed.error = "feed nests deeper than " + std::to_string(kMoreGame2MaxNesting) + " levels";
    return feed;
  }
  if (!parsed || builder.is_errored()) {
    feed.error = "feed is not JSON";
    return feed;
  }
  const nlohmann::json* list = nullptr;
  if (doc.is_object()) {
    auto data = doc.find("data");
    // Each level's type is checked before searching it, so a feed of another shape ends in the
    // error below.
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
  // The full length, not the number of entries kept: a list of five gives listSize 5 and three
  // entries.
  feed.listSize = list->size();
  for (size_t i = 0; i < list->size() && i < kMoreGame2Pictures; ++i) {
    const nlohmann::json& element = (*list)[i];
    MoreGame2Entry entry;
    if (element.is_object()) {
      entry.link = StringMember(element, "link_advertise");
      entry.image = StringMember(element, "image_advertise");
    }
    // An element that is not an object still adds an empty entry, so the later ones keep their
    // positions.
    feed.entries.push_back(std::move(entry));
  }
  return feed;
}

}  // namespace tb
