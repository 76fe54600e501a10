/*
 * Runs the UI components inside a real Engine: pointers are queued on its input, frames are run,
 * and the tests look at clicks, tints, positions and raycast results. The fixture makes one canvas
 * on a 1280x720 screen, where a canvas unit equals a screen pixel. Input points are screen points
 * with y going down, while layouts and object positions are canvas units with y going up, so most
 * points below are converted by hand. A queued pointer does nothing until the next frame, and each
 * test therefore alternates queueing with Frame calls.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/frame/engine.h"
#include "engine/input/screen.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"

namespace tb {
namespace {

// A stand-in for an on-screen stick: takes down, drag and up, and logs them.
class StickArea : public Behaviour,
                  public PointerDownHandler,
                  public DragHandler,
                  public PointerUpHandler {
 public:
  // Has to be set before the first pointer event, since Note writes through it without a check.
  // The test owns the vector.
  std::vector<std::string>* log = nullptr;
  void OnPointerDown(const PointerEventData& d) override { Note("down", d); }
  void OnDrag(const PointerEventData& d) override { Note("drag", d); }
  void OnPointerUp(const PointerEventData& d) override { Note("up", d); }

 private:
  void Note(const char* what, const PointerEventData& d) {
    log->push_back(std::string(what) + " " + std::to_string(d.pointerId));
  }
};

// Layout pinned to one anchor point. With both anchors equal, sizeDelta is the size itself and
// position runs from the anchor to the pivot. At({1, 0}, {-150, 150}, {200, 200}) on a 1280x720
// canvas puts the centre at (1130, 150), so it spans 1030 to 1230 by 50 to 250.
RectLayout At(Vector2 anchor, Vector2 position, Vector2 size) {
  RectLayout l;
  l.anchorMin = l.anchorMax = anchor;
  l.anchoredPosition = position;
  l.sizeDelta = size;
  return l;
}

class UiTest : public testing::Test {
 protected:
  UiTest() {
    Screen::SetSize(1280, 720);
    // The engine is a member, so it is already built when this body runs and creates the canvas.
    canvas = &CreateCanvas("Canvas", 0, 0.5f);
  }

  // The image gives the button an area to hit and carries its tint. A null clicks means no
  // counting; otherwise the counter must outlive the button, because the listener keeps the
  // pointer.
  Button& AddButton(GameObject& parent, const RectLayout& layout, int* clicks,
                    const char* name = "Button") {
    RectTransform& rect = CreateUiObject(name, parent, layout);
    rect.Owner().AddComponent<UiImage>();
    Button& button = rect.Owner().AddComponent<Button>();
    if (clicks) button.onClick.AddListener([clicks] { ++*clicks; });
    return button;
  }

  // Only queues the event; nothing sees it before the next engine.Frame(). Points are screen
  // pixels from the top-left corner.
  void Pointer(int id, PointerPhase phase, Vector2 p) {
    engine.GetInput().QueuePointer({id, phase, p});
  }
  // Down and up go into separate frames, so the pressed state exists for a frame as it would with
  // a real finger. Uses pointer 0, which must not be held by the test at that moment.
  void Tap(Vector2 p) {
    Pointer(0, PointerPhase::Down, p);
    engine.Frame();
    Pointer(0, PointerPhase::Up, p);
    engine.Frame();
  }

  Engine engine;
  Canvas* canvas = nullptr;
};

TEST_F(UiTest, FrontButtonTakesTheTapAndShowsThePressedLook) {
  int backClicks = 0, frontClicks = 0;
  Button& back = AddButton(canvas->Owner(), At({0.5f, 0.5f}, {0, 0}, {200, 200}), &backClicks);
  // Shifted right by 100: back spans x 540 to 740 and front 640 to 840. So 700 hits both and 560
  // only back.
  Button& front = AddButton(canvas->Owner(), At({0.5f, 0.5f}, {100, 0}, {200, 200}), &frontClicks);
  engine.Frame();

  Pointer(0, PointerPhase::Down, {700, 360});  // where both overlap
  engine.Frame();
  EXPECT_TRUE(front.IsPressed());
  EXPECT_FALSE(back.IsPressed());
  EXPECT_EQ(front.Owner().GetComponent<UiImage>()->Tint(), front.pressedColor);
  Pointer(0, PointerPhase::Up, {700, 360});
  engine.Frame();
  EXPECT_EQ(frontClicks, 1);
  EXPECT_EQ(backClicks, 0);
  EXPECT_EQ(front.Owner().GetComponent<UiImage>()->Tint(), front.normalColor);

  Tap({560, 360});  // only the back one is there
  EXPECT_EQ(backClicks, 1);

  // A dimmed button still covers what is behind it, and does not click.
  front.SetInteractable(false);
  // The tint changes inside SetInteractable, with no frame run in between.
  EXPECT_EQ(front.Owner().GetComponent<UiImage>()->Tint(), front.disabledColor);
  Tap({700, 360});
  EXPECT_EQ(frontClicks, 1);
  // Still 1 from the tap at (560, 360): the disabled button swallowed this one.
  EXPECT_EQ(backClicks, 1);

  // Switched off, it is not there at all.
  front.Owner().SetActive(false);
  Tap({700, 360});
  EXPECT_EQ(backClicks, 2);
}

TEST_F(UiTest, TwoFingersOneOnTheStickOneOnTheFireButton) {
  std::vector<std::string> log;
  // Covers canvas 0 to 400 both ways from the bottom-left corner. Its centre (200, 200) is screen
  // (200, 720 - 200) = (200, 520), where finger 0 lands.
  RectTransform& area =
      CreateUiObject("Stick", canvas->Owner(), At({0, 0}, {200, 200}, {400, 400}));
  area.Owner().AddComponent<UiImage>().color.a = 0;  // invisible but hit
  area.Owner().AddComponent<StickArea>().log = &log;
  int fires = 0;
  AddButton(canvas->Owner(), At({1, 0}, {-150, 150}, {200, 200}), &fires, "Fire");
  engine.Frame();

  Pointer(0, PointerPhase::Down, {200, 520});
  Pointer(1, PointerPhase::Down, {1130, 570});
  engine.Frame();
  Pointer(0, PointerPhase::Move, {260, 500});
  engine.Frame();
  // Three fingers act in one frame. Lifting finger 1 must fire its button without ending the
  // stick's drag, and finger 2 must not be counted as the interface's.
  Pointer(1, PointerPhase::Up, {1130, 570});
  Pointer(0, PointerPhase::Move, {300, 480});
  Pointer(2, PointerPhase::Down, {640, 100});  // on no control: the game's
  engine.Frame();
  EXPECT_EQ(fires, 1);
  EXPECT_TRUE(UiSystem::Current().PointerTaken(0));
  EXPECT_FALSE(UiSystem::Current().PointerTaken(2));
  // Finger 0 is held by the stick and finger 1 has been lifted, which leaves only the one that hit
  // nothing.
  EXPECT_EQ(UiSystem::Current().GamePointers(), std::vector<int>{2});
  Pointer(0, PointerPhase::Up, {300, 480});
  engine.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"down 0", "drag 0", "drag 0", "up 0"}));
}

TEST_F(UiTest, ScrollViewDragsContentOneForOneAndCancelsTheItemClick) {
  Screen::SetSize(1920, 1080);  // 1.5 screen pixels per canvas unit
  RectTransform& view =
      CreateUiObject("Scroll", canvas->Owner(), At({0.5f, 0.5f}, {0, 0}, {600, 300}));
  view.Owner().AddComponent<UiImage>();
  view.Owner().AddComponent<RectMask>();
  ScrollView& scroll = view.Owner().AddComponent<ScrollView>();
  RectLayout contentLayout = At({0, 0.5f}, {0, 0}, {1800, 300});
  // Pivot and anchor both at the middle of the left edge, so an anchored x of 0 lines up the
  // content's left edge with the viewport's.
  contentLayout.pivot = {0, 0.5f};
  RectTransform& content = CreateUiObject("Content", view.Owner(), contentLayout);
  scroll.content = &content;
  scroll.vertical = false;
  int ends = 0;
  scroll.onEndDrag.AddListener([&] { ++ends; });
  int clicks = 0, farClicks = 0;
  AddButton(content.Owner(), At({0, 0.5f}, {100, 0}, {100, 100}), &clicks, "Level1");
  AddButton(content.Owner(), At({0, 0.5f}, {700, 0}, {100, 100}), &farClicks, "Level7");
  engine.Frame();

  // Level 1 sits at canvas (340 + 100, 360) = screen (660, 540).
  Tap({660, 540});
  EXPECT_EQ(clicks, 1);
  // Level 7 lies past the viewport's right edge: clipped, so not pressable.
  Tap({(340 + 700) * 1.5f, 540});
  EXPECT_EQ(farClicks, 0);

  Pointer(0, PointerPhase::Down, {660, 540});
  engine.Frame();
  // About 5.8 pixels from the press, counting both axes.
  Pointer(0, PointerPhase::Move, {655, 543});
  engine.Frame();
  EXPECT_FALSE(scroll.IsDragging());  // under the threshold
  // About 20.6 pixels from the press, enough to begin the drag. This point, not the press, becomes
  // the origin for the content's movement, so nothing jumps.
  Pointer(0, PointerPhase::Move, {640, 545});
  engine.Frame();
  EXPECT_TRUE(scroll.IsDragging());
  EXPECT_FLOAT_EQ(content.AnchoredPosition().x, 0);  // it follows from where the drag began
  Pointer(0, PointerPhase::Move, {490, 550});
  engine.Frame();
  EXPECT_FLOAT_EQ(content.AnchoredPosition().x, -100);  // 150 pixels = 100 canvas units
  // The finger also moved 5 pixels in y, which is ignored because vertical is off.
  EXPECT_FLOAT_EQ(content.AnchoredPosition().y, 0);
  Pointer(0, PointerPhase::Up, {490, 550});
  engine.Frame();
  // Still the one click of the first tap: the drag took the press away from the button, even
  // though it had begun on it.
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(ends, 1);
  engine.RunFrames(30);
  EXPECT_FLOAT_EQ(content.AnchoredPosition().x, -100);  // no inertia

  // Content 1800 wide in a viewport of 600 can move left by 1200 at most, so x is held between
  // -1200 and 0. SetContentPosition applies the limit at once, without a frame.
  scroll.movement = ScrollView::Movement::Clamped;
  scroll.SetContentPosition({200, 0});
  EXPECT_FLOAT_EQ(content.AnchoredPosition().x, 0);
  scroll.SetContentPosition({-5000, 0});
  EXPECT_FLOAT_EQ(content.AnchoredPosition().x, -1200);
}

TEST_F(UiTest, RaycastListsEverythingUnderAPointFrontFirst) {
  // Order 5 against 0 puts this canvas in front of the fixture's one, so its hits come first.
  Canvas& top = CreateCanvas("Popup", 5, 0.5f);
  RectTransform& panel =
      CreateUiObject("Panel", canvas->Owner(), At({0.5f, 0.5f}, {0, 0}, {800, 600}));
  panel.Owner().AddComponent<UiImage>();
  RectTransform& cell = CreateUiObject("Cell", panel.Owner(), At({0.5f, 0.5f}, {0, 0}, {100, 100}));
  cell.Owner().AddComponent<UiImage>();
  RectTransform& label =
      CreateUiObject("Label", cell.Owner(), At({0.5f, 0.5f}, {0, 0}, {100, 100}));
  label.Owner().AddComponent<Text>().text = "#1";  // labels take no hits
  RectTransform& hidden =
      CreateUiObject("Hidden", panel.Owner(), At({0.5f, 0.5f}, {0, 0}, {100, 100}));
  // Added after the cell and of the same size, so it would be listed ahead of the cell if inactive
  // objects counted.
  hidden.Owner().AddComponent<UiImage>();
  hidden.Owner().SetActive(false);
  RectTransform& cover = CreateUiObject("Cover", top.Owner(), At({0.5f, 0.5f}, {0, 0}, {50, 50}));
  cover.Owner().AddComponent<UiImage>();
  engine.Frame();

  auto names = [](const std::vector<GameObject*>& hits) {
    std::vector<std::string> out;
    for (GameObject* o : hits) out.push_back(o->Name());
    return out;
  };
  EXPECT_EQ(names(UiSystem::Current().RaycastAll({640, 360})),
            (std::vector<std::string>{"Cover", "Cell", "Panel"}));
  // 680 is inside the cell, 590 to 690, but past the cover, which ends at 665.
  EXPECT_EQ(names(UiSystem::Current().RaycastAll({680, 360})),
            (std::vector<std::string>{"Cell", "Panel"}));
  // Asking one canvas leaves out the hits of the others, so the cover is missing.
  EXPECT_EQ(names(canvas->Raycast({640, 360})), (std::vector<std::string>{"Cell", "Panel"}));
  EXPECT_TRUE(UiSystem::Current().RaycastAll({10, 10}).empty());
}

TEST_F(UiTest, RectanglesFollowTheirAnchorsAndKeepOutsideMoves) {
  RectTransform& corner =
      CreateUiObject("Fire", canvas->Owner(), At({1, 0}, {-150, 150}, {200, 200}));
  engine.Frame();
  EXPECT_EQ(corner.Owner().Position().XY(), (Vector2{1130, 150}));  // world = canvas point

  // A wider screen: the canvas grows (match 0.5) and the corner control moves with it.
  Screen::SetSize(2560, 1080);
  engine.Frame();
  Vector2 size = canvas->Size();
  EXPECT_GT(size.x, 1280);
  EXPECT_NEAR(corner.Owner().Position().x, size.x - 150, 1e-3);
  EXPECT_EQ(corner.AnchoredPosition(), (Vector2{-150, 150}));
  Vector2 screen = corner.LocalToScreen({0, 0});
  // 150 canvas units from the right edge are 150 times the scale in screen pixels.
  EXPECT_NEAR(screen.x, 2560 - 150 * canvas->ScaleFactor(), 1e-2);
  EXPECT_TRUE(corner.ContainsScreenPoint(screen));

  // A tween (or any script) moving the object is read back as a new anchored position.
  DoLocalMove(corner.Owner(), corner.Owner().LocalPosition() + Vector3{0, 50, 0}, 0.1f);
  engine.RunFrames(10);
  EXPECT_NEAR(corner.AnchoredPosition().y, 200, 1e-3);
  EXPECT_NEAR(corner.AnchoredPosition().x, -150, 1e-3);
}

// The interface is laid out again only after something that can move a rectangle, and
// then every rectangle follows.
TEST_F(UiTest, LayoutRunsOnlyAfterAChangeAndThenCatchesUp) {
  RectTransform& panel =
      CreateUiObject("Panel", canvas->Owner(), At({0.5f, 0.5f}, {0, 0}, {400, 200}));
  RectTransform& corner = CreateUiObject("Corner", panel.Owner(), At({1, 1}, {-10, -10}, {20, 20}));
  UiSystem& ui = UiSystem::Current();
  engine.RunFrames(2);
  // Baseline taken after the new objects have been placed, so that only passes caused later are
  // counted.
  const int64_t settled = ui.LayoutPasses();
  engine.RunFrames(5);
  EXPECT_EQ(ui.LayoutPasses(), settled) << "nothing changed";
  // Setting an equal value must not count as a change, otherwise scripts that write a position
  // each frame would force a layout each time.
  corner.SetAnchoredPosition({-10, -10});  // the value it has
  engine.Frame();
  EXPECT_EQ(ui.LayoutPasses(), settled);

  struct Change {
    const char* what;
    std::function<void()> make;
    Vector2 cornerWorld;  // where the corner's pivot then is, in canvas units
  };
  // The steps build on each other, so their order matters. The corner starts at (830, 450). Width
  // 600 moves the right edge to 640 + 300 = 940, and 10 less is 930; moving up 20 gives 470; width
  // 400 brings x back to 830 while the 20 remains.
  const std::vector<Change> changes = {
      {"the parent grows",
       [&] {
         panel.SetSizeDelta({600, 200});
       },
       {930, 450}},
      {"the parent is moved from outside",
       [&] {
         panel.Owner().SetLocalPosition(panel.Owner().LocalPosition() + Vector3{0, 20, 0});
       },
       {930, 470}},
      {"the parent is switched off and on",
       [&] {
         panel.Owner().SetActive(false);
         // A frame passes while the panel is off, so the size set next changes a rectangle that is
         // not on show. It must be caught up when the panel returns.
         engine.Frame();
         panel.SetSizeDelta({400, 200});  // while off
         panel.Owner().SetActive(true);
       },
       {830, 470}},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    const int64_t before = ui.LayoutPasses();
    c.make();
    engine.Frame();
    EXPECT_GT(ui.LayoutPasses(), before);
    EXPECT_NEAR(corner.Owner().Position().x, c.cornerWorld.x, 1e-3);
    EXPECT_NEAR(corner.Owner().Position().y, c.cornerWorld.y, 1e-3);
  }
  // A new screen size changes the canvas's size: everything is placed again.
  const int64_t before = ui.LayoutPasses();
  Screen::SetSize(2560, 1080);
  engine.Frame();
  EXPECT_GT(ui.LayoutPasses(), before);
  // The panel was only ever moved in y, so its x is still the middle of the canvas.
  EXPECT_NEAR(panel.Owner().Position().x, canvas->Size().x / 2, 1e-3);
}

TEST_F(UiTest, ClickThatDestroysItsOwnButtonEndsCleanly) {
  int clicks = 0;
  Button& button = AddButton(canvas->Owner(), At({0.5f, 0.5f}, {0, 0}, {200, 200}), &clicks);
  GameObject* owner = &button.Owner();
  // Destroys the object while its own click is being delivered, so the button reference must not
  // be used after the first tap. The second tap checks that nothing is left to press.
  button.onClick.AddListener([owner] { Destroy(*owner); });
  engine.Frame();
  Tap({640, 360});
  EXPECT_EQ(clicks, 1);
  Tap({640, 360});
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace tb
