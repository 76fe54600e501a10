#include "game/ads/ad_suspension.h"

#include "engine/frame/engine.h"
#include "engine/time/time.h"

namespace tb {
namespace {

int depth = 0;
float savedScale = 1;
int hook = 0;
Engine* hookEngine = nullptr;

ClassWideReset reset{[] {
  depth = 0;
  savedScale = 1;
  hook = 0;
  hookEngine = nullptr;
}};

void HoldStill() {
  // Someone asked for another time scale while the advertisement is up: remember it.
  if (Time::TimeScale() != 0) {
    savedScale = Time::TimeScale();
    Time::SetTimeScale(0);
  }
  Input::State().Clear();
}

}  // namespace

void AdSuspension::Begin() {
  if (depth++ > 0) return;
  savedScale = Time::TimeScale();
  Time::SetTimeScale(0);
  hookEngine = &Engine::Current();
  // The frame runs its input hooks after the UI's dispatch, so the advertisement still
  // gets its touches.
  hook = hookEngine->AddHook(Engine::Hook::Input, HoldStill);
}

void AdSuspension::End() {
  if (depth == 0 || --depth > 0) return;
  if (hookEngine && hookEngine == Engine::CurrentOrNull()) {
    hookEngine->RemoveHook(hook);
    Time::SetTimeScale(savedScale);
  }
  hook = 0;
  hookEngine = nullptr;
}

bool AdSuspension::Active() {
  return depth > 0;
}

float AdSuspension::SavedTimeScale() {
  return depth > 0 ? savedScale : Time::TimeScale();
}

}  // namespace tb
