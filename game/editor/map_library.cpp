#include "game/editor/map_library.h"

#include <nlohmann/json.hpp>

#include "engine/log/log.h"
#include "engine/storage/files.h"
#include "game/board/map_load.h"
#include "game/editor/map_code.h"
#include "game/progress/utils.h"

namespace tb {

std::optional<NamedMap> MapLibrary::pendingShared;

namespace {

bool ValidSlot(int slot) {
  return slot >= 1 && slot <= MapLibrary::kSlots;
}

std::optional<std::string> ReadDataFile(std::string_view file) {
  const auto path = extension::Utils::DataPath(file);
  if (!path) return std::nullopt;
  std::error_code error;
  if (!std::filesystem::exists(*path, error)) return std::nullopt;
  return ReadWholeFile(*path);
}

bool WriteMapFile(std::string_view file, const NamedMap& map, int slot) {
  nlohmann::ordered_json root = nlohmann::ordered_json::parse(WriteTitleMap(map.map));
  root["name"] = CleanMapName(map.name);
  if (slot > 0) root["slot"] = slot;
  const auto path = extension::Utils::DataPath(file);
  if (!path) return false;
  std::string error;
  if (!WriteFileAtomic(*path, root.dump(), &error)) {
    Log::Error("my maps: cannot save " + path->string() + ": " + error +
               "; the file keeps its earlier content");
    return false;
  }
  return true;
}

// A map file of ours: the map, its name and the slot it names.
struct MapFile {
  NamedMap map;
  int slot = 0;
};

std::optional<MapFile> ParseMapFile(const std::optional<std::string>& text, std::string_view file) {
  if (!text) return std::nullopt;
  const MapLoad load = LoadBoardMap(text, file);
  if (!load) {
    Log::Error("my maps: " + load.error);
    return std::nullopt;
  }
  MapFile result;
  result.map.map = *load.map;
  const nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
  if (const auto name = root.find("name"); name != root.end() && name->is_string())
    result.map.name = CleanMapName(name->get<std::string>());
  if (const auto slot = root.find("slot"); slot != root.end() && slot->is_number_integer()) {
    const auto n = slot->get<int64_t>();
    if (n >= 1 && n <= MapLibrary::kSlots) result.slot = static_cast<int>(n);
  }
  return result;
}

}  // namespace

std::string MapLibrary::SlotFile(int slot) {
  return "MyMap" + std::to_string(slot) + ".json";
}

std::string MapLibrary::DefaultName(int slot) {
  return "MAP " + std::to_string(slot);
}

std::optional<NamedMap> MapLibrary::Read(int slot) {
  if (!ValidSlot(slot)) return std::nullopt;
  const std::string file = SlotFile(slot);
  auto parsed = ParseMapFile(ReadDataFile(file), file);
  if (!parsed) return std::nullopt;
  if (parsed->map.name.empty()) parsed->map.name = DefaultName(slot);
  return std::move(parsed->map);
}

bool MapLibrary::Write(int slot, const NamedMap& map) {
  return ValidSlot(slot) && WriteMapFile(SlotFile(slot), map, 0);
}

bool MapLibrary::Remove(int slot) {
  return ValidSlot(slot) && extension::Utils::DeletFile(SlotFile(slot));
}

bool MapLibrary::Rename(int slot, std::string_view name) {
  std::optional<NamedMap> map = Read(slot);
  if (!map) return false;
  map->name = CleanMapName(name);
  if (map->name.empty()) map->name = DefaultName(slot);
  return Write(slot, *map);
}

std::optional<int> MapLibrary::FirstFree() {
  for (int slot = 1; slot <= kSlots; ++slot) {
    const auto path = extension::Utils::DataPath(SlotFile(slot));
    std::error_code error;
    if (path && !std::filesystem::exists(*path, error)) return slot;
  }
  return std::nullopt;
}

std::optional<int> MapLibrary::Add(const NamedMap& map) {
  const std::optional<int> slot = FirstFree();
  if (!slot) return std::nullopt;
  NamedMap named = map;
  named.name = CleanMapName(named.name);
  if (named.name.empty()) named.name = DefaultName(*slot);
  if (!Write(*slot, named)) return std::nullopt;
  return slot;
}

std::optional<int> MapLibrary::Copy(int slot) {
  std::optional<NamedMap> map = Read(slot);
  if (!map) return std::nullopt;
  map->name = CleanMapName(map->name.substr(0, kMapNameMaxLength - 5) + " COPY");
  return Add(*map);
}

std::optional<MapLibrary::Played> MapLibrary::ReadPlayed() {
  auto parsed = ParseMapFile(ReadDataFile(kPlayedFile), kPlayedFile);
  if (!parsed) return std::nullopt;
  Played played{std::move(parsed->map), parsed->slot};
  if (played.map.name.empty())
    played.map.name = played.slot > 0 ? DefaultName(played.slot) : "MY MAP";
  return played;
}

bool MapLibrary::SavePlayed(int slot, const NamedMap& map) {
  const bool kept = !ValidSlot(slot) || Write(slot, map);
  const bool played = WriteMapFile(kPlayedFile, map, ValidSlot(slot) ? slot : 0);
  return kept && played;
}

MapLibrary::Imported MapLibrary::FromFileText(std::string_view text, std::string_view source) {
  Imported result;
  if (text.size() > 4u << 20) {
    result.error = std::string(source) + " is too big to be a map";
    return result;
  }
  const MapLoad load = LoadBoardMap(std::string(text), source);
  if (!load) {
    result.error = load.error;
    return result;
  }
  std::string name;
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (const auto n = root.find("name"); n != root.end() && n->is_string())
    name = n->get<std::string>();
  // What a code can carry is what is kept, so a file and a code of one map are one map.
  const std::string code = EncodeMapCode(*load.map, name);
  const MapCodeResult read = DecodeMapCode(code);
  if (!read) {
    result.error = std::string(source) + " holds more than a map can";
    return result;
  }
  result.map = NamedMap{*read.map, read.name};
  return result;
}

}  // namespace tb
