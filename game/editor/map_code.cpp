/*
 * Turns a map into a short text code and back by way of a Board, 28 x 28 squares that each stand
 * for 2 x 2 tiles. Encoding reads the layers into a Board, runs it through an adaptive range
 * coder, puts the name in front and a checksum behind, and writes the bytes as text. Decoding
 * undoes this in reverse and refuses at the first check that fails. Both directions share one walk
 * over the squares, so they take the same decisions in the same order; a change to that order, to
 * a context or to the adaptation changes what existing codes mean.
 */
#include "game/editor/map_code.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "game/board/tile_code.h"
#include "game/editor/editor_grid.h"

namespace tb {
namespace {

constexpr int kSquares = kEditorCells;  // per side

enum class Ground : uint8_t { Empty, Brick, Stone, Water, WaterAlt };

// A ground of Brick goes with at least one bit in bricks, and any other ground with none. Tree and
// ring are independent of the ground.
struct Square {
  Ground ground = Ground::Empty;
  uint8_t bricks = 0;  // bit QuarterOf(row, column) per brick quarter
  bool tree = false;
  bool ring = false;
};

using Board = std::array<std::array<Square, kSquares>, kSquares>;

// --- The board a map builds, square by square ------------------------------------------

Board BoardOf(const TitleMap& map) {
  // Layers may come in any order and others are skipped, so the ground is settled in a second
  // pass, once every layer has been read.
  Board board{};
  const int32_t width = map.width > 0 ? map.width : kMapSize;
  for (const Layer& layer : map.layers) {
    const bool terrain = layer.name == kLayerTerrain;
    const bool tree = layer.name == kLayerTree;
    const bool ring = layer.name == kLayerRockProtect;
    if (!terrain && !tree && !ring) continue;
    for (int r = 0; r < kSquares; ++r) {
      for (int k = 0; k < kSquares; ++k) {
        Square& square = board[r][k];
        // Stone, water, trees and ring stones are judged by the square's first tile alone; bricks
        // are looked up tile by tile below.
        const int32_t anchor = layer.At(2 * r, 2 * k, width);
        if (tree) square.tree = square.tree || anchor > 0;
        if (ring) square.ring = square.ring || anchor > 0;
        if (!terrain) continue;
        switch (TerrainKind(anchor)) {
          case TileKind::Stone:
            square.ground = Ground::Stone;
            break;
          case TileKind::Water:
            square.ground = anchor >= kWaterCodesAlt[0] ? Ground::WaterAlt : Ground::Water;
            break;
          default:
            break;
        }
        // Quarter q is the tile q / 2 rows and q % 2 columns from the anchor: q = 2 in square (3,
        // 5) is tile (7, 10).
        for (int q = 0; q < 4; ++q) {
          if (TerrainKind(layer.At(2 * r + q / 2, 2 * k + q % 2, width)) == TileKind::Brick)
            square.bricks = static_cast<uint8_t>(square.bricks | (1u << q));
        }
      }
    }
  }
  for (int r = 0; r < kSquares; ++r) {
    for (int k = 0; k < kSquares; ++k) {
      Square& square = board[r][k];
      if (IsFixedEditorCell(r, k)) {
        // Matches the squares Walk skips: the decoder leaves them empty, and they serve as
        // neighbours, so they must be empty here too.
        square = Square{};
      } else if (square.ground == Ground::Empty && square.bricks != 0) {
        square.ground = Ground::Brick;
      } else if (square.ground != Ground::Brick) {
        // A stone or water square covers its quarters whole.
        square.bricks = 0;
      }
    }
  }
  return board;
}

// Writes all four tiles of a square, with codes in the same quarter order as the brick bits.
void PutSquare(std::vector<int32_t>& data, int r, int k, const int32_t (&codes)[4]) {
  for (int q = 0; q < 4; ++q)
    data[static_cast<size_t>((2 * r + q / 2) * kMapSize + 2 * k + q % 2)] = codes[q];
}

// The inverse of BoardOf for a settled Board. All three layers are written even when blank, so
// equal boards give equal maps.
TitleMap MapOf(const Board& board) {
  std::vector<int32_t> terrain(kMapTiles, 0), tree(kMapTiles, 0), ring(kMapTiles, 0);
  for (int r = 0; r < kSquares; ++r) {
    for (int k = 0; k < kSquares; ++k) {
      const Square& square = board[r][k];
      switch (square.ground) {
        case Ground::Brick:
          for (int q = 0; q < 4; ++q) {
            if (square.bricks & (1u << q))
              terrain[static_cast<size_t>((2 * r + q / 2) * kMapSize + 2 * k + q % 2)] =
                  kBrickCodes[q];
          }
          break;
        case Ground::Stone:
          PutSquare(terrain, r, k, kStoneCodes);
          break;
        case Ground::Water:
          PutSquare(terrain, r, k, kWaterCodes);
          break;
        case Ground::WaterAlt:
          PutSquare(terrain, r, k, kWaterCodesAlt);
          break;
        case Ground::Empty:
          break;
      }
      if (square.tree) PutSquare(tree, r, k, kTreeCodes);
      if (square.ring) PutSquare(ring, r, k, kStoneCodes);
    }
  }
  std::vector<Layer> layers;
  layers.emplace_back(kLayerTerrain, std::move(terrain));
  layers.emplace_back(kLayerTree, std::move(tree));
  layers.emplace_back(kLayerRockProtect, std::move(ring));
  return TitleMap(kMapSize, kMapSize, std::move(layers));
}

// --- Binary range coder with adaptive probabilities ------------------------------------

constexpr int kProbBits = 11;
// Probabilities are the chance of a false bit in 2048ths, so 1024 is even odds.
constexpr uint16_t kProbHalf = 1u << (kProbBits - 1);
// Each bit moves its probability a sixteenth of the way towards what was seen: 1024 becomes 1088
// after false and 960 after true. The rounding of the shift stops it at 15 and 2033, so neither
// outcome ever gets an empty share of the range.
constexpr int kAdapt = 4;
// The range is brought back to at least this after each bit, which leaves 13 bits or more once
// kProbBits are shifted off, enough for both shares to be nonzero.
constexpr uint32_t kTop = 1u << 24;

// Narrows an interval, _low and _range, with each bit: false keeps the lower part, true the upper.
// Finished top bytes leave through ShiftLow.
class RangeEncoder {
 public:
  void Bit(uint16_t& prob, bool bit) {
    const uint32_t bound = (_range >> kProbBits) * prob;
    if (!bit) {
      _range = bound;
      prob = static_cast<uint16_t>(prob + (((1u << kProbBits) - prob) >> kAdapt));
    } else {
      _low += bound;
      _range -= bound;
      prob = static_cast<uint16_t>(prob - (prob >> kAdapt));
    }
    while (_range < kTop) {
      _range <<= 8;
      ShiftLow();
    }
  }

  // The coded bytes. The first byte a coder of this kind writes is always 0 and is left
  // out, and so are trailing zeros, which the decoder reads past the end anyway.
  std::vector<uint8_t> Finish() {
    // Five shifts push out the held byte and all four bytes still in _low.
    for (int i = 0; i < 5; ++i) ShiftLow();
    std::vector<uint8_t> bytes(_out.begin() + 1, _out.end());
    while (!bytes.empty() && bytes.back() == 0) bytes.pop_back();
    return bytes;
  }

 private:
  // Moves the top byte of _low towards the output. Adding to _low can carry into bit 32 and so
  // into bytes already passed on, which is why the last byte is held in _cache. A top byte of 0xFF
  // could pass a carry further, so it is just counted until the carry is known: with a carry, a
  // held 0x12 and two waiting 0xFF come out as 0x13, 0x00, 0x00.
  void ShiftLow() {
    if (static_cast<uint32_t>(_low) < 0xFF000000u || (_low >> 32) != 0) {
      const auto carry = static_cast<uint8_t>(_low >> 32);
      uint8_t byte = _cache;
      do {
        _out.push_back(static_cast<uint8_t>(byte + carry));
        byte = 0xFF;
      } while (--_cacheSize != 0);
      _cache = static_cast<uint8_t>(_low >> 24);
    }
    ++_cacheSize;
    _low = (_low & 0x00FFFFFFu) << 8;
  }

  uint64_t _low = 0;
  uint32_t _range = 0xFFFFFFFFu;
  uint8_t _cache = 0;
  // The held byte plus the 0xFF bytes waiting behind it. It starts at 1 for the initial zero in
  // _cache, the byte that Finish drops.
  uint64_t _cacheSize = 1;
  std::vector<uint8_t> _out;
};

// Mirrors RangeEncoder: _code is the coded value's distance from the interval's low end. The
// split, the adaptation and the refill must stay identical to the encoder's, or every later bit
// goes astray.
class RangeDecoder {
 public:
  RangeDecoder(const uint8_t* begin, const uint8_t* end) : _at(begin), _end(end) {
    // Four bytes, not five, because the encoder's leading zero is not in the data.
    for (int i = 0; i < 4; ++i) _code = (_code << 8) | Next();
  }

  bool Bit(uint16_t& prob) {
    const uint32_t bound = (_range >> kProbBits) * prob;
    bool bit;
    if (_code < bound) {
      _range = bound;
      prob = static_cast<uint16_t>(prob + (((1u << kProbBits) - prob) >> kAdapt));
      bit = false;
    } else {
      _code -= bound;
      _range -= bound;
      prob = static_cast<uint16_t>(prob - (prob >> kAdapt));
      bit = true;
    }
    while (_range < kTop) {
      _range <<= 8;
      _code = (_code << 8) | Next();
    }
    return bit;
  }

 private:
  // Zeros past the end stand in for the trailing zeros Finish cut, and keep a short input from
  // reading outside the buffer.
  uint32_t Next() { return _at < _end ? *_at++ : 0u; }

  const uint8_t* _at;
  const uint8_t* _end;
  uint32_t _range = 0xFFFFFFFFu;
  uint32_t _code = 0;
};

// --- What each decision is guessed from: the squares to the left and above -------------

int Kind(const Square& s) {
  switch (s.ground) {
    case Ground::Empty:
      return 0;
    case Ground::Brick:
      return 1;
    case Ground::Stone:
      return 2;
    // Both looks of water count as one kind, so a kind fits in two bits; the look has its own
    // context.
    default:
      return 3;
  }
}

// One adaptive probability per decision and context. Each Walk starts a new Model at even odds, so
// encoder and decoder learn from the same start. The array sizes must cover the contexts
// Neighbours returns.
struct Model {
  Model() {
    Fill(ground);
    Fill(brick);
    Fill(stone);
    Fill(alt);
    Fill(full);
    Fill(quarters);
    Fill(tree);
    Fill(ring);
  }
  template <size_t N>
  static void Fill(std::array<uint16_t, N>& table) {
    table.fill(kProbHalf);
  }

  std::array<uint16_t, 64> ground;
  std::array<uint16_t, 16> brick;
  std::array<uint16_t, 16> stone;
  std::array<uint16_t, 4> alt;
  std::array<uint16_t, 16> full;
  std::array<uint16_t, 16> quarters;  // a bit tree over the four quarters
  std::array<uint16_t, 16> tree;
  std::array<uint16_t, 4> ring;
};

// Packs what is known of nearby squares into table indices. It looks at squares Walk has already
// passed, since the decoder has no others yet. With brick to the left, empty above and stone above
// left, GroundContext is 1 * 16 + 0 * 4 + 2 = 18.
struct Neighbours {
  const Square& left;
  const Square& up;
  const Square& upLeft;

  int GroundContext() const { return Kind(left) * 16 + Kind(up) * 4 + Kind(upLeft); }
  int KindContext() const { return Kind(left) * 4 + Kind(up); }
  int AltContext() const {
    return (left.ground == Ground::WaterAlt ? 2 : 0) + (up.ground == Ground::WaterAlt ? 1 : 0);
  }
  int FullContext() const {
    return (left.bricks == 15 ? 8 : 0) + (up.bricks == 15 ? 4 : 0) + (left.bricks != 0 ? 2 : 0) +
           (up.bricks != 0 ? 1 : 0);
  }
  int TreeContext(const Square& self) const {
    return (left.tree ? 8 : 0) + (up.tree ? 4 : 0) + (upLeft.tree ? 2 : 0) +
           (self.ground != Ground::Empty ? 1 : 0);
  }
  int RingContext() const { return (left.ring ? 2 : 0) + (up.ring ? 1 : 0); }
};

// Stands in for squares beyond the edge. It is a const object of its own so that the references in
// Neighbours bind to it directly and not to a temporary copy.
const Square kNothing{};

Neighbours Around(const Board& board, int r, int k) {
  return Neighbours{k > 0 ? board[r][k - 1] : kNothing, r > 0 ? board[r - 1][k] : kNothing,
                    r > 0 && k > 0 ? board[r - 1][k - 1] : kNothing};
}

// One walk over the squares for both directions: `bit(prob, value)` codes or reads one
// decision and returns it.
template <typename CodeBit>
void Walk(Board& board, CodeBit bit) {
  Model m;
  for (int r = 0; r < kSquares; ++r) {
    for (int k = 0; k < kSquares; ++k) {
      if (IsFixedEditorCell(r, k)) continue;
      Square& s = board[r][k];
      const Neighbours n = Around(board, r, k);
      // While encoding, bit returns the value it was given, so the assignments below leave the
      // square as it was; while decoding, the value passed is ignored and the result fills the
      // square.
      const bool filled = bit(m.ground[n.GroundContext()], s.ground != Ground::Empty);
      if (!filled) {
        s.ground = Ground::Empty;
      } else if (bit(m.brick[n.KindContext()], s.ground == Ground::Brick)) {
        s.ground = Ground::Brick;
        if (bit(m.full[n.FullContext()], s.bricks == 15)) {
          s.bricks = 15;
        } else {
          // The node is a leading 1 followed by the bits so far, so each quarter is guessed from
          // the ones before it. After four bits it is 16 to 31.
          unsigned node = 1;
          for (int q = 0; q < 4; ++q) {
            const bool has = bit(m.quarters[node], (s.bricks >> q) & 1u);
            node = node * 2 + (has ? 1 : 0);
          }
          // A square with no quarter left is bare ground; one with all four is whole.
          s.bricks = static_cast<uint8_t>(node - 16);
          // The first quarter ended up in the highest bit, so the four are reversed. With just
          // quarter 0 set the node goes 3, 6, 12, 24, giving 8, which turns into 1.
          s.bricks = static_cast<uint8_t>(((s.bricks & 8) >> 3) | ((s.bricks & 4) >> 1) |
                                          ((s.bricks & 2) << 1) | ((s.bricks & 1) << 3));
          if (s.bricks == 0) s.ground = Ground::Empty;
        }
      } else if (bit(m.stone[n.KindContext()], s.ground == Ground::Stone)) {
        s.ground = Ground::Stone;
      } else {
        s.ground = bit(m.alt[n.AltContext()], s.ground == Ground::WaterAlt) ? Ground::WaterAlt
                                                                            : Ground::Water;
      }
      if (s.ground != Ground::Brick) s.bricks = 0;
      // The tree's context reads this square's ground, so the ground has to be settled first.
      s.tree = bit(m.tree[n.TreeContext(s)], s.tree);
      s.ring = bit(m.ring[n.RingContext()], s.ring);
    }
  }
}

// --- Text form ------------------------------------------------------------------------

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

int SextetOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '-') return 62;
  if (c == '_') return 63;
  return -1;
}

// Takes six bits at a time from the top and pads the last character with zero bits: the single
// byte 0xFF becomes "_w". Old bits shifted out of the buffer have already been written.
std::string ToText(const std::vector<uint8_t>& bytes) {
  std::string text;
  uint32_t buffer = 0;
  int bits = 0;
  for (uint8_t byte : bytes) {
    buffer = (buffer << 8) | byte;
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      text.push_back(kAlphabet[(buffer >> bits) & 63u]);
    }
  }
  if (bits > 0) text.push_back(kAlphabet[(buffer << (6 - bits)) & 63u]);
  return text;
}

// Nullopt when a character is outside the alphabet, the length cannot come from whole
// bytes, or the unused bits of the last character are not zero: each text has one form.
std::optional<std::vector<uint8_t>> FromText(std::string_view text) {
  // One character over a group of four holds six bits, too few for a byte.
  if (text.size() % 4 == 1) return std::nullopt;
  std::vector<uint8_t> bytes;
  uint32_t buffer = 0;
  int bits = 0;
  for (char c : text) {
    const int sextet = SextetOf(c);
    if (sextet < 0) return std::nullopt;
    buffer = (buffer << 6) | static_cast<uint32_t>(sextet);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<uint8_t>(buffer >> bits));
    }
  }
  // Two or four bits may be left over here: "_w" leaves 0000 and passes, while "_x" leaves 0001
  // and is refused.
  if ((buffer & ((1u << bits) - 1u)) != 0) return std::nullopt;
  return bytes;
}

// Over the version, the squares kept clear and the bytes: the board's squares carry bits
// only where nothing is kept clear, so a code read with another set of kept-clear squares
// would put every square in the wrong place. Such a code is refused as damaged instead.
uint32_t Crc32(char version, const uint8_t* data, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  auto add = [&crc](uint8_t byte) {
    crc ^= byte;
    // The mask is all ones when the low bit is set and zero otherwise, so the polynomial is
    // applied without a branch.
    for (int i = 0; i < 8; ++i) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  };
  add(static_cast<uint8_t>(version));
  uint8_t bits = 0;
  for (int square = 0; square < kSquares * kSquares; ++square) {
    bits = static_cast<uint8_t>((bits << 1) |
                                (IsFixedEditorCell(square / kSquares, square % kSquares) ? 1 : 0));
    // The 784 squares fill 98 bytes exactly, so no bits are left over after the loop.
    if (square % 8 == 7) add(std::exchange(bits, 0));
  }
  for (size_t i = 0; i < size; ++i) add(data[i]);
  return ~crc;
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The code itself out of what a player pastes: a page address with "map=", white space.
std::string CodeText(std::string_view text) {
  // A bare code cannot match this, as '=' is not in the alphabet. "?map=Bxy&z=1" yields "Bxy".
  if (const size_t at = text.find("map="); at != std::string_view::npos) {
    text.remove_prefix(at + 4);
    const size_t end = text.find_first_of("&# \t\r\n");
    if (end != std::string_view::npos) text = text.substr(0, end);
  }
  std::string code;
  for (char c : text)
    if (!IsSpace(c)) code.push_back(c);
  return code;
}

MapCodeResult Refuse(std::string why) {
  MapCodeResult result;
  result.error = std::move(why);
  return result;
}

}  // namespace

// Leading spaces go before the cut so they don't use up the length; trailing ones go after it,
// because the cut can leave a new space at the end. Cleaning a clean name changes nothing, which
// DecodeMapCode relies on.
std::string CleanMapName(std::string_view name) {
  std::string clean;
  for (char c : name) {
    if (c >= 0x20 && c < 0x7F) clean.push_back(c);
  }
  while (!clean.empty() && clean.front() == ' ') clean.erase(clean.begin());
  if (clean.size() > kMapNameMaxLength) clean.resize(kMapNameMaxLength);
  while (!clean.empty() && clean.back() == ' ') clean.pop_back();
  return clean;
}

TitleMap CanonicalMap(const TitleMap& map) {
  // The coder loses nothing of a Board, so going through the Board alone gives the same map as a
  // full round trip.
  return MapOf(BoardOf(map));
}

std::string EncodeMapCode(const TitleMap& map, std::string_view name) {
  Board board = BoardOf(map);
  RangeEncoder coder;
  Walk(board, [&coder](uint16_t& prob, bool value) {
    coder.Bit(prob, value);
    return value;
  });
  const std::string clean = CleanMapName(name);
  std::vector<uint8_t> bytes;
  // The length fits in a byte because a clean name has at most 24 characters.
  bytes.push_back(static_cast<uint8_t>(clean.size()));
  bytes.insert(bytes.end(), clean.begin(), clean.end());
  const std::vector<uint8_t> body = coder.Finish();
  bytes.insert(bytes.end(), body.begin(), body.end());
  const uint32_t crc = Crc32(kMapCodeVersion, bytes.data(), bytes.size());
  // Highest byte first, the order in which DecodeMapCode puts the checksum together.
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(crc >> shift));
  std::string code(1, kMapCodeVersion);
  code += ToText(bytes);
  if (code.size() > kMapCodeMaxLength) return {};
  return code;
}

MapCodeResult DecodeMapCode(std::string_view text) {
  // Checked before any copying; the fourfold limit leaves room for an address and white space
  // around the code.
  if (text.size() > 4 * kMapCodeMaxLength) return Refuse("That code is too long to be a map");
  const std::string code = CodeText(text);
  if (code.empty()) return Refuse("There is no map code to read");
  if (code.size() > kMapCodeMaxLength) return Refuse("That code is too long to be a map");
  const char version = code.front();
  if (version != kMapCodeVersion) {
    if (version > kMapCodeVersion && version <= 'Z')
      return Refuse("That map comes from a newer version of the game");
    return Refuse("That is not a map code");
  }
  const std::optional<std::vector<uint8_t>> bytes = FromText(std::string_view(code).substr(1));
  if (!bytes) return Refuse("That code is damaged: it holds characters a map code never has");
  // The name's length, at least one byte of board and the checksum.
  if (bytes->size() < 1 + 4) return Refuse("That code is damaged: it is cut short");
  const size_t payload = bytes->size() - 4;
  uint32_t stored = 0;
  for (size_t i = payload; i < bytes->size(); ++i) stored = (stored << 8) | (*bytes)[i];
  if (Crc32(version, bytes->data(), payload) != stored)
    return Refuse("That code is damaged: check it was copied whole");
  const size_t nameLength = (*bytes)[0];
  // Also keeps the decoder's start at or before its end, since the checksum alone says nothing
  // about the length byte.
  if (nameLength > kMapNameMaxLength || 1 + nameLength > payload)
    return Refuse("That is not a map code");
  MapCodeResult result;
  result.name.assign(reinterpret_cast<const char*>(bytes->data()) + 1, nameLength);
  if (CleanMapName(result.name) != result.name) return Refuse("That is not a map code");
  // Must start empty: Walk leaves the fixed squares untouched. It visits a set number of squares
  // whatever the bytes hold, so decoding ends on any input.
  Board board{};
  RangeDecoder decoder(bytes->data() + 1 + nameLength, bytes->data() + payload);
  Walk(board, [&decoder](uint16_t& prob, bool) { return decoder.Bit(prob); });
  result.map = MapOf(board);
  return result;
}

}  // namespace tb
