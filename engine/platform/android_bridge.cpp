/*
 * Wraps text in a send intent, and that in a chooser, which is what gets started.
 */
#include "engine/platform/android_bridge.h"

namespace tb {

void ShareText(AndroidBridge& bridge, std::string_view text) {
  AndroidBridge::Intent send = bridge.NewIntent("ACTION_SEND");
  if (send == 0) return;
  bridge.PutExtra(send, "EXTRA_TEXT", text);
  bridge.SetType(send, "text/plain");
  AndroidBridge::Intent chooser = bridge.CreateChooser(send, "");
  if (chooser != 0) {
    bridge.StartActivity(chooser);
    bridge.Release(chooser);
  }
  // Also reached when no chooser was made, so a created send is released either way.
  bridge.Release(send);
}

}  // namespace tb
