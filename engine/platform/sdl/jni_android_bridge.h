/*
 * Declares the Android-only bridge that maps integer handles to Java intents, so callers need no
 * JNI types.
 */
#pragma once

#ifdef __ANDROID__

#include <map>

#include <jni.h>

#include "engine/platform/android_bridge.h"

namespace tb {

// The share calls made through JNI on SDL's host activity.
class JniAndroidBridge : public AndroidBridge {
 public:
  ~JniAndroidBridge() override;
  Intent NewIntent(std::string_view actionField) override;
  void PutExtra(Intent intent, std::string_view keyField, std::string_view value) override;
  void SetType(Intent intent, std::string_view type) override;
  Intent CreateChooser(Intent target, std::string_view title) override;
  void StartActivity(Intent intent) override;
  void Release(Intent intent) override;

 private:
  // Consumes `local` and returns its new handle, or 0 for null.
  Intent Keep(JNIEnv* env, jobject local);
  jobject Find(Intent intent) const;
  // Each entry owns its reference; erase one only after deleting that reference.
  std::map<Intent, jobject> _intents;  // global references
  // Starts at 1 because 0 means no intent.
  Intent _next = 1;
};

}  // namespace tb

#endif  // __ANDROID__
