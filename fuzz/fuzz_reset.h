#pragma once

#include "engine/frame/engine.h"
#include "engine/log/log.h"
#include "engine/storage/app_storage.h"
#include "game/progress/aes.h"
#include "game/progress/map_control.h"
#include "game/store/store_settings.h"

namespace tb::fuzz {

// Puts every class-wide value the readers touch back to its start-of-program state, so
// one input can never change how the next is read and a crash reproduces from its input
// alone.
inline void ResetClassWideState() {
  // The log keeps up to a few thousand lines; emptied each time, it holds this input's only.
  Log::SetEcho(false);
  Log::Clear();
  ClassWideReset::RunAll();
  AES::SetSettings(CipherSettings{});
  StoreSettings::SetCurrent(StoreSettings{});
  MapControl::Ins = nullptr;
  AppStorage::SetCurrent(nullptr);
}

}  // namespace tb::fuzz
