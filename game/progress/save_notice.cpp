/*
 * Shows one timed line when storage reports that progress is not kept. Awake settles which
 * instance lives on and hides the band; Update then polls storage until it has shown the line
 * once, counts it down and stays idle.
 */
#include "game/progress/save_notice.h"

#include "engine/core/game_object.h"
#include "engine/frame/engine.h"
#include "engine/storage/app_storage.h"
#include "engine/time/time.h"
#include "engine/ui/text.h"

namespace tb {
namespace {
Handle<SaveNotice> gInstance;
ClassWideReset reset{[] { gInstance.Reset(); }};
}  // namespace

void SaveNotice::VisitRefs(RefVisitor& v) {
  v(band);
  v(text);
}

void SaveNotice::Awake() {
  if (gInstance) {
    Destroy(Owner());
    return;
  }
  gInstance = this;
  // The object may be nested, so its topmost parent is what gets kept across loads.
  GameObject* root = &Owner();
  while (root->Parent()) root = root->Parent();
  Engine::Current().DontDestroyOnLoad(*root);
  if (GameObject* b = band.Get()) b->SetActive(false);
}

void SaveNotice::OnDestroy() {
  // A duplicate being destroyed must not clear the survivor's handle.
  if (gInstance == this) gInstance.Reset();
}

void SaveNotice::Update() {
  if (_left > 0) {
    // Real seconds: a paused battle does not keep the line up.
    _left -= Time::UnscaledDeltaTime();
    if (_left <= 0) {
      if (GameObject* b = band.Get()) b->SetActive(false);
    }
    return;
  }
  if (_told) return;
  const AppStorage* storage = AppStorage::CurrentOrNull();
  if (!storage || storage->ProgressKept()) return;
  _told = true;
  _left = kSeconds;
  if (Text* t = text.Get()) t->text = std::string(kText);
  if (GameObject* b = band.Get()) b->SetActive(true);
}

}  // namespace tb
