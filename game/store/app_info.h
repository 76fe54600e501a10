#pragma once

#include <string>

namespace tb {

// Who the app is, as the store knows it. Comes from the build (the same values --version
// prints); tests may put other values in place.
struct AppInfo {
  std::string packageId;
  std::string productName;  // may be empty: callers treat that as unavailable
  std::string version;

  static const AppInfo& Current();
  static void SetCurrent(AppInfo info);
  static void ResetCurrent();  // back to the build's values
  static AppInfo FromBuild();
};

}  // namespace tb
