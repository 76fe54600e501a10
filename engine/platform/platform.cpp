/*
 * Keeps the installed services in one process-wide state object behind Platform's static methods.
 * Opener() falls back to the recording opener while none is installed, so it can return a
 * reference; Bridge() may return null.
 */
#include "engine/platform/platform.h"

#include "engine/platform/recording_address_opener.h"

namespace tb {
namespace {

struct PlatformState {
  RecordingAddressOpener fallbackOpener;
  AddressOpener* opener = nullptr;
  AndroidBridge* bridge = nullptr;
  bool reachable = true;
};

// Built on the first call, so static initialisers elsewhere can already use it.
PlatformState& State() {
  static PlatformState state;
  return state;
}

}  // namespace

AddressOpener& Platform::Opener() {
  auto& s = State();
  return s.opener ? *s.opener : s.fallbackOpener;
}
void Platform::SetOpener(AddressOpener* opener) {
  State().opener = opener;
}
AndroidBridge* Platform::Bridge() {
  return State().bridge;
}
void Platform::SetBridge(AndroidBridge* bridge) {
  State().bridge = bridge;
}
bool Platform::IsNetworkReachable() {
  return State().reachable;
}
void Platform::SetNetworkReachable(bool reachable) {
  State().reachable = reachable;
}

}  // namespace tb
