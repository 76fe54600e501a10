#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tb {

// One promoted game of the XML feed, in the fields a MoreGameItem keeps.
struct MoreGameEntry {
  std::string gameName;  // "game": stored, never shown
  std::string gameLink;  // "link": opened on a tap
  std::string imgLink;   // "image": the tile's picture
};

// The XML feed read into what the two tiles need. Entries come in feed order and stop at
// the first item that is missing or lacks one of its three elements; `complete` (the
// panel's IsDone) only when every tile got one.
struct MoreGameFeed {
  std::vector<MoreGameEntry> entries;
  bool complete = false;
  std::string error;  // empty when complete; otherwise why it stopped, fit for the log
};

inline constexpr size_t kMoreGameTiles = 2;

// The "item" children of the document element's first child element. Entity declarations
// are never expanded (only the five predefined ones and character references are read),
// so a hostile document cannot grow in memory. Links and picture addresses are trimmed of
// surrounding white space; names are kept as written.
MoreGameFeed ParseMoreGameFeed(std::string_view xml);

}  // namespace tb
