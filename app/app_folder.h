#pragma once

namespace tb {

// The game's folder under the user's data home ($XDG_DATA_HOME/tank-bastion): saved
// progress lives there, so the name never changes. Also its folder under share/ once
// installed.
inline constexpr const char* kAppFolderName = "tank-bastion";

}  // namespace tb
