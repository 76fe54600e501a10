/*
 * Reads the network settings from a JSON file and passes them to the store settings.
 * LoadNetworkSettings reads the file, or has one written with the defaults when there is none, and
 * ParseNetworkSettings starts from those defaults and replaces what the file sets. Problems go to
 * the log, and the caller gets settings back either way. Loading alone changes nothing in
 * StoreSettings; ApplyNetworkSettings must follow.
 */
#include "game/store/network_settings.h"

#include <nlohmann/json.hpp>

#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/storage/file_writer.h"
#include "engine/storage/files.h"
#include "game/store/printable.h"
#include "game/store/store_settings.h"

namespace tb {
namespace {

constexpr const char* kStore = "store_address";
constexpr const char* kVersionCheck = "version_check";
constexpr const char* kMoreGameFeed = "more_game_feed";
constexpr const char* kMoreGame2Feed = "more_game2_feed";
constexpr const char* kAllowLoopback = "allow_loopback";

// A settings file is a handful of keys; anything deeper is not one.
constexpr size_t kMaxSettingsBytes = 64 * 1024;

// Leaves `out` at its default when the key is missing or has the wrong type, but reports only the
// wrong type. For example, "version_check": "yes" is a string, so the bool stays as it was and a
// message is added, after "; " if there is one already.
template <typename T>
void Read(const nlohmann::json& doc, const char* key, T& out, std::string* problems) {
  auto it = doc.find(key);
  if (it == doc.end()) return;
  // Chosen at compile time: the branch for the other type would not compile, as a string cannot be
  // assigned to a bool. Any T other than bool is read as a string.
  if constexpr (std::is_same_v<T, bool>) {
    if (it->is_boolean()) {
      out = it->get<bool>();
      return;
    }
  } else {
    if (it->is_string()) {
      out = it->get<std::string>();
      return;
    }
  }
  if (problems)
    *problems += std::string(problems->empty() ? "" : "; ") + "\"" + key +
                 "\" has the wrong type and is ignored";
}

}  // namespace

NetworkSettings DefaultNetworkSettings() {
  NetworkSettings settings;
  settings.versionCheck = Platform::kIsAndroid;
  return settings;
}

NetworkSettings ParseNetworkSettings(std::string_view json, std::string* error) {
  NetworkSettings settings = DefaultNetworkSettings();
  // Checked before parsing, so an oversized text costs no parse; exactly 65536 bytes still passes.
  if (json.size() > kMaxSettingsBytes) {
    if (error) *error = "larger than " + std::to_string(kMaxSettingsBytes) + " bytes";
    return settings;
  }
  // With exceptions off, malformed text gives a discarded value instead of a throw. Valid JSON
  // that is not an object, such as an array, is turned down as well, because Read looks values up
  // by key.
  nlohmann::json doc = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) {
    if (error) *error = "not a JSON object";
    return settings;
  }
  std::string problems;
  Read(doc, kStore, settings.storeAddress, &problems);
  Read(doc, kVersionCheck, settings.versionCheck, &problems);
  Read(doc, kMoreGameFeed, settings.moreGameFeed, &problems);
  Read(doc, kMoreGame2Feed, settings.moreGame2Feed, &problems);
  Read(doc, kAllowLoopback, settings.allowLoopback, &problems);
  // Assigned even when empty, which clears an older message; LoadNetworkSettings passes in a
  // string it has already used for reading the file.
  if (error) *error = problems;
  return settings;
}

std::string NetworkSettingsText(const NetworkSettings& settings) {
  // The ordered type writes the keys in the order set here; the plain one would sort them by name.
  nlohmann::ordered_json doc;
  doc[kStore] = settings.storeAddress;
  doc[kVersionCheck] = settings.versionCheck;
  doc[kMoreGameFeed] = settings.moreGameFeed;
  doc[kMoreGame2Feed] = settings.moreGame2Feed;
  return doc.dump(2) + "\n";
}

NetworkSettings LoadNetworkSettings(const std::filesystem::path& file, FileWriter* saver) {
  const std::string where = Printable(file.string());
  if (!FileExists(file)) {
    NetworkSettings defaults = DefaultNetworkSettings();
    // A saver takes over the write; without one the file is written here and a failure is logged.
    // The defaults are returned in both cases.
    if (saver) {
      saver->Write(file, NetworkSettingsText(defaults), "network settings", "cannot write",
                   "the defaults are used");
    } else if (std::string error; !WriteFileAtomic(file, NetworkSettingsText(defaults), &error)) {
      Log::Error("network settings: cannot write " + where + ": " + error);
    }
    return defaults;
  }
  std::string error;
  std::optional<std::string> text = ReadWholeFile(file, &error);
  if (!text) {
    Log::Error("network settings: cannot read " + where + ": " + error + "; the network stays off");
    return DefaultNetworkSettings();
  }
  NetworkSettings settings = ParseNetworkSettings(*text, &error);
  if (!error.empty()) Log::Error("network settings: " + where + ": " + error);
  return settings;
}

void ApplyNetworkSettings(const NetworkSettings& settings) {
  // Starts from the current settings, so the fields not assigned below keep their values.
  StoreSettings store = StoreSettings::Current();
  store.storeWebAddress = settings.storeAddress;
  store.versionCheck = settings.versionCheck;
  store.moreGameFeed = settings.moreGameFeed;
  store.moreGame2Feed = settings.moreGame2Feed;
  StoreSettings::SetCurrent(std::move(store));
}

}  // namespace tb
