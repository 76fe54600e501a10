#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/board/title_map.h"

namespace tb {

// A map as a short text a player can paste into a chat or an address: a version letter,
// then base64url (A-Z a-z 0-9 - _, no padding) of the map's name, the board range-coded
// square by square, and a CRC-32 of everything before it.
//
// What a code holds is what the board builds: per 2 x 2 square its brick quarters, or a
// stone square, or a water square in either look, a tree square, and a ring stone. Squares
// over the kept-clear tiles (castle, starts, gates) carry no bits and decode empty. Codes a
// level map holds in a form the builder reads the same way (a stone code off its anchor, a
// brick code of another quarter) come back in the editor's form.
inline constexpr char kMapCodeVersion = 'B';
// Longest code the reader takes, and so the longest the writer makes.
inline constexpr size_t kMapCodeMaxLength = 1500;
// Longest map name a code carries; printable ASCII only.
inline constexpr size_t kMapNameMaxLength = 24;

struct MapCodeResult {
  std::optional<TitleMap> map;
  std::string name;
  // Why the code was refused, in words for the player; empty when accepted.
  std::string error;

  explicit operator bool() const { return map.has_value(); }
};

// The code of `map` named `name` (trimmed to kMapNameMaxLength printable characters).
// Empty when it would be longer than kMapCodeMaxLength: a busy level takes some 200 to 270
// characters, a board of random tiles some 730, so only a board built against the coder's
// guesses comes near it.
std::string EncodeMapCode(const TitleMap& map, std::string_view name = {});

// Reads a code, as pasted: white space around it and a whole page address holding
// "map=CODE" are taken too. Refuses anything damaged, too long, of a newer version or
// not a map, with a message; never throws.
MapCodeResult DecodeMapCode(std::string_view text);

// The map as a code holds it: what EncodeMapCode and then DecodeMapCode give back.
TitleMap CanonicalMap(const TitleMap& map);

// The name as a code holds it: printable ASCII, at most kMapNameMaxLength characters,
// no white space at either end.
std::string CleanMapName(std::string_view name);

}  // namespace tb
