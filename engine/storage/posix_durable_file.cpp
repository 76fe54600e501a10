/*
 * Writes and renames files through POSIX calls. WriteAndSync reports success only once the write,
 * fsync and close have all succeeded. ReplaceAndSync syncs the folder after the rename, because
 * the rename is itself a change to the folder's entries.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/storage/durable_file.h"

namespace tb::durable_file {
namespace {

// Reads errno, so it has to run before another call, such as close, can overwrite it.
std::string ErrnoText(const char* what, const std::filesystem::path& path) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

// Flushing a folder is best effort: some file systems refuse to open folders for it.
void SyncFolder(const std::filesystem::path& folder) {
  // A bare file name has an empty parent path, which stands for the current folder.
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

}  // namespace

bool WriteAndSync(const std::filesystem::path& path, std::string_view data, std::string& error) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = ErrnoText("cannot create", path);
    return false;
  }
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    // A signal that arrives before any byte is written is no failure; the same range is tried
    // again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      error = ErrnoText("cannot write", path);
      ::close(fd);
      return false;
    }
    // write may accept fewer bytes than asked: 10 left and 4 taken leaves 6 for the next round.
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) {
    error = ErrnoText("cannot flush", path);
    ::close(fd);
    return false;
  }
  if (::close(fd) != 0) {
    error = ErrnoText("cannot close", path);
    return false;
  }
  return true;
}

bool ReplaceAndSync(const std::filesystem::path& from, const std::filesystem::path& to,
                    std::string& error) {
  if (std::rename(from.c_str(), to.c_str()) != 0) {
    error = ErrnoText("cannot rename into", to);
    return false;
  }
  SyncFolder(to.parent_path());
  return true;
}

std::filesystem::path ExecutableFolder() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return exe.parent_path();
}

}  // namespace tb::durable_file
