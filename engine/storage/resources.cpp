/*
 * Turns a resource name into a file below one folder and reads it as text. Names are checked
 * before they touch the disk, then tried with each known extension. The read itself, with its size
 * limit, is left to ReadWholeFile.
 */
#include "engine/storage/resources.h"

#include "engine/storage/files.h"

namespace tb {
namespace fs = std::filesystem;
namespace {

// Names are relative paths of plain parts; anything that could reach outside the
// assets folder is refused.
bool IsSafeName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
      name.find('\0') != std::string_view::npos) {
    return false;
  }
  for (const auto& part : fs::path(name)) {
    // Compared part by part, so `a/../b` is refused while `notes..old` passes.
    if (part == ".." || part == ".") return false;
  }
  return true;
}

}  // namespace

Resources::Resources(fs::path folder) : _folder(std::move(folder)) {}

fs::path Resources::Locate(std::string_view name) const {
  if (!IsSafeName(name)) return {};
  const std::string base(name);
  // The first hit wins: `rules` picks `rules.json` over `rules.txt`. The empty extension comes
  // last and serves names that already carry their own.
  for (const char* extension : {".json", ".txt", ""}) {
    fs::path candidate = _folder / (base + extension);
    if (FileExists(candidate)) return candidate;
  }
  return {};
}

bool Resources::Has(std::string_view name) const {
  return !Locate(name).empty();
}

std::optional<std::string> Resources::LoadText(std::string_view name, std::string* error) const {
  // Locate makes the same check, but its empty result could not tell a refused name from a missing
  // file.
  if (!IsSafeName(name)) {
    if (error) *error = "refused resource name \"" + std::string(name) + "\"";
    return std::nullopt;
  }
  fs::path file = Locate(name);
  if (file.empty()) {
    if (error) {
      *error = "no resource \"" + std::string(name) + "\" in " + _folder.string();
    }
    return std::nullopt;
  }
  return ReadWholeFile(file, error);
}

}  // namespace tb
