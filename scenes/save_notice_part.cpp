#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_basics.h"
#include "engine/ui/ui_image.h"
#include "game/progress/save_notice.h"
#include "game/screen/canvas_follow_device.h"
#include "scenes/scene_list.h"

namespace tb {

void BuildSaveNotice() {
  using namespace ui;
  // Above every other canvas, at the foot of the screen, where nothing is pressed.
  Canvas& canvas = CreateFittedCanvas("SaveNoticeCanvas", 1000);
  SaveNotice& notice = canvas.Owner().AddComponent<SaveNotice>();
  UiImage& band = AddImage(canvas.Owner(), "SaveNoticeBand", At({0.5f, 0}, {0, 34}, {760, 48}), "",
                           Color{0.05f, 0.06f, 0.1f, 0.82f});
  band.raycastTarget = false;  // taps go through to whatever lies beneath
  notice.band = &band.Owner();
  notice.text =
      &AddText(band.Owner(), "SaveNoticeText", Fill(), "", 24, Color{0.92f, 0.9f, 0.82f, 1});
}

}  // namespace tb
