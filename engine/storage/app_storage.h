#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/storage/file_writer.h"
#include "engine/storage/preference_store.h"
#include "engine/storage/resources.h"

namespace tb {

struct StorageOptions {
  std::string dataDir;    // --data-dir; empty for the XDG default
  std::string assetsDir;  // --assets; empty to search beside the binary
  bool memoryPrefs = false;
  // The app's folder name under the data home and share/ (ResolveDataFolder): without one,
  // only an explicit dataDir gives a data folder.
  std::string appFolder;
};

// Everything a run keeps or reads on disk: the app data folder (data files and the
// preference store), and the text resources. Opening never fails: a data folder that
// cannot be made is logged and the preferences then live in memory.
class AppStorage {
 public:
  static constexpr const char* kPreferenceFile = "preferences.sqlite";

  explicit AppStorage(const StorageOptions& options);
  AppStorage(std::filesystem::path dataFolder, std::filesystem::path assetsFolder,
             std::unique_ptr<PreferenceStore> prefs);

  // Empty when no data folder could be made.
  const std::filesystem::path& DataFolder() const { return _dataFolder; }
  // `name` inside the data folder.
  std::filesystem::path DataFile(std::string_view name) const;
  const Resources& Assets() const { return _assets; }
  PreferenceStore& Prefs() { return *_prefs; }
  // Data file saves go through it, off the frame once it is started.
  FileWriter& Files() { return _files; }
  const FileWriter& Files() const { return _files; }

  // False while what the player does cannot be kept: no data folder could be made, the
  // preference store cannot reach its file, or the last data file save done failed (it
  // counts until one succeeds).
  bool ProgressKept() const;

  // The storage of the running app, installed once at start-up (tests install their
  // own). Current() with none installed is a programming error and throws.
  static AppStorage& Current();
  static AppStorage* CurrentOrNull();
  static void SetCurrent(AppStorage* storage);

 private:
  std::filesystem::path _dataFolder;
  Resources _assets;
  std::unique_ptr<PreferenceStore> _prefs;
  // Destroyed first: the saves still queued are done before anything else goes.
  FileWriter _files;
  bool _noFolder = false;  // one was wanted and none could be made
};

}  // namespace tb
