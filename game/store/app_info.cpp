/*
 * Keeps one AppInfo for the whole process, filled from the build's constants on first use; setting
 * or resetting assigns into that same object, so a reference from Current() stays valid but sees
 * the new values.
 */
#include "game/store/app_info.h"

#include "build_info.h"

namespace tb {
namespace {

AppInfo& Slot() {
  static AppInfo info = AppInfo::FromBuild();
  return info;
}

}  // namespace

AppInfo AppInfo::FromBuild() {
  return AppInfo{build::kPackageId, build::kProductName, build::kVersion};
}

const AppInfo& AppInfo::Current() {
  return Slot();
}
void AppInfo::SetCurrent(AppInfo info) {
  Slot() = std::move(info);
}
void AppInfo::ResetCurrent() {
  Slot() = FromBuild();
}

}  // namespace tb
