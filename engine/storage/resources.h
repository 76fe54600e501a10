#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tb {

// Text resources shipped with the game, loaded by name: "Maps/Map3" is the file
// Maps/Map3.json (or .txt, or a file of exactly that name) in the assets folder.
class Resources {
 public:
  explicit Resources(std::filesystem::path folder);

  const std::filesystem::path& Folder() const { return _folder; }

  // The resource's text; nullopt (the reason in `error`) when it is missing, unreadable,
  // or the name tries to leave the assets folder.
  std::optional<std::string> LoadText(std::string_view name, std::string* error = nullptr) const;
  bool Has(std::string_view name) const;

  // The file a resource name stands for, or empty when there is none.
  std::filesystem::path Locate(std::string_view name) const;

 private:
  std::filesystem::path _folder;
};

}  // namespace tb
