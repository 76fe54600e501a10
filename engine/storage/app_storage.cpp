/*
 * Opens a run's storage from its options and holds the pointer to the installed instance. The data
 * folder is resolved first, because its outcome decides whether preferences get a file or stay in
 * memory. Later failures are not stored here but asked of the file writer and the preference store
 * when needed.
 */
#include "engine/storage/app_storage.h"

#include <stdexcept>

#include "engine/log/log.h"
#include "engine/storage/durable_file.h"
#include "engine/storage/storage_paths.h"

namespace tb {
namespace {

// A plain pointer that owns nothing: whoever installs a storage keeps it alive and clears the
// slot.
AppStorage*& CurrentSlot() {
  static AppStorage* current = nullptr;
  return current;
}

// Runs in the constructor's initialiser list, so failure becomes an empty path that the
// constructor body tests.
std::filesystem::path DataFolderOrEmpty(const StorageOptions& options) {
  std::string error;
  auto folder = ResolveDataFolder(options.dataDir, options.appFolder, &error);
  if (!folder) {
    Log::Error("storage: " + error + "; nothing will be saved this run");
    return {};
  }
  return *folder;
}

}  // namespace

AppStorage::AppStorage(const StorageOptions& options)
    : _dataFolder(DataFolderOrEmpty(options)),
      _assets(ResolveAssetsFolder(options.assetsDir, durable_file::ExecutableFolder(),
                                  options.appFolder)) {
  // Asking for memory preferences is a choice, so a missing folder does not count against
  // ProgressKept then.
  _noFolder = _dataFolder.empty() && !options.memoryPrefs;
  if (options.memoryPrefs || _dataFolder.empty()) {
    _prefs = std::make_unique<PreferenceStore>();
  } else {
    _prefs = std::make_unique<PreferenceStore>(_dataFolder / kPreferenceFile);
  }
}

AppStorage::AppStorage(std::filesystem::path dataFolder, std::filesystem::path assetsFolder,
                       std::unique_ptr<PreferenceStore> prefs)
    : _dataFolder(std::move(dataFolder)),
      _assets(std::move(assetsFolder)),
      _prefs(std::move(prefs)) {
  // Prefs() dereferences this pointer, so a null argument becomes a default store.
  if (!_prefs) _prefs = std::make_unique<PreferenceStore>();
}

bool AppStorage::ProgressKept() const {
  return !_noFolder && !_files.Failing() && !_prefs->SavesFailing();
}

std::filesystem::path AppStorage::DataFile(std::string_view name) const {
  return _dataFolder / std::string(name);
}

AppStorage& AppStorage::Current() {
  if (CurrentSlot() == nullptr) throw std::logic_error("no AppStorage installed");
  return *CurrentSlot();
}

AppStorage* AppStorage::CurrentOrNull() {
  return CurrentSlot();
}

void AppStorage::SetCurrent(AppStorage* storage) {
  CurrentSlot() = storage;
}

}  // namespace tb
