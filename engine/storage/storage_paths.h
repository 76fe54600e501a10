#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tb {

// `appFolder` is the app's own folder name under the user's data home and under share/.

// The app data folder: `explicitDir` when not empty (--data-dir), else
// $XDG_DATA_HOME/<appFolder>, else $HOME/.local/share/<appFolder>. The folder is created
// when missing; nullopt (with the reason in `error`) when that fails, no home is known, or
// there is no `appFolder` to make there (the data home itself is never used).
std::optional<std::filesystem::path> ResolveDataFolder(const std::string& explicitDir,
                                                       const std::string& appFolder,
                                                       std::string* error = nullptr);

// The folder of text resources: `explicitDir` when not empty (--assets), else assets/
// beside the binary, else ../share/<appFolder>/ from it (an installed app). When neither
// exists, assets/ beside the binary, so the error that follows names it.
std::filesystem::path ResolveAssetsFolder(const std::string& explicitDir,
                                          const std::filesystem::path& binaryFolder,
                                          const std::string& appFolder);

}  // namespace tb
