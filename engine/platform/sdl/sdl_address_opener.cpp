#include "engine/platform/sdl/sdl_address_opener.h"

#include <SDL.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>

#include "engine/log/log.h"

#if defined(__linux__) && !defined(__ANDROID__)
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;
#define TB_SPAWN_XDG_OPEN 1
#endif

namespace tb {
namespace {

#ifdef TB_SPAWN_XDG_OPEN
// xdg-open that gives up does so at once; one still running after this has handed the
// address to a browser that stays in the foreground, and how that ends is not a failure.
constexpr std::chrono::seconds kGiveUpWindow{5};
#endif

}  // namespace

SdlAddressOpener::SdlAddressOpener() : _program("xdg-open") {}

SdlAddressOpener::SdlAddressOpener(std::string program) : _program(std::move(program)) {}

bool SdlAddressOpener::OpenAllowed(const std::string& address) {
#ifdef TB_SPAWN_XDG_OPEN
  std::string program = _program;
  std::string argument = address;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  if (const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ)) {
    Log::Error("Could not open address: cannot start " + program + " (" +
               std::string(std::strerror(error)) + ")");
    return false;
  }
  try {
    // The log is the main thread's: the waiting thread only counts.
    std::thread([pid, failures = _lateFailures] {
      const auto started = std::chrono::steady_clock::now();
      int status = 0;
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      const bool failed = !WIFEXITED(status) || WEXITSTATUS(status) != 0;
      if (failed && std::chrono::steady_clock::now() - started < kGiveUpWindow) ++*failures;
    }).detach();
  } catch (const std::system_error&) {
    // No thread to wait with: the child is left to the system, and taken as opened.
  }
  return true;
#else
  if (SDL_OpenURL(address.c_str()) != 0) {
    Log::Error(std::string("Could not open address: ") + SDL_GetError());
    return false;
  }
  return true;
#endif
}

bool SdlAddressOpener::TakeLateFailure() {
  if (_lateFailures->exchange(0) == 0) return false;
  Log::Error("Could not open address: " + _program + " found nothing to open it with");
  return true;
}

}  // namespace tb
