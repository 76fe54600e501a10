#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/progress/aes.h"

namespace tb::extension {

// Data records kept as JSON files in the app data folder, encrypted unless the caller
// passes the plain-storage password, with a starting copy shipped as the resource
// "Data/" + the file name without ".json".
//
// None of these throws. Writes are atomic and go through the app's FileWriter, off the
// frame thread once it is started: a failed save is logged (then, in the background) and
// leaves the old file whole; what a queued save will leave is what a read sees. A data file that
// cannot be read back as the record (damaged, not Base64, not whole cipher blocks, not the record's
// JSON) is logged, kept beside itself with a
// ".broken" suffix, and replaced by the starting copy, which is then used.
//
// T needs to_json / from_json for nlohmann::ordered_json.
class Utils {
 public:
  // Writes obj as compact JSON, keys in field order. isOpenFile has no effect. False when
  // the save failed; true once it is handed to the writer thread.
  template <typename T>
  static bool SaveData(std::string_view nameFile, const T& obj, bool isOpenFile,
                       std::string_view pass) {
    (void)isOpenFile;
    return SaveText(nameFile, nlohmann::ordered_json(obj).dump(), pass);
  }

  // obj = the file's record, or the starting copy's when there is no file yet (which
  // also leaves a plain copy in the data folder). False, obj untouched, when neither
  // gives a record.
  template <typename T>
  static bool LoadGameData(std::string_view nameFile, T& obj, std::string_view pass) {
    return LoadRecord(nameFile, pass, false,
                      [&](const std::string& text) { obj = Parse<T>(text); });
  }

  // obj = the starting copy's record; the file is refreshed from the starting copy.
  template <typename T>
  static bool LoadGameDataResource(std::string_view nameFile, T& obj, std::string_view pass) {
    return LoadRecord(nameFile, pass, true, [&](const std::string& text) { obj = Parse<T>(text); });
  }

  // The starting copy's text, after writing it unchanged into the data folder;
  // decrypted unless pass is the plain-storage password.
  static std::optional<std::string> GetJsonResouse(std::string_view nameFile,
                                                   std::string_view pass);

  // Deletes the file if it exists.
  static bool DeletFile(std::string_view nameFile);

  // The file's place in the data folder; nullopt (logged) when the name is not a plain
  // file name or there is no data folder.
  static std::optional<std::filesystem::path> DataPath(std::string_view nameFile);
  // "Data/" + nameFile with every ".json" removed.
  static std::string ResourceName(std::string_view nameFile);

 private:
  template <typename T>
  static T Parse(const std::string& text) {
    return nlohmann::ordered_json::parse(text).get<T>();
  }

  static bool SaveText(std::string_view nameFile, const std::string& json, std::string_view pass);
  // `fill` turns text into the record, throwing when it cannot.
  static bool LoadRecord(std::string_view nameFile, std::string_view pass, bool fromResource,
                         const std::function<void(const std::string&)>& fill);
};

}  // namespace tb::extension
