/*
 * Checks the arithmetic of the layout alone, with no engine or objects: the canvas scale for a
 * screen size, the mapping between screen and canvas points, and the placing of rectangles inside
 * a parent frame. The cases are tables of inputs with results that can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/canvas_space.h"
#include "engine/ui/rect_layout.h"

namespace tb {
namespace {

TEST(CanvasScale, MatchBlendsWidthAndHeightInLogSpace) {
  struct Case {
    Vector2 screen;
    float match;
    float scale;
  };
  // The screen's size relative to the reference: 0.8 in width and about 1.067 in height. The blend
  // is w^(1 - match) * h^match, so 0.5 gives sqrt(w * h), about 0.924, and -1 gives w * w / h.
  const float w = 1024.0f / 1280, h = 768.0f / 720;  // a 4:3 screen
  const Case cases[] = {
      {{1280, 720}, 0.3f, 1},
      {{2560, 1440}, 0.777f, 2},
      {{1024, 768}, 0, w},
      {{1024, 768}, 1, h},
      {{1024, 768}, 0.5f, std::sqrt(w * h)},
      {{1024, 768}, -1, w * w / h},  // past either end it keeps extrapolating, still positive
      {{1024, 768}, 2, h * h / w},
      {{0, 0}, 0.5f, 1.0f / std::sqrt(1280.0f * 720)},  // minimised: finite
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(CanvasScaleFactor(c.screen, kReferenceResolution, c.match), c.scale, 1e-5)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
}

TEST(CanvasScale, ScreenAndCanvasPointsMapBothWays) {
  // Screen y runs down and canvas y up, so y is taken from the bottom edge: (300, 900) gives 300 /
  // 1.5 = 200 and (1080 - 900) / 1.5 = 120.
  CanvasSpace space{{1920, 1080}, 1.5f, {}};
  EXPECT_EQ(space.CanvasSize(), (Vector2{1280, 720}));
  EXPECT_EQ(space.ScreenToCanvas({0, 1080}), (Vector2{0, 0}));  // bottom-left
  EXPECT_EQ(space.ScreenToCanvas({1920, 0}), (Vector2{1280, 720}));
  EXPECT_EQ(space.ScreenToCanvas({300, 900}), (Vector2{200, 120}));
  EXPECT_EQ(space.CanvasToScreen({200, 120}), (Vector2{300, 900}));
  // A canvas laid out in a band of a tall window: the band's corners are the canvas's.
  CanvasSpace band{{720, 540}, 0.75f, {0, 370}};
  EXPECT_EQ(band.ScreenToCanvas({0, 910}), (Vector2{0, 0}));
  EXPECT_EQ(band.ScreenToCanvas({720, 370}), (Vector2{960, 720}));
  EXPECT_EQ(band.CanvasToScreen({960, 720}), (Vector2{720, 370}));
}

TEST(RectLayout, AnchorsPivotAndScalePlaceRectangles) {
  UiFrame root = UiFrame::Root({1280, 720});
  EXPECT_EQ(root.CanvasRect(), (UiRect{{0, 0}, {1280, 720}}));

  struct Case {
    const char* what;
    RectLayout layout;
    UiRect expected;
  };
  // The fields are anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot and scale. Where the
  // anchors differ, sizeDelta is added to the span between them: 1280 - 40 = 1240 for the
  // stretched case. The scale shrinks about the pivot, so 100 at 0.9 moves each edge in by 5.
  const Case cases[] = {
      {"centred", {}, {{590, 310}, {100, 100}}},
      {"lower-left corner",
       {{0, 0}, {0, 0}, {160, 120}, {200, 200}, {0.5f, 0.5f}},
       {{60, 20}, {200, 200}}},
      {"upper-right pivot",
       {{1, 1}, {1, 1}, {-10, -10}, {50, 40}, {1, 1}},
       {{1220, 670}, {50, 40}}},
      {"stretched with margins",
       {{0, 0}, {1, 1}, {0, 0}, {-40, -20}, {0.5f, 0.5f}},
       {{20, 10}, {1240, 700}}},
      {"top strip", {{0, 1}, {1, 1}, {0, 0}, {0, 80}, {0.5f, 1}}, {{0, 640}, {1280, 80}}},
      {"pressed look",
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {0.5f, 0.5f}, {0.9f, 0.9f}},
       {{595, 315}, {90, 90}}},
  };
  for (const Case& c : cases) {
    UiRect r = root.Child(c.layout).CanvasRect();
    EXPECT_NEAR(r.min.x, c.expected.min.x, 1e-3) << c.what;
    EXPECT_NEAR(r.min.y, c.expected.min.y, 1e-3) << c.what;
    EXPECT_NEAR(r.size.x, c.expected.size.x, 1e-3) << c.what;
    EXPECT_NEAR(r.size.y, c.expected.size.y, 1e-3) << c.what;
  }
}

TEST(RectLayout, ScaleOfAParentCarriesItsChildrenAboutItsPivot) {
  UiFrame root = UiFrame::Root({1280, 720});
  RectLayout panel;
  panel.sizeDelta = {400, 200};
  panel.scale = {0.5f, 0.5f};
  RectLayout item;
  item.anchorMin = item.anchorMax = {0, 0};
  item.pivot = {0, 0};
  item.sizeDelta = {100, 100};
  UiFrame panelFrame = root.Child(panel);
  UiRect r = panelFrame.Child(item).CanvasRect();
  // The panel is 200 by 100 on the canvas after scaling, centred on (640, 360), so its lower-left
  // corner is (540, 310). The item sits there with its 100 units halved to 50.
  EXPECT_EQ(r, (UiRect{{540, 310}, {50, 50}}));
  // A round trip through the scaled frame must return the same point, so ToLocal has to undo the
  // scale as well as the offset.
  EXPECT_EQ(panelFrame.ToLocal(panelFrame.ToCanvas({30, -20})), (Vector2{30, -20}));
}

}  // namespace
}  // namespace tb
