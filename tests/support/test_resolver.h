#pragma once

#include <string>

// A name resolver for tests, standing in for the system's in this process (it defines
// getaddrinfo, which the dynamic linker then prefers to the C library's). Names ending in
// ".test" never leave the process:
//   - "stall.test" and names under it wait, as a resolver that never answers would, until
//     ReleaseStalledResolves() (or a minute, so a forgotten one cannot hang a run);
//   - a name given to MapTestHost resolves to its numeric address;
//   - any other ".test" name is unknown.
// Every other name goes to the system resolver as usual.
namespace tb::testing_support {

void MapTestHost(const std::string& name, const std::string& numericAddress);
void ReleaseStalledResolves();
// Resolves of "stall.test" now waiting, and all that ever started.
int StalledResolves();
int StalledResolvesStarted();

}  // namespace tb::testing_support

#ifdef TB_DEFINE_TEST_RESOLVER

#include <dlfcn.h>
#include <netdb.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <string_view>

namespace tb::testing_support {
namespace {

struct ResolverState {
  std::mutex mutex;
  std::condition_variable released;
  uint64_t generation = 0;
  int waiting = 0;
  int started = 0;
  std::map<std::string, std::string> hosts;
};

ResolverState& State() {
  static ResolverState* state = new ResolverState;  // outlives detached resolver threads
  return *state;
}

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

}  // namespace

void MapTestHost(const std::string& name, const std::string& numericAddress) {
  std::lock_guard lock(State().mutex);
  State().hosts[name] = numericAddress;
}

void ReleaseStalledResolves() {
  std::lock_guard lock(State().mutex);
  ++State().generation;
  State().released.notify_all();
}

int StalledResolves() {
  std::lock_guard lock(State().mutex);
  return State().waiting;
}

int StalledResolvesStarted() {
  std::lock_guard lock(State().mutex);
  return State().started;
}

}  // namespace tb::testing_support

extern "C" int getaddrinfo(const char* node, const char* service, const struct addrinfo* hints,
                           struct addrinfo** res) {
  using Real = int (*)(const char*, const char*, const struct addrinfo*, struct addrinfo**);
  static Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "getaddrinfo"));
  using tb::testing_support::EndsWith;
  using tb::testing_support::State;
  std::string_view name = node ? std::string_view(node) : std::string_view();
  if (!EndsWith(name, ".test")) return real(node, service, hints, res);
  auto& state = State();
  std::unique_lock lock(state.mutex);
  if (name == "stall.test" || EndsWith(name, ".stall.test")) {
    ++state.waiting;
    ++state.started;
    const uint64_t generation = state.generation;
    state.released.wait_for(lock, std::chrono::minutes(1),
                            [&] { return state.generation != generation; });
    --state.waiting;
    return EAI_AGAIN;
  }
  auto it = state.hosts.find(std::string(name));
  if (it == state.hosts.end()) return EAI_NONAME;
  const std::string numeric = it->second;
  lock.unlock();
  struct addrinfo numericHints {};
  if (hints) numericHints = *hints;
  numericHints.ai_flags |= AI_NUMERICHOST;
  return real(numeric.c_str(), service, &numericHints, res);
}

#endif
