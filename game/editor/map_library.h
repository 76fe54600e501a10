#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/board/title_map.h"

namespace tb {

// A map of the player's with the name it is listed under.
struct NamedMap {
  TitleMap map;
  std::string name;
};

// The player's own maps: kSlots files "MyMap1.json" ... beside "MapCreate.json" in the data
// folder, each an ordinary map file with one more key, "name", that the map reader skips.
// "MapCreate.json" stays the map Play builds and is the painting the editor opens on;
// "MyMaps.json" says which slot it was saved from, so the editor reopens that slot.
class MapLibrary {
 public:
  static constexpr int kSlots = 8;
  static constexpr std::string_view kPlayedFile = "MapCreate.json";

  static std::string SlotFile(int slot);
  static std::string DefaultName(int slot);

  // The map in `slot` (1..kSlots); nullopt when empty. A file that is not a map is logged
  // and read as empty, but left where it is.
  static std::optional<NamedMap> Read(int slot);
  static bool Write(int slot, const NamedMap& map);
  static bool Remove(int slot);
  static bool Rename(int slot, std::string_view name);
  // The first empty slot, if any.
  static std::optional<int> FirstFree();
  // `map` in the first empty slot; nullopt (nothing written) when all are taken.
  static std::optional<int> Add(const NamedMap& map);
  // A copy of `slot` in the first empty slot, named after it.
  static std::optional<int> Copy(int slot);

  // What the editor opens on: the last saved painting and its slot (0 when it is in none,
  // as a map from before slots were kept). Nullopt when nothing was ever saved.
  struct Played {
    NamedMap map;
    int slot = 0;
    // Saved before the maps had slots: nothing lists it yet.
    bool unlisted = false;
  };
  static std::optional<Played> ReadPlayed();
  // Saves `map` into `slot` (when 1..kSlots) and as the map Play builds. False when a
  // write failed at once (writes done in the background tell their outcome through the
  // app's FileWriter); a failed write leaves that file as it was.
  static bool SavePlayed(int slot, const NamedMap& map);

  // A dropped or pasted map file's text, through the same checks as a map code: a map the
  // board builds, that a code can hold. `source` names it in the message.
  struct Imported {
    std::optional<NamedMap> map;
    std::string error;
  };
  static Imported FromFileText(std::string_view text, std::string_view source);

  // Map files dropped while no editor is up go into new slots at once (and pasted text,
  // which only the editor reads, is let go); each outcome is logged and left for the menu
  // to show.
  static void KeepDroppedMaps();

  // A shared map (a link's or --map-code's) waiting for the battle scene to play it.
  static std::optional<NamedMap> pendingShared;
};

}  // namespace tb
