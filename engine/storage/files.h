#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Whole-file operations on the app's folders. None of them throws; each failure comes
// back with a reason in `error` (when given) for the caller to log.
namespace tb {

// Files larger than this are refused on read: every file the game keeps is small, and a
// huge one is damage or mischief, not data.
inline constexpr std::uintmax_t kMaxReadBytes = 64u << 20;

// ReadWholeFile and FileExists answer for a save still queued on the app's FileWriter
// with what it will leave.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path,
                                         std::string* error = nullptr);

// Replaces the file with `data` atomically: the text goes to a temp file in the same
// folder, is flushed to the device, then renamed over the target. Whatever fails or
// however the process dies, the target holds either its old or its new content.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view data,
                     std::string* error = nullptr);

bool FileExists(const std::filesystem::path& path);

// Deleting a file that is not there succeeds.
bool DeleteFile(const std::filesystem::path& path, std::string* error = nullptr);

// Creates the folder and its parents when missing.
bool CreateFolder(const std::filesystem::path& folder, std::string* error = nullptr);

// Renames a damaged file out of the way so it can be inspected, to `path` + suffix, or
// `path` + suffix + "." + n for the first n from 2 up that is free. Returns the new path.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path,
                                               std::string_view suffix,
                                               std::string* error = nullptr);

// The temp file that WriteFileAtomic writes before renaming it over `path`.
std::filesystem::path TempPathFor(const std::filesystem::path& path);

}  // namespace tb
