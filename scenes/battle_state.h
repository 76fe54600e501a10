#pragma once

#include <nlohmann/json_fwd.hpp>

namespace tb {

// The battle's part of the run's state report: scene, gameMode, GameState, Score, player,
// enemies, blocks (active board blocks by tag) and gift. Keys that do not apply (no
// battle, no player) are left out.
nlohmann::ordered_json BattleState();

}  // namespace tb
