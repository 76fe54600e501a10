/*
 * Turns the bridge calls into lines of text, in call order, while a separate set tracks the
 * handles still held. NewIntent and CreateChooser draw their handles from Issue(); the other
 * recording calls write down whatever handle they are given, live or not.
 */
#include "engine/platform/recording_android_bridge.h"

namespace tb {

// Numbers count up from 1 and are not reused after a release, so on a fresh bridge an intent gets
// 1 and its chooser 2.
AndroidBridge::Intent RecordingAndroidBridge::Issue() {
  Intent handle = _next++;
  _live.insert(handle);
  return handle;
}

AndroidBridge::Intent RecordingAndroidBridge::NewIntent(std::string_view actionField) {
  Intent handle = Issue();
  _calls.push_back("new Intent(" + std::string(actionField) + ") -> " + std::to_string(handle));
  return handle;
}

void RecordingAndroidBridge::PutExtra(Intent intent, std::string_view keyField,
                                      std::string_view value) {
  _calls.push_back("putExtra(" + std::to_string(intent) + ", " + std::string(keyField) + ", " +
                   std::string(value) + ")");
}

void RecordingAndroidBridge::SetType(Intent intent, std::string_view type) {
  _calls.push_back("setType(" + std::to_string(intent) + ", " + std::string(type) + ")");
}

AndroidBridge::Intent RecordingAndroidBridge::CreateChooser(Intent target, std::string_view title) {
  Intent handle = Issue();
  _calls.push_back("createChooser(" + std::to_string(target) + ", \"" + std::string(title) +
                   "\") -> " + std::to_string(handle));
  return handle;
}

void RecordingAndroidBridge::StartActivity(Intent intent) {
  _calls.push_back("startActivity(" + std::to_string(intent) + ")");
}

void RecordingAndroidBridge::Release(Intent intent) {
  _live.erase(intent);
}

}  // namespace tb
