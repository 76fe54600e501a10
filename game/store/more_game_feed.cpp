/*
 * Loads a feed with pugixml and turns its items into one entry per tile. The first element under
 * the document element serves as the list, and its items are read in order, each field's text
 * gathered by an iterative walk. An early return sets `error` and leaves `complete` false but
 * keeps the entries read so far, so a caller has to look at `complete` before relying on the
 * count.
 */
#include "game/store/more_game_feed.h"

#include <pugixml.hpp>

namespace tb {
namespace {

// Every text below `node`, in document order, as an element's inner text reads. Walked
// without recursion: a hostile feed may nest elements as deep as its size allows.
std::string InnerText(const pugi::xml_node& node) {
  std::string out;
  pugi::xml_node at = node.first_child();
  while (at && at != node) {
    if (at.type() == pugi::node_pcdata || at.type() == pugi::node_cdata) out += at.value();
    // An element without children falls through to the sibling step below, just as a text node
    // does.
    if (at.type() == pugi::node_element && at.first_child()) {
      at = at.first_child();
      continue;
    }
    while (at != node && !at.next_sibling()) at = at.parent();
    // The climb stops at `node`, whose own siblings lie outside the walk. For <a>x<b>y</b></a> the
    // order is x, b, y, then up through b to a, which ends the loop.
    if (at != node) at = at.next_sibling();
  }
  return out;
}

std::string Trimmed(std::string text) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  size_t begin = 0, end = text.size();
  while (begin < end && isSpace(text[begin])) ++begin;
  while (end > begin && isSpace(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

}  // namespace

MoreGameFeed ParseMoreGameFeed(std::string_view xml) {
  MoreGameFeed feed;
  pugi::xml_document doc;
  pugi::xml_parse_result parsed =
      doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_auto);
  if (!parsed) {
    feed.error = std::string("feed is not XML: ") + parsed.description() + " at offset " +
                 std::to_string(parsed.offset);
    return feed;
  }
  // Chosen by node type because text may stand before the list element.
  pugi::xml_node list = doc.document_element().find_child(
      [](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
  if (!list) {
    feed.error = "feed has no list under its document element";
    return feed;
  }
  pugi::xml_node item = list.child("item");
  for (size_t i = 0; i < kMoreGameTiles; ++i, item = item.next_sibling("item")) {
    if (!item) {
      feed.error = "feed holds " + std::to_string(i) + " items, fewer than " +
                   std::to_string(kMoreGameTiles);
      return feed;
    }
    pugi::xml_node game = item.child("game"), link = item.child("link"),
                   image = item.child("image");
    // Presence is what counts here: an empty link element passes and gives an empty string.
    if (!game || !link || !image) {
      feed.error = "feed item " + std::to_string(i) + " lacks game, link or image";
      return feed;
    }
    feed.entries.push_back({InnerText(game), Trimmed(InnerText(link)), Trimmed(InnerText(image))});
  }
  feed.complete = true;
  return feed;
}

}  // namespace tb
