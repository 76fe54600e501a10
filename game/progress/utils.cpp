/*
 * Turns file names, text and passwords into reads and writes of data files, falling back to the
 * shipped starting copy. DataPath vets each name before the disk is touched, and writes and
 * deletes go through the app's FileWriter. LoadRecord chooses between file and starting copy and
 * hands the text to the caller's fill; TryFill turns the cipher and JSON exceptions into a reason
 * to log.
 */
#include "game/progress/utils.h"

#include "engine/log/log.h"
#include "engine/storage/app_storage.h"
#include "engine/storage/files.h"

namespace tb::extension {
namespace {

// Appended piece by piece, as g++ 12 at -O3 misreads a literal + a temporary string.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  quoted += text;
  quoted += '"';
  return quoted;
}

// Why a text is not the record, in words a player's bug report can carry.
template <typename Fill>
std::optional<std::string> TryFill(const std::string& text, std::string_view pass,
                                   const Fill& fill) {
  // An empty result means fill succeeded. parse_error derives from the JSON library's general
  // exception, so its handler has to come first or it would never be reached.
  try {
    fill(AES::IsPlain(pass) ? text : AES::Decrypt(text, pass));
    return std::nullopt;
  } catch (const CipherError& e) {
    return std::string(e.what());
  } catch (const nlohmann::ordered_json::parse_error& e) {
    return "not JSON: " + std::string(e.what());
  } catch (const nlohmann::ordered_json::exception& e) {
    return "not the record's JSON: " + std::string(e.what());
  }
}

}  // namespace

std::string Utils::ResourceName(std::string_view nameFile) {
  std::string name(nameFile);
  // Each pass searches from the start again, so "a.json.json" becomes "a" and a ".json" formed by
  // joining the pieces around a removed one goes too.
  for (size_t at; (at = name.find(".json")) != std::string::npos;) name.erase(at, 5);
  return "Data/" + name;
}

std::optional<std::filesystem::path> Utils::DataPath(std::string_view nameFile) {
  const std::filesystem::path name(nameFile);
  // A name like "a/b" has a parent path and is refused, as are "." and "..", so the joined path
  // below names an entry directly in the data folder.
  if (nameFile.empty() || name.has_parent_path() || name == "." || name == "..") {
    Log::Error("data file: refused the name " + Quoted(nameFile) + ", not a plain file name");
    return std::nullopt;
  }
  const auto& folder = AppStorage::Current().DataFolder();
  if (folder.empty()) {
    Log::Error("data file " + Quoted(nameFile) + ": there is no data folder this run");
    return std::nullopt;
  }
  return folder / name;
}

bool Utils::SaveText(std::string_view nameFile, const std::string& json, std::string_view pass) {
  auto path = DataPath(nameFile);
  if (!path) return false;
  FileWriter& files = AppStorage::Current().Files();
  const auto ticket =
      files.Write(*path, AES::IsPlain(pass) ? json : AES::Encrypt(json, pass), "data file");
  // Anything but Failed counts as success, including a write still waiting in the queue.
  return files.Result(ticket) != FileWriter::Outcome::Failed;
}

std::optional<std::string> Utils::GetJsonResouse(std::string_view nameFile, std::string_view pass) {
  const std::string resource = ResourceName(nameFile);
  std::string error;
  auto text = AppStorage::Current().Assets().LoadText(resource, &error);
  if (!text) {
    Log::Error("data file " + Quoted(nameFile) + ": no starting copy: " + error);
    return std::nullopt;
  }
  // The write's outcome is not looked at: the text is already in memory, so the caller gets it
  // even when there is no path or the copy cannot be written.
  if (auto path = DataPath(nameFile)) {
    AppStorage::Current().Files().Write(*path, *text, "data file",
                                        "cannot write the starting copy to",
                                        "going on with it in memory");
  }
  if (AES::IsPlain(pass)) return text;
  try {
    return AES::Decrypt(*text, pass);
  } catch (const CipherError& e) {
    Log::Error("data file: starting copy " + resource + " cannot be decrypted: " + e.what());
    return std::nullopt;
  }
}

bool Utils::DeletFile(std::string_view nameFile) {
  auto path = DataPath(nameFile);
  if (!path) return false;
  FileWriter& files = AppStorage::Current().Files();
  return files.Result(files.Delete(*path, "data file")) != FileWriter::Outcome::Failed;
}

// Tries the file first unless fromResource is set. What happens to the file depends on the
// failure: a missing one is created, an unreadable one is left alone, and one that does not parse
// or decrypt is moved aside before it is replaced.
bool Utils::LoadRecord(std::string_view nameFile, std::string_view pass, bool fromResource,
                       const std::function<void(const std::string&)>& fill) {
  const std::string& plain = AES::Settings().plainPassword;
  const std::string resource = ResourceName(nameFile);
  // With writeCopy the text comes through GetJsonResouse, which also writes it to the data folder;
  // without it the resource is only read into memory.
  auto fillFromStartingCopy = [&](std::string_view startPass, bool writeCopy) {
    std::optional<std::string> text;
    if (writeCopy) {
      text = GetJsonResouse(nameFile, startPass);
    } else {
      std::string error;
      text = AppStorage::Current().Assets().LoadText(resource, &error);
      if (!text) Log::Error("data file " + Quoted(nameFile) + ": no starting copy: " + error);
    }
    if (!text) return false;
    // The plain password is passed because GetJsonResouse has already decrypted the text where
    // needed; using the caller's password would decrypt it twice.
    if (auto why = TryFill(*text, plain, fill)) {
      Log::Error("data file: starting copy " + resource + " is unusable: " + *why);
      return false;
    }
    return true;
  };

  if (fromResource) return fillFromStartingCopy(pass, true);

  auto path = DataPath(nameFile);
  // No copy is written here, as there is no path to write to and a second DataPath call would log
  // the same refusal again.
  if (!path) return fillFromStartingCopy(plain, false);
  if (!FileExists(*path)) return fillFromStartingCopy(plain, true);

  std::string error;
  auto text = ReadWholeFile(*path, &error);
  if (!text) {
    // Unreadable is not damaged: leave the file for a later run to read.
    Log::Error("data file: " + error + "; using the starting copy, the file is left as it is");
    return fillFromStartingCopy(plain, false);
  }
  auto why = TryFill(*text, pass, fill);
  if (!why) return true;

  Log::Error("data file " + path->string() + " is unusable: " + *why);
  // Checked before the move, so a damaged file is not taken away when nothing can replace it.
  if (!AppStorage::Current().Assets().Has(resource)) {
    Log::Error("data file: no starting copy " + resource + " to replace " + path->string() +
               "; the file is left as it is");
    return false;
  }
  auto aside = MoveAside(*path, ".broken", &error);
  if (!aside) {
    Log::Error("data file: " + error + "; using the starting copy in memory");
    // The damaged file still sits at its path, so writing the starting copy now would overwrite
    // the only evidence of what it held.
    return fillFromStartingCopy(plain, false);
  }
  Log::Error("data file: kept the broken file as " + aside->string() +
             " and put the starting copy in its place");
  return fillFromStartingCopy(plain, true);
}

}  // namespace tb::extension
