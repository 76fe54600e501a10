#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The few file operations whose durability needs the operating system's own calls. They
// live behind this header, in one source file, so a port to another platform replaces
// just that file.
namespace tb::durable_file {

// Creates or truncates `path`, writes all of `data` and flushes it to the device before
// returning. On failure `error` says why; the file may then be partly written.
bool WriteAndSync(const std::filesystem::path& path, std::string_view data, std::string& error);

// Replaces `to` with `from` in one step (readers see the old or the new file, never a
// mix) and flushes the folder entry, so the swap survives a power cut.
bool ReplaceAndSync(const std::filesystem::path& from, const std::filesystem::path& to,
                    std::string& error);

// The folder holding the running executable; empty when it cannot be told.
std::filesystem::path ExecutableFolder();

}  // namespace tb::durable_file
