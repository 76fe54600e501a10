/*
 * Checks that UI objects end up at the right place, size and order when drawn. Most tests build
 * canvases in a fresh engine, run DrawUi into a DrawPass with a stub picture lookup, and read back
 * the recorded quads and texts; the last goes through Renderer and a software backend and reads
 * pixels instead. Layout positions have y pointing up and drawn ones y pointing down, so expected
 * values subtract a layout's y from the canvas's middle, 360 on a 1280x720 screen.
 */
#include "engine/ui/ui_draw.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/frame/engine.h"
#include "engine/input/screen.h"
#include "engine/log/log.h"
#include "engine/render/renderer.h"
#include "engine/render/software_render_backend.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_image.h"

namespace tb {
namespace {

// Sets no anchors, so position is the offset from the parent's middle: {0, 100} on a 720-high
// canvas has its centre at 360 - 100 = 260 from the top.
RectLayout Centred(Vector2 position, Vector2 size) {
  RectLayout l;
  l.anchoredPosition = position;
  l.sizeDelta = size;
  return l;
}

// Knows one picture, 40 by 20 texels at (10, 20) of texture 7; the nullopt for other names is what
// drives the missing-picture case.
std::optional<TextureRegion> Lookup(std::string_view name) {
  if (name == "Fire") return TextureRegion{7, 10, 20, 40, 20};
  return std::nullopt;
}

TEST(UiDraw, ImagesAndTextsLandWhereTheirRectanglesAreOnAHiDpiOutput) {
  Engine engine;
  Screen::SetSize(1280, 720);
  Canvas& back = CreateCanvas("Hud", 0);
  Canvas& front = CreateCanvas("Popup", 3);
  UiImage& fire = CreateUiObject("Fire", back.Owner(), Centred({0, 0}, {100, 50}))
                      .Owner()
                      .AddComponent<UiImage>();
  fire.picture = "Fire";
  Text& label = CreateUiObject("Label", back.Owner(), Centred({0, 100}, {200, 40}))
                    .Owner()
                    .AddComponent<Text>();
  label.text = "#12";
  label.alignment = TextAnchor::UpperLeft;
  CreateUiObject("Shade", front.Owner(), Centred({0, 0}, {1280, 720}))
      .Owner()
      .AddComponent<UiImage>()
      .color = {0, 0, 0, 0.5f};

  DrawPass pass;
  DrawUi(pass, 2560, 1440, Lookup);  // two output pixels per screen pixel
  // ASSERT rather than EXPECT, since the indexing below would read past the end if a quad were
  // missing.
  ASSERT_EQ(pass.Quads().size(), 2u);
  const DrawQuad& q = pass.Quads()[0];
  EXPECT_EQ(q.source.texture, 7);
  EXPECT_FLOAT_EQ(q.x, (640 - 50) * 2);
  EXPECT_FLOAT_EQ(q.y, (360 - 25) * 2);
  EXPECT_FLOAT_EQ(q.w, 200);
  EXPECT_FLOAT_EQ(q.h, 100);
  EXPECT_EQ(pass.Quads()[1].source.texture, 0);  // no picture: a plain rectangle
  ASSERT_EQ(pass.Texts().size(), 1u);
  const DrawText& t = pass.Texts()[0];
  EXPECT_FLOAT_EQ(t.size, 56);
  EXPECT_FLOAT_EQ(t.x, (640 - 100) * 2);  // upper-left corner of its rectangle
  // The label's centre is 100 above the canvas's and its top edge 20 higher: 240 screen pixels
  // down, 480 on the output.
  EXPECT_FLOAT_EQ(t.y, (360 - 100 - 20) * 2);
  EXPECT_FLOAT_EQ(t.alignX, 0);
  EXPECT_FLOAT_EQ(t.alignY, 0);
  // The popup canvas comes last.
  ASSERT_EQ(pass.Commands().size(), 3u);
  EXPECT_EQ(pass.Commands().back().order, 3);
  EXPECT_FALSE(pass.Commands().back().isText);
}

// A panel scaled in from nothing: its words shrink and grow with it rather than spill out
// of its buttons at full size.
TEST(UiDraw, TextsScaleWithTheirParents) {
  Engine engine;
  Screen::SetSize(1280, 720);
  Canvas& canvas = CreateCanvas("Canvas", 0);
  GameObject& panel = CreateUiObject("Panel", canvas.Owner(), Centred({0, 0}, {400, 300})).Owner();
  Text& label =
      CreateUiObject("Label", panel, Centred({100, 0}, {200, 40})).Owner().AddComponent<Text>();
  label.text = "RESTART";
  label.fontSize = 30;
  // Zero must drop the text altogether; 0.5 gives size 15 at x 690, and 1.1 gives size 33 at x
  // 750, since the label's offset of 100 scales too.
  for (float scale : {0.f, 0.5f, 1.1f}) {
    SCOPED_TRACE(scale);
    panel.SetLocalScale({scale, scale, 1});
    DrawPass pass;
    DrawUi(pass, 1280, 720, Lookup);
    if (scale == 0) {
      EXPECT_TRUE(pass.Texts().empty());
      continue;
    }
    ASSERT_EQ(pass.Texts().size(), 1u);
    EXPECT_FLOAT_EQ(pass.Texts()[0].size, 30 * scale);
    EXPECT_FLOAT_EQ(pass.Texts()[0].x, 640 + 100 * scale);
  }
}

TEST(UiDraw, MasksCutImagesAndDropHiddenTexts) {
  Engine engine;
  Log::SetEcho(false);
  Screen::SetSize(1280, 720);
  Canvas& canvas = CreateCanvas("Canvas", 0);
  // The mask spans x 540 to 740 and y 260 to 460 on the screen.
  RectTransform& view = CreateUiObject("View", canvas.Owner(), Centred({0, 0}, {200, 200}));
  view.Owner().AddComponent<RectMask>();
  // Spans x 640 to 840, so the mask's edge at 740 leaves 100 of its 200 pixels, and with them 20
  // of the picture's 40 texels.
  UiImage& half = CreateUiObject("Half", view.Owner(), Centred({100, 0}, {200, 100}))
                      .Owner()
                      .AddComponent<UiImage>();
  half.picture = "Fire";  // 40 × 20 texture pixels
  // Starts at x 915, wholly beyond the mask.
  Text& gone = CreateUiObject("Gone", view.Owner(), Centred({300, 0}, {50, 50}))
                   .Owner()
                   .AddComponent<Text>();
  gone.text = "#30";
  // Sits outside the masked view, so only its unknown picture can keep it out of the quads.
  CreateUiObject("Unknown", canvas.Owner()).Owner().AddComponent<UiImage>().picture = "Nope";

  DrawPass pass;
  DrawUi(pass, 1280, 720, Lookup);
  ASSERT_EQ(pass.Quads().size(), 1u);
  const DrawQuad& q = pass.Quads()[0];
  EXPECT_FLOAT_EQ(q.x, 640);  // the right half was outside the viewport
  EXPECT_FLOAT_EQ(q.w, 100);
  EXPECT_EQ(q.source.x, 10);  // the left half of the picture
  EXPECT_EQ(q.source.w, 20);
  EXPECT_EQ(q.source.h, 20);
  EXPECT_TRUE(pass.Texts().empty());
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "UI picture not found: Nope"));
  // The echo setting is shared by the whole process, so it is put back for later tests.
  Log::SetEcho(true);
}

// Through the real renderer: the pixels of a button, and its pressed tint, where the
// layout puts it.
TEST(UiDraw, ButtonPixelsOnTheSoftwareRenderer) {
  Engine engine;
  Screen::SetSize(1280, 720);
  Renderer renderer(std::make_unique<SoftwareRenderBackend>(PixelSize{1280, 720}));
  Picture white;
  white.name = "Fire";
  white.width = white.height = 4;
  white.pixels.assign(16, 0xFFFFFFFFu);
  renderer.SetPictures({white});
  AttachUiToRenderer(renderer);
  Canvas& canvas = CreateCanvas("Canvas", 0);
  RectLayout corner;
  // Anchored to the bottom-right corner: the centre lies at x 1280 - 150 = 1130, 150 up from the
  // bottom, and the button covers x 1080 to 1180 and y 520 to 620 in the shot.
  corner.anchorMin = corner.anchorMax = {1, 0};
  corner.anchoredPosition = {-150, 150};
  corner.sizeDelta = {100, 100};
  RectTransform& rect = CreateUiObject("Fire", canvas.Owner(), corner);
  rect.Owner().AddComponent<UiImage>().picture = "Fire";
  Button& button = rect.Owner().AddComponent<Button>();
  button.pressedColor = {1, 0, 0, 1};
  engine.Frame();

  Image shot;
  renderer.DrawFrame();
  ASSERT_TRUE(renderer.Backend().ReadPixels(shot));
  EXPECT_EQ(shot.At(1130, 570), 0xFFFFFFFFu);  // canvas (1130, 150), y flipped
  EXPECT_EQ(shot.At(1179, 619), 0xFFFFFFFFu);
  EXPECT_NE(shot.At(1181, 570), 0xFFFFFFFFu);  // just right of it
  EXPECT_NE(shot.At(1130, 519), 0xFFFFFFFFu);  // just above

  // The press is only queued here; the next Frame has to run before DrawFrame for the tint to
  // show. Pointer positions count y downwards, like the shot's pixels.
  engine.GetInput().QueuePointer({0, PointerPhase::Down, {1130, 570}});
  engine.Frame();
  renderer.DrawFrame();
  ASSERT_TRUE(renderer.Backend().ReadPixels(shot));
  // Opaque red, alpha in the top byte: the white picture shows the pressed colour unchanged.
  EXPECT_EQ(shot.At(1130, 570), 0xFFFF0000u);
}

}  // namespace
}  // namespace tb
