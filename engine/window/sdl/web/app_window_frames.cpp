#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/storage/data_writes.h"
#include "engine/window/sdl/app_window.h"

namespace tb {
namespace {

// The page's data folder lives in memory; this copies it to the browser's lasting storage.
// A copy asked for while one runs is made when that one ends, so the last change always
// lands. The page's script (web/page.js) mounts the folder and says whether it persists.
// clang-format off
EM_JS(void, TbPersistData, (), {
  if (Module.tbPersistData) Module.tbPersistData();
});
// The page takes its loading card away once there is a picture to show.
EM_JS(void, TbFrameDone, (), {
  if (Module.tbFrameDone) Module.tbFrameDone();
});
// clang-format on

struct Frames {
  std::function<bool()> frame;
  std::function<void()> done;
  bool shown = false;
};

Frames* gFrames = nullptr;
std::function<void(bool)>* gHidden = nullptr;
uint64_t gWritesSeen = 0;

void PersistIfChanged() {
  if (DataWrites::Count() == gWritesSeen) return;
  gWritesSeen = DataWrites::Count();
  TbPersistData();
}

EM_BOOL OnVisibility(int /*type*/, const EmscriptenVisibilityChangeEvent* event, void* /*user*/) {
  if (gHidden && *gHidden) (*gHidden)(event->hidden != 0);
  PersistIfChanged();
  return EM_FALSE;
}

void Tick() {
  Frames& f = *gFrames;
  // Every animation frame goes to the run, which steps the game by the wall clock: none
  // on a display faster than the game's rate when no step is due yet, several on a slow
  // one.
  const bool more = f.frame();
  if (!f.shown) {
    f.shown = true;
    TbFrameDone();
  }
  PersistIfChanged();
  if (!more) {
    emscripten_cancel_main_loop();
    f.done();
  }
}

}  // namespace

void AppWindow::RunFrames(std::function<bool()> frame, std::function<void()> done) {
  // Lives as long as the page: the browser calls Tick after this returns.
  gFrames = new Frames{std::move(frame), std::move(done)};
  emscripten_set_main_loop(Tick, 0, 0);
}

void AppWindow::SetHiddenListener(std::function<void(bool hidden)> listener) {
  if (!gHidden) {
    gHidden = new std::function<void(bool)>;
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
  }
  *gHidden = std::move(listener);
}

}  // namespace tb

// The page calls this when it covers the game with a card of its own (a phone turned
// upright): to the game that is the same as a hidden tab, so a running battle pauses.
extern "C" EMSCRIPTEN_KEEPALIVE void tb_web_covered(int covered) {
  if (tb::gHidden && *tb::gHidden) (*tb::gHidden)(covered != 0);
}
