#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tb {

// The name of the game's own folder under the user's data home and under share/.
inline constexpr const char* kAppFolderName = "tank-bastion";

// The app data folder: `explicitDir` when not empty (--data-dir), else
// $XDG_DATA_HOME/tank-bastion, else $HOME/.local/share/tank-bastion. The folder is
// created when missing; nullopt (with the reason in `error`) when that fails or no home
// is known.
std::optional<std::filesystem::path> ResolveDataFolder(const std::string& explicitDir,
                                                       std::string* error = nullptr);

// The folder of text resources: `explicitDir` when not empty (--assets), else assets/
// beside the binary, else ../share/tank-bastion/ from it (an installed game). When
// neither exists, assets/ beside the binary, so the error that follows names it.
std::filesystem::path ResolveAssetsFolder(const std::string& explicitDir,
                                          const std::filesystem::path& binaryFolder);

}  // namespace tb
