/*
 * Turns recorded input into JSON lines and back. The Encode functions fill an ordered object and
 * write it through Dump. DecodeLine parses a line, picks DecodeMeta or DecodeEvent by its "event"
 * name, and returns a meta, an event, an end or a LineError. Both directions share the name
 * tables, where a name's position is its enum value, so reordering a table changes what is written
 * and read. Decoding checks types and ranges before it keeps a value; a missing or bad frame
 * number is the one fatal error.
 */
#include "engine/input/input_record.h"

#include <array>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/text/utf8.h"

namespace tb {
namespace {

using Json = nlohmann::ordered_json;

// KeyName and KeyFromName cast between position and Key, so a key added to the enum needs its name
// at the same position. Too many names fail to compile, but too few leave empty ones at the end.
constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "Up",    "Down", "Left", "Right", "Space", "Escape", "Pause", "W", "A", "S", "D",
    "Enter", "B",    "C",    "E",     "F",     "G",      "H",     "I", "J", "K", "L",
    "M",     "N",    "O",    "P",     "Q",     "R",      "T",     "U", "V", "X", "Y",
    "Z",     "0",    "1",    "2",     "3",     "4",      "5",     "6", "7", "8", "9"};
// A gamepad's parts by the keys they hold: d-pad or stick, and the south, east and Start
// buttons.
constexpr std::array<std::string_view, kPadKeyCount> kPadNames = {"Up",    "Down", "Left", "Right",
                                                                  "South", "East", "Start"};
// Indexed by PointerPhase: "move" at position 1 stands for the phase of value 1.
constexpr std::array<std::string_view, 3> kPhaseNames = {"down", "move", "up"};

// Compact JSON with a space after every ':' and ',', as the format's examples read.
void DumpSpaced(const Json& value, std::string& out) {
  // Recurses through objects and arrays and leaves single values to the library's dump, so a space
  // is added between elements but never inside a string. {"id":1,"x":2} comes out as {"id": 1,
  // "x": 2}.
  if (value.is_object()) {
    out += '{';
    bool first = true;
    for (const auto& [key, item] : value.items()) {
      if (!first) out += ", ";
      first = false;
      // Keys go through dump as well, for their quotes and escapes: a preference's key is free
      // text, unlike the format's own names.
      out += Json(key).dump(-1, ' ', false, Json::error_handler_t::replace);
      out += ": ";
      DumpSpaced(item, out);
    }
    out += '}';
  } else if (value.is_array()) {
    out += '[';
    for (size_t i = 0; i < value.size(); ++i) {
      if (i) out += ", ";
      DumpSpaced(value[i], out);
    }
    out += ']';
  } else {
    // A stored string from an old store may not be UTF-8; a recording must still be
    // written, so such bytes become U+FFFD instead of throwing.
    out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
}

std::string Dump(const Json& value) {
  std::string out;
  DumpSpaced(value, out);
  return out;
}

// Whole pixels are written as integers; anything else keeps its exact float value.
Json Coordinate(float v) {
  // The bound keeps the cast within int64_t. 12.0 is written as 12 and 12.5 stays a float; NaN
  // fails the first test and infinity the second, so neither is cast.
  if (std::nearbyint(v) == v && std::fabs(v) < 1e9f) return static_cast<int64_t>(v);
  return v;
}

// Input quoted in a reason: a line may hold megabytes where a name belongs.
std::string Quote(std::string_view text) {
  std::string quoted = Abridged(text);
  quoted.insert(quoted.begin(), '"');
  quoted.push_back('"');
  return quoted;
}

// For errors that cost only their own line; DecodeEvent builds the fatal ones itself.
LineError Err(std::string reason) {
  return LineError{std::move(reason), false};
}

// A frame number of a run: a whole number from 0 to `max`. "1e15" parses as a float.
std::optional<int64_t> ReadFrame(const Json& value, int64_t max) {
  // The parser stores whole numbers without a minus sign as unsigned. They are compared as
  // uint64_t before the cast, since a value of 2^63 or more would turn negative in an int64_t.
  if (value.is_number_unsigned()) {
    auto u = value.get<uint64_t>();
    if (u > static_cast<uint64_t>(max)) return std::nullopt;
    return static_cast<int64_t>(u);
  }
  // Negative numbers arrive here as signed integers and fail the range test below; floats, strings
  // and the rest stop at this line.
  if (!value.is_number_integer()) return std::nullopt;
  auto i = value.get<int64_t>();
  if (i < 0 || i > max) return std::nullopt;
  return i;
}

// Shows the refused value as JSON whatever its type, so a frame given as the string "5" keeps its
// quotes and can be told from the number 5.
std::string FrameText(const Json& value) {
  return Abridged(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

std::optional<int> ReadInt(const Json& value) {
  // True for unsigned values too, which is why they get their own branch: one above the int64_t
  // range has to be refused before any signed conversion. A float is refused even when whole, so
  // 3.0 is not read as 3.
  if (!value.is_number_integer()) return std::nullopt;
  if (value.is_number_unsigned()) {
    auto u = value.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(u);
  }
  auto i = value.get<int64_t>();
  if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(i);
}

std::optional<std::pair<int, int>> ReadWindow(const Json& value) {
  if (!value.is_array() || value.size() != 2) return std::nullopt;
  auto w = ReadInt(value[0]);
  auto h = ReadInt(value[1]);
  // Each side may reach 16384, but the area decides as well: 16384 x 2025 is exactly 33,177,600
  // pixels, the same as 7680 x 4320, and passes, while 8000 x 4320 is 34,560,000 and does not.
  if (!w || !h || *w < 1 || *h < 1 || *w > 16384 || *h > 16384) return std::nullopt;
  if (int64_t{*w} * *h > kMaxRecordedPixels) return std::nullopt;
  return std::make_pair(*w, *h);
}

// A field that is absent keeps ReplayMeta's default, and an unknown one is ignored. One that is
// present but malformed refuses the whole line, so a half-read meta is never returned.
DecodedLine DecodeMeta(const Json& j) {
  ReplayMeta meta;
  if (auto it = j.find("version"); it != j.end()) {
    if (!it->is_string()) return Err("meta: \"version\" is not a string");
    meta.version = it->get<std::string>();
  }
  if (auto it = j.find("seed"); it != j.end()) {
    // Asking for unsigned keeps the full 64-bit range of seeds and refuses -1 and 1.0.
    if (!it->is_number_unsigned()) return Err("meta: \"seed\" is not a whole number");
    meta.seed = it->get<uint64_t>();
  }
  if (auto it = j.find("window"); it != j.end()) {
    auto window = ReadWindow(*it);
    if (!window)
      return Err("meta: \"window\" is not [width, height] of at most 7680 x 4320 pixels");
    meta.windowWidth = window->first;
    meta.windowHeight = window->second;
  }
  if (auto it = j.find("ads"); it != j.end()) {
    // A few provider names; each unknown one is logged, so a long list is no list.
    if (!it->is_string() || it->get_ref<const std::string&>().size() > 200)
      return Err("meta: \"ads\" is not a list of provider names");
    meta.ads = it->get<std::string>();
  }
  if (auto it = j.find("start"); it != j.end()) {
    if (!it->is_array()) return Err("meta: \"start\" is not a list of arguments");
    for (const Json& arg : *it) {
      if (!arg.is_string()) return Err("meta: \"start\" holds a non-string");
      meta.start.push_back(arg.get<std::string>());
    }
  }
  if (auto it = j.find("prefs"); it != j.end()) {
    if (!it->is_object()) return Err("meta: \"prefs\" is not an object");
    for (const auto& [key, value] : it->items()) {
      if (value.is_string()) {
        // The JSON type picks the variant's alternative: 5 comes back as an int and "5" as a
        // string, just as EncodeMeta wrote them.
        meta.prefs.push_back({key, value.get<std::string>()});
      } else if (auto i = ReadInt(value)) {
        meta.prefs.push_back({key, *i});
      } else {
        return Err("meta: preference " + Quote(key) + " is neither a 32-bit integer nor a string");
      }
    }
  }
  return meta;
}

DecodedLine DecodeEvent(const Json& j, std::string_view kind) {
  // The frame is checked before the kind, so a bad frame is fatal even on a line whose event name
  // is unknown. Every error after this step only skips the line.
  auto frame = j.find("frame");
  if (frame == j.end()) return LineError{"event without a \"frame\"", true};
  // An event happens in a frame the run reaches; the end line counts the frames run.
  const int64_t max = kind == "end" ? kMaxRecordedFrames : kMaxRecordedFrames - 1;
  // A day is 24 * 60 * 60 * 60 = 5,184,000 frames. Counting from 0, the last event can be at
  // 5183999, while an end line may say 5184000.
  auto number = ReadFrame(*frame, max);
  if (!number) {
    return LineError{
        "frame " + FrameText(*frame) + " is not a whole number from 0 to " + std::to_string(max),
        true};
  }
  if (kind == "end") return ReplayEnd{*number};
  RecordedEvent event;
  event.frame = *number;

  if (kind == "key") {
    auto key = j.find("key");
    auto down = j.find("down");
    if (key == j.end() || !key->is_string()) return Err("key event without \"key\"");
    auto parsed = KeyFromName(key->get<std::string>());
    if (!parsed) return Err("unknown key " + Quote(key->get<std::string>()));
    if (down == j.end() || !down->is_boolean())
      return Err("key event without \"down\": true or false");
    event.input.kind = InputEvent::Kind::Key;
    event.input.key = *parsed;
    event.input.down = down->get<bool>();
    return event;
  }
  if (kind == "pad") {
    auto pad = j.find("pad");
    auto button = j.find("button");
    auto down = j.find("down");
    std::optional<int> slot = pad == j.end() ? std::nullopt : ReadInt(*pad);
    if (!slot || *slot < 0 || *slot >= kMaxPads)
      return Err("pad event without \"pad\" from 0 to " + std::to_string(kMaxPads - 1));
    if (button == j.end() || !button->is_string()) return Err("pad event without \"button\"");
    int index = -1;
    // The position becomes the Key value, so a pad button shares its Key with the keyboard name at
    // the same position: "South" is 4, as "Space" is, and "Start" is 6, as "Pause" is.
    for (int i = 0; i < kPadKeyCount; ++i) {
      if (kPadNames[static_cast<size_t>(i)] == button->get<std::string>()) index = i;
    }
    if (index < 0) return Err("unknown pad button \"" + button->get<std::string>() + "\"");
    if (down == j.end() || !down->is_boolean())
      return Err("pad event without \"down\": true or false");
    event.input.kind = InputEvent::Kind::Pad;
    event.input.pad = *slot;
    event.input.key = static_cast<Key>(index);
    event.input.down = down->get<bool>();
    return event;
  }
  if (kind == "pointer") {
    auto phase = j.find("phase");
    auto id = j.find("id");
    auto x = j.find("x");
    auto y = j.find("y");
    if (phase == j.end() || !phase->is_string()) return Err("pointer event without \"phase\"");
    int phaseIndex = -1;
    for (size_t i = 0; i < kPhaseNames.size(); ++i) {
      if (phase->get<std::string>() == kPhaseNames[i]) phaseIndex = static_cast<int>(i);
    }
    if (phaseIndex < 0) return Err("unknown pointer phase " + Quote(phase->get<std::string>()));
    std::optional<int> pointerId = id == j.end() ? std::nullopt : ReadInt(*id);
    // Any 32-bit value passes, negative ones included.
    if (!pointerId) return Err("pointer event without a whole-number \"id\"");
    if (x == j.end() || y == j.end() || !x->is_number() || !y->is_number())
      return Err("pointer event without numbers \"x\" and \"y\"");
    // Read as doubles so the range is judged before narrowing: 1e300 has no float to become.
    double px = x->get<double>(), py = y->get<double>();
    if (!std::isfinite(px) || !std::isfinite(py) || std::fabs(px) > 1e6 || std::fabs(py) > 1e6)
      return Err("pointer position out of range");
    event.input.kind = InputEvent::Kind::Pointer;
    event.input.pointer.id = *pointerId;
    event.input.pointer.phase = static_cast<PointerPhase>(phaseIndex);
    event.input.pointer.position = {static_cast<float>(px), static_cast<float>(py)};
    return event;
  }
  if (kind == "resize") {
    auto window = j.find("window");
    auto size = window == j.end() ? std::nullopt : ReadWindow(*window);
    if (!size)
      return Err("resize event without \"window\": [width, height] of at most 7680 x 4320 pixels");
    event.kind = RecordedEvent::Kind::Resize;
    event.width = size->first;
    event.height = size->second;
    return event;
  }
  return Err("unknown event " + Quote(kind));
}

}  // namespace

std::string_view KeyName(Key key) {
  // No range check: the key must be below kKeyCount.
  return kKeyNames[static_cast<int>(key)];
}

// An exact match, case included: "W" is a key and "w" is not.
std::optional<Key> KeyFromName(std::string_view name) {
  for (int i = 0; i < kKeyCount; ++i) {
    if (kKeyNames[i] == name) return static_cast<Key>(i);
  }
  return std::nullopt;
}

std::string EncodeMeta(const ReplayMeta& meta) {
  Json j;
  // The object keeps insertion order, so the order of these assignments is the order of the fields
  // in the line.
  j["event"] = "meta";
  j["version"] = meta.version;
  j["seed"] = meta.seed;
  j["window"] = {meta.windowWidth, meta.windowHeight};
  j["ads"] = meta.ads;
  j["start"] = meta.start;
  // Set even when there are no preferences, so the line then carries an empty object instead of
  // lacking the field.
  j["prefs"] = Json::object();
  for (const PrefEntry& pref : meta.prefs) {
    std::visit([&](const auto& v) { j["prefs"][pref.key] = v; }, pref.value);
  }
  return Dump(j);
}

std::string EncodeEvent(const RecordedEvent& event) {
  Json j;
  j["frame"] = event.frame;
  if (event.kind == RecordedEvent::Kind::Resize) {
    j["event"] = "resize";
    j["window"] = {event.width, event.height};
  } else if (event.input.kind == InputEvent::Kind::Key) {
    j["event"] = "key";
    j["key"] = KeyName(event.input.key);
    j["down"] = event.input.down;
  } else if (event.input.kind == InputEvent::Kind::Pad) {
    j["event"] = "pad";
    j["pad"] = event.input.pad;
    const int index = static_cast<int>(event.input.key);
    // A key past the pad's names is written as "?" instead of indexing beyond the table;
    // DecodeEvent refuses that name as unknown.
    j["button"] = index < kPadKeyCount ? kPadNames[static_cast<size_t>(index)] : "?";
    j["down"] = event.input.down;
  } else {
    const PointerEvent& p = event.input.pointer;
    j["event"] = "pointer";
    j["phase"] = kPhaseNames[static_cast<int>(p.phase)];
    j["id"] = p.id;
    j["x"] = Coordinate(p.position.x);
    j["y"] = Coordinate(p.position.y);
  }
  return Dump(j);
}

std::string EncodeEnd(const ReplayEnd& end) {
  Json j;
  j["event"] = "end";
  j["frame"] = end.frame;
  return Dump(j);
}

DecodedLine DecodeLine(std::string_view line) {
  // The final false makes the parser return a discarded value instead of throwing, so a broken
  // line turns into a reason the caller can log.
  Json j = Json::parse(line.begin(), line.end(), nullptr, false);
  if (j.is_discarded()) return Err("not a JSON line");
  if (!j.is_object()) return Err("not a JSON object");
  auto kind = j.find("event");
  if (kind == j.end() || !kind->is_string()) return Err("no \"event\" name");
  std::string name = kind->get<std::string>();
  // Meta goes its own way because it has no frame, which DecodeEvent insists on.
  if (name == "meta") return DecodeMeta(j);
  return DecodeEvent(j, name);
}

}  // namespace tb
