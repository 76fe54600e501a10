/*
 * Carries out the share sequence on Android by looking up Java classes, fields and methods through
 * JNI at each call. Java objects stay behind integer handles: Keep() stores a new object as a
 * global reference, Find() turns a handle back into it, and Release() or the destructor drops it.
 * A step that cannot produce its intent returns handle 0, and later steps given that handle do
 * nothing, so a failure early in the sequence passes quietly through the rest. Exceptions caught
 * by Failed() are logged and cleared here and do not reach the caller.
 */
#ifdef __ANDROID__

#include "engine/platform/sdl/jni_android_bridge.h"

#include <SDL.h>
#include <SDL_system.h>

#include <string>

#include "engine/log/log.h"

namespace tb {
namespace {

constexpr const char* kIntentClass = "android/content/Intent";

// Asked for afresh on each use, because a JNIEnv belongs to one thread and must not be cached
// across threads.
JNIEnv* Env() {
  return static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
}

// A pending Java exception would poison every later JNI call: log and clear it.
bool Failed(JNIEnv* env, const char* what) {
  if (!env->ExceptionCheck()) return false;
  env->ExceptionClear();
  Log::Error(std::string("Android share: ") + what + " threw");
  return true;
}

// The value of a static String field of android.content.Intent (ACTION_SEND, EXTRA_TEXT).
jstring IntentConstant(JNIEnv* env, jclass intentClass, std::string_view field) {
  // A string_view need not end in a NUL, which GetStaticFieldID requires, hence the copy.
  std::string name(field);
  jfieldID id = env->GetStaticFieldID(intentClass, name.c_str(), "Ljava/lang/String;");
  if (Failed(env, "GetStaticFieldID") || !id) return nullptr;
  return static_cast<jstring>(env->GetStaticObjectField(intentClass, id));
}

jstring NewString(JNIEnv* env, std::string_view text) {
  std::string copy(text);
  return env->NewStringUTF(copy.c_str());
}

}  // namespace

// Global references are not freed by Java's garbage collector, so handles the caller never
// released are let go here.
JniAndroidBridge::~JniAndroidBridge() {
  JNIEnv* env = Env();
  if (!env) return;
  for (auto& [handle, ref] : _intents) env->DeleteGlobalRef(ref);
}

// Takes over the local reference: it is deleted here and must not be used afterwards. A local
// reference dies when its native frame returns, so only a global one can back a handle that lives
// across calls. A null object gives 0 and uses up no number.
AndroidBridge::Intent JniAndroidBridge::Keep(JNIEnv* env, jobject local) {
  if (!local) return 0;
  jobject global = env->NewGlobalRef(local);
  env->DeleteLocalRef(local);
  Intent handle = _next++;
  _intents[handle] = global;
  return handle;
}

// The result is borrowed from the map and holds only until that handle is released. Handle 0 is
// never stored, so it finds nothing.
jobject JniAndroidBridge::Find(Intent intent) const {
  auto it = _intents.find(intent);
  return it == _intents.end() ? nullptr : it->second;
}

AndroidBridge::Intent JniAndroidBridge::NewIntent(std::string_view actionField) {
  JNIEnv* env = Env();
  if (!env) return 0;
  jclass intentClass = env->FindClass(kIntentClass);
  if (Failed(env, "FindClass") || !intentClass) return 0;
  jstring action = IntentConstant(env, intentClass, actionField);
  // "<init>" is JNI's name for a constructor; the signature picks the one taking the action
  // string.
  jmethodID init = env->GetMethodID(intentClass, "<init>", "(Ljava/lang/String;)V");
  jobject intent = nullptr;
  if (action && init && !Failed(env, "GetMethodID")) {
    intent = env->NewObject(intentClass, init, action);
    // The result of a call that threw must not be used, so Keep() gets null and the caller gets 0.
    if (Failed(env, "new Intent")) intent = nullptr;
  }
  if (action) env->DeleteLocalRef(action);
  env->DeleteLocalRef(intentClass);
  return Keep(env, intent);
}

void JniAndroidBridge::PutExtra(Intent intent, std::string_view keyField, std::string_view value) {
  JNIEnv* env = Env();
  jobject target = Find(intent);
  if (!env || !target) return;
  jclass intentClass = env->FindClass(kIntentClass);
  if (Failed(env, "FindClass") || !intentClass) return;
  jstring key = IntentConstant(env, intentClass, keyField);
  jstring text = NewString(env, value);
  // putExtra has many overloads; the signature selects the one for a String value.
  jmethodID put = env->GetMethodID(
      intentClass, "putExtra", "(Ljava/lang/String;Ljava/lang/String;)Landroid/content/Intent;");
  if (key && text && put && !Failed(env, "GetMethodID")) {
    // Java's putExtra returns the intent itself, which arrives as another local reference. It is
    // dropped at once, while the handle's global reference stays valid.
    jobject self = env->CallObjectMethod(target, put, key, text);
    Failed(env, "putExtra");
    if (self) env->DeleteLocalRef(self);
  }
  if (key) env->DeleteLocalRef(key);
  if (text) env->DeleteLocalRef(text);
  env->DeleteLocalRef(intentClass);
}

void JniAndroidBridge::SetType(Intent intent, std::string_view type) {
  JNIEnv* env = Env();
  jobject target = Find(intent);
  if (!env || !target) return;
  jclass intentClass = env->FindClass(kIntentClass);
  if (Failed(env, "FindClass") || !intentClass) return;
  jstring text = NewString(env, type);
  jmethodID set =
      env->GetMethodID(intentClass, "setType", "(Ljava/lang/String;)Landroid/content/Intent;");
  if (text && set && !Failed(env, "GetMethodID")) {
    jobject self = env->CallObjectMethod(target, set, text);
    Failed(env, "setType");
    if (self) env->DeleteLocalRef(self);
  }
  if (text) env->DeleteLocalRef(text);
  env->DeleteLocalRef(intentClass);
}

// The chooser is a second intent with its own handle, so the caller has two to release. Java keeps
// its own hold on the inner intent.
AndroidBridge::Intent JniAndroidBridge::CreateChooser(Intent target, std::string_view title) {
  JNIEnv* env = Env();
  jobject inner = Find(target);
  if (!env || !inner) return 0;
  jclass intentClass = env->FindClass(kIntentClass);
  if (Failed(env, "FindClass") || !intentClass) return 0;
  jstring text = NewString(env, title);
  // The title parameter is declared as CharSequence, so the signature must say so even though a
  // String is passed.
  jmethodID create = env->GetStaticMethodID(intentClass, "createChooser",
                                            "(Landroid/content/Intent;Ljava/lang/CharSequence;)"
                                            "Landroid/content/Intent;");
  jobject chooser = nullptr;
  if (text && create && !Failed(env, "GetStaticMethodID")) {
    chooser = env->CallStaticObjectMethod(intentClass, create, inner, text);
    if (Failed(env, "createChooser")) chooser = nullptr;
  }
  if (text) env->DeleteLocalRef(text);
  env->DeleteLocalRef(intentClass);
  return Keep(env, chooser);
}

void JniAndroidBridge::StartActivity(Intent intent) {
  JNIEnv* env = Env();
  jobject target = Find(intent);
  auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
  if (!env || !target || !activity) return;
  jclass activityClass = env->GetObjectClass(activity);
  jmethodID start = env->GetMethodID(activityClass, "startActivity", "(Landroid/content/Intent;)V");
  if (start && !Failed(env, "GetMethodID")) {
    env->CallVoidMethod(activity, start, target);
    Failed(env, "startActivity");
  }
  env->DeleteLocalRef(activityClass);
  // SDL hands out the activity as a local reference that the caller must delete.
  env->DeleteLocalRef(activity);
}

// Unknown handles, 0 and those already released are ignored, so a repeated release is harmless.
void JniAndroidBridge::Release(Intent intent) {
  auto it = _intents.find(intent);
  if (it == _intents.end()) return;
  if (JNIEnv* env = Env()) env->DeleteGlobalRef(it->second);
  _intents.erase(it);
}

}  // namespace tb

#endif  // __ANDROID__
