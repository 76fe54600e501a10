/*
 * Keeps one process-wide atomic flag that any thread may set or read.
 */
#include "engine/net/network.h"

#include <atomic>

namespace tb {
namespace {
std::atomic<bool> gEnabled{false};
}  // namespace

void Network::SetEnabled(bool enabled) {
  gEnabled.store(enabled);
}
bool Network::Enabled() {
  return gEnabled.load();
}

}  // namespace tb
