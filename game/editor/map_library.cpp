/*
 * Keeps the player's maps as one JSON file per numbered slot, next to a file for the map last
 * played and an index naming the open slot. Reads go through the board loader and come back empty
 * when a file is missing or does not load; names are cleaned on the way in and out. Imported files
 * pass through a map code first, so what is stored is what a code can carry. Dropped files are
 * imported and then added to the first free slot.
 */
#include "game/editor/map_library.h"

#include <nlohmann/json.hpp>

#include "engine/log/log.h"
#include "engine/platform/text_inbox.h"
#include "engine/storage/app_storage.h"
#include "engine/storage/files.h"
#include "game/board/map_load.h"
#include "game/editor/map_code.h"
#include "game/progress/utils.h"
#include "game/run/run_control.h"

namespace tb {

std::optional<NamedMap> MapLibrary::pendingShared;

namespace {

bool ValidSlot(int slot) {
  return slot >= 1 && slot <= MapLibrary::kSlots;
}

// The file's place in the data folder; nullopt in a run without storage.
std::optional<std::filesystem::path> PathOf(std::string_view file) {
  // Callers see such a run as one with no files: reads find nothing and writes fail.
  if (!AppStorage::CurrentOrNull()) return std::nullopt;
  return extension::Utils::DataPath(file);
}

std::optional<std::string> ReadDataFile(std::string_view file) {
  const auto path = PathOf(file);
  if (!path) return std::nullopt;
  if (!FileExists(*path)) return std::nullopt;
  return ReadWholeFile(*path);
}

bool WriteDataFile(std::string_view file, const std::string& text) {
  const auto path = PathOf(file);
  if (!path) return false;
  FileWriter& files = AppStorage::Current().Files();
  // Any outcome other than Failed counts as written.
  return files.Result(files.Write(*path, text, "my maps")) != FileWriter::Outcome::Failed;
}

bool WriteSlotFile(std::string_view file, const NamedMap& map) {
  // The map's own text is parsed again just to add the name; the ordered type keeps its keys in
  // the order they were written.
  nlohmann::ordered_json root = nlohmann::ordered_json::parse(WriteTitleMap(map.map));
  root["name"] = CleanMapName(map.name);
  return WriteDataFile(file, root.dump());
}

std::optional<NamedMap> ParseMapFile(const std::optional<std::string>& text,
                                     std::string_view file) {
  if (!text) return std::nullopt;
  const MapLoad load = LoadBoardMap(text, file);
  if (!load) {
    Log::Error("my maps: " + load.error);
    return std::nullopt;
  }
  NamedMap result;
  result.map = *load.map;
  // With exceptions off, bad JSON gives a discarded value, on which find returns end(), so the map
  // simply stays unnamed.
  const nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
  if (const auto name = root.find("name"); name != root.end() && name->is_string())
    result.name = CleanMapName(name->get<std::string>());
  return result;
}

// The slot the editor last saved or opened, kept beside the map files.
constexpr std::string_view kIndexFile = "MyMaps.json";

// Returns 0 for no open slot, which also covers a missing index, bad JSON, a wrong type and a
// number out of range.
int OpenSlot() {
  const std::optional<std::string> text = ReadDataFile(kIndexFile);
  if (!text) return 0;
  const nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
  if (!root.is_object()) return 0;
  const auto open = root.find("open");
  if (open == root.end() || !open->is_number_integer()) return 0;
  // Read as 64 bits and checked before narrowing, so a huge number cannot wrap into a valid slot.
  const auto n = open->get<int64_t>();
  return n >= 1 && n <= MapLibrary::kSlots ? static_cast<int>(n) : 0;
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
  if (parsed->name.empty()) parsed->name = DefaultName(slot);
  return parsed;
}

bool MapLibrary::Write(int slot, const NamedMap& map) {
  return ValidSlot(slot) && WriteSlotFile(SlotFile(slot), map);
}

bool MapLibrary::Remove(int slot) {
  return ValidSlot(slot) && PathOf(SlotFile(slot)) && extension::Utils::DeletFile(SlotFile(slot));
}

// The name lives inside the map's file, so the whole map is read and written back. A name that
// cleans to nothing becomes the slot's default.
bool MapLibrary::Rename(int slot, std::string_view name) {
  std::optional<NamedMap> map = Read(slot);
  if (!map) return false;
  map->name = CleanMapName(name);
  if (map->name.empty()) map->name = DefaultName(slot);
  return Write(slot, *map);
}

std::optional<int> MapLibrary::FirstFree() {
  for (int slot = 1; slot <= kSlots; ++slot) {
    const auto path = PathOf(SlotFile(slot));
    // A file that exists but does not load still takes its slot, so it is not overwritten. Without
    // storage there is no path and no slot is free.
    if (path && !FileExists(*path)) return slot;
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
  // Cutting to 19 characters leaves room for the five of " COPY" within the limit of 24, so the
  // ending survives the cleaning.
  map->name = CleanMapName(map->name.substr(0, kMapNameMaxLength - 5) + " COPY");
  return Add(*map);
}

std::optional<MapLibrary::Played> MapLibrary::ReadPlayed() {
  auto parsed = ParseMapFile(ReadDataFile(kPlayedFile), kPlayedFile);
  if (!parsed) return std::nullopt;
  // The last value is true when there is no index file at all, which OpenSlot's 0 does not tell
  // apart from an index with no open slot.
  Played played{std::move(*parsed), OpenSlot(), !ReadDataFile(kIndexFile).has_value()};
  // The slot is the played map's only while it holds that map.
  if (played.slot > 0) {
    const std::optional<NamedMap> kept = Read(played.slot);
    // Codes are compared without names, so a rename, or tile codes that build the same board, does
    // not part the two.
    if (kept && EncodeMapCode(kept->map) == EncodeMapCode(played.map.map)) {
      played.map.name = kept->name;
    } else {
      played.slot = 0;
    }
  }
  if (played.map.name.empty()) played.map.name = "MY MAP";
  return played;
}

// All three files are attempted even if one fails, and the result is true when none did. A slot
// out of range is no failure: the map is then just the played one, and the index records 0.
bool MapLibrary::SavePlayed(int slot, const NamedMap& map) {
  const bool kept = !ValidSlot(slot) || Write(slot, map);
  // Play's own file stays in the editor's one-line form, which any reader of it knows.
  const bool played = WriteDataFile(kPlayedFile, WriteTitleMap(map.map));
  const bool noted =
      WriteDataFile(kIndexFile, nlohmann::json{{"open", ValidSlot(slot) ? slot : 0}}.dump());
  return kept && played && noted;
}

MapLibrary::Imported MapLibrary::FromFileText(std::string_view text, std::string_view source) {
  Imported result;
  // The limit is 4 MiB, checked before the text is copied or parsed.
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
  // A map too long for a code encodes to empty text, which is refused here and reported under the
  // file's name.
  const MapCodeResult read = DecodeMapCode(code);
  if (!read) {
    result.error = std::string(source) + " holds more than a map can";
    return result;
  }
  result.map = NamedMap{*read.map, read.name};
  return result;
}

void MapLibrary::KeepDroppedMaps() {
  // Empties the queue of pasted texts; they are discarded.
  while (TextInbox::TakePasted()) {
  }
  while (std::optional<TextInbox::DroppedFile> file = TextInbox::TakeDropped()) {
    const Imported imported = FromFileText(file->text, file->name);
    std::string message;
    if (!imported.map) {
      message = imported.error;
    } else {
      NamedMap map = *imported.map;
      if (map.name.empty()) {
        // "castle.json" without a name inside is kept as "castle", subject to the cleaning in Add.
        map.name = std::filesystem::path(file->name).stem().string();
      }
      const std::optional<int> slot = Add(map);
      // The name is read back from the slot because Add may have cleaned it or put the default in
      // its place.
      message = slot ? file->name + " is kept in MY MAPS as " + Read(*slot).value_or(map).name
                     : "All 8 of MY MAPS are taken: " + file->name + " was not kept";
    }
    if (imported.map) {
      Log::Info("dropped map: " + message);
    } else {
      Log::Error("dropped map refused: " + message);
    }
    RunControl::SetMenuNotice(message);
  }
}

}  // namespace tb
