/*
 * Picks the data and assets folders from an explicit choice, the environment or the binary's
 * location. The data folder is created before it is returned, while the assets folder is only
 * looked for.
 */
#include "engine/storage/storage_paths.h"

#include <cstdlib>

#include "engine/storage/files.h"

namespace tb {
namespace fs = std::filesystem;
namespace {

// XDG asks that relative values be ignored.
std::optional<fs::path> AbsoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  // Unset and empty count the same, so the caller moves on to its next candidate.
  if (value == nullptr || *value == '\0') return std::nullopt;
  fs::path path(value);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

}  // namespace

std::optional<fs::path> ResolveDataFolder(const std::string& explicitDir,
                                          const std::string& appFolder, std::string* error) {
  fs::path folder;
  if (!explicitDir.empty()) {
    folder = explicitDir;
  } else if (appFolder.empty()) {
    if (error) *error = "no data folder: the app's folder name is not set";
    return std::nullopt;
  } else if (auto xdg = AbsoluteEnv("XDG_DATA_HOME")) {
    folder = *xdg / appFolder;
  } else if (auto home = AbsoluteEnv("HOME")) {
    folder = *home / ".local" / "share" / appFolder;
  } else {
    if (error) *error = "no data folder: neither XDG_DATA_HOME nor HOME is set";
    return std::nullopt;
  }
  if (!CreateFolder(folder, error)) return std::nullopt;
  return folder;
}

fs::path ResolveAssetsFolder(const std::string& explicitDir, const fs::path& binaryFolder,
                             const std::string& appFolder) {
  if (!explicitDir.empty()) return explicitDir;
  // With an error code is_directory does not throw; a folder that cannot be examined counts as
  // absent.
  std::error_code ec;
  fs::path beside = binaryFolder / "assets";
  // An empty appFolder has to stop here, or the path below would be share/ itself.
  if (fs::is_directory(beside, ec) || appFolder.empty()) return beside;
  fs::path installed = binaryFolder / ".." / "share" / appFolder;
  // Turns /opt/bin/../share/game into /opt/share/game by text alone, without resolving links.
  if (fs::is_directory(installed, ec)) return installed.lexically_normal();
  return beside;
}

}  // namespace tb
