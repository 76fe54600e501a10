#pragma once

#include "engine/platform/address_opener.h"
#include "engine/platform/android_bridge.h"

namespace tb {

// The platform services the game reaches from anywhere: the address opener, the Android
// bridge and the reachability flag. The app installs the real ones at start-up; until then
// the opener records (opens nothing) and there is no bridge, so a test or a headless run
// never leaves the process. Installed objects are borrowed and must outlive their use.
class Platform {
 public:
#ifdef __ANDROID__
  static constexpr bool kIsAndroid = true;
#else
  static constexpr bool kIsAndroid = false;
#endif

  static AddressOpener& Opener();
  static void SetOpener(AddressOpener* opener);  // nullptr puts the recording one back

  // Null everywhere but on Android (or in a test that installs a recording bridge).
  static AndroidBridge* Bridge();
  static void SetBridge(AndroidBridge* bridge);

  // Whether the device reports a network connection at all; true unless told otherwise.
  static bool IsNetworkReachable();
  static void SetNetworkReachable(bool reachable);
};

}  // namespace tb
