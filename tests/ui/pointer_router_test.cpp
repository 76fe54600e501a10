/*
 * Drives PointerRouter through Down, Move and Up calls against a fake scene and checks the
 * sequence of events it sends. FakeScene answers the router's questions about hits, parents and
 * accepted event kinds, and Send turns each delivery into a line such as "0 front down". A test
 * builds its nodes, feeds in pointer calls, then takes the log and compares it whole, so order
 * matters as much as content. Some tests also read the router's own record of a pointer through
 * Pointer(id), or hook onSend to look at the event data or act in the middle of a delivery.
 */
#include "engine/ui/pointer_router.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/ui_rect.h"

namespace tb {
namespace {

using K = PointerEventKind;

// A flat UI: nodes with screen rectangles, later nodes drawn in front, and a log of what
// each node was sent.
class FakeScene : public PointerScene {
 public:
  struct Node {
    std::string name;
    UiRect rect;
    UiNode parent = kNoUiNode;
    // Kinds the node accepts. A kind missing here makes Handles answer false, which is what lets
    // an event go on to a parent.
    std::set<K> takes;
    // False hides the node from HitTest only; it can still be reached as the parent of another
    // node.
    bool hittable = true;
  };

  UiNode Add(std::string name, UiRect rect, std::set<K> takes, UiNode parent = kNoUiNode) {
    // Ids are the index plus one, so the first node is 1 and At subtracts one again. Nodes are not
    // removed, which keeps earlier ids valid.
    UiNode id = _nodes.size() + 1;
    _nodes.push_back({std::move(name), rect, parent, std::move(takes)});
    return id;
  }
  // The id must come from Add, as there is no range check. The reference lasts only until the next
  // Add, which may move the vector's storage.
  Node& At(UiNode id) { return _nodes[id - 1]; }

  std::vector<UiNode> HitTest(Vector2 p) override {
    std::vector<UiNode> hits;
    // Counts down from the newest node, so the hits come out front first. Ids start at 1, so the
    // loop ends before an unsigned id could wrap below zero.
    for (UiNode id = _nodes.size(); id >= 1; --id) {
      if (At(id).hittable && At(id).rect.Contains(p)) hits.push_back(id);
    }
    return hits;
  }
  UiNode Parent(UiNode node) override { return At(node).parent; }
  bool Handles(UiNode node, K kind) override { return At(node).takes.count(kind) > 0; }
  void Send(UiNode node, K kind, PointerEventData& data) override {
    // Indexed by the numeric value of the kind, so the order here has to match the order of
    // PointerEventKind.
    static const char* names[] = {"enter", "exit", "down", "up", "click", "begin", "drag", "end"};
    log.push_back(std::to_string(data.pointerId) + " " + At(node).name + " " +
                  names[static_cast<int>(kind)]);
    // Runs after the line is logged, so an event stays in the log even when the hook clears the
    // router. The hook is called inside the router's own delivery.
    if (onSend) onSend(node, kind, data);
  }

  // Empties the log as it returns it, so the next comparison sees only what was sent since.
  std::vector<std::string> Take() { return std::exchange(log, {}); }

  std::vector<std::string> log;
  std::function<void(UiNode, K, PointerEventData&)> onSend;

 private:
  std::vector<Node> _nodes;
};

const std::set<K> kButton{K::Enter, K::Exit, K::Down, K::Up, K::Click};
// No Enter or Exit, so hovering a stick leaves nothing in the log; no Click either, so lifting
// ends with a plain up.
const std::set<K> kStick{K::Down, K::Drag, K::Up};
// No Down, so a press on a child is not taken by the view, while a drag that the child does not
// handle can climb to it.
const std::set<K> kScroll{K::Enter, K::Exit, K::BeginDrag, K::Drag, K::EndDrag};

using EventLog = std::vector<std::string>;

TEST(PointerRouter, FrontControlTakesTheWholeTapAndHidesTheOneBehind) {
  FakeScene scene;
  scene.Add("back", {{0, 0}, {100, 100}}, kButton);
  scene.Add("front", {{50, 50}, {100, 100}}, kButton);
  PointerRouter router(scene);

  // (60, 60) lies in both squares: back covers 0 to 100 and front 50 to 150. Down returns true
  // because a control took the pointer.
  EXPECT_TRUE(router.Down(0, {60, 60}));
  router.Up(0, {60, 60});
  EXPECT_EQ(scene.Take(), (EventLog{"0 front enter", "0 front down", "0 front up", "0 front click",
                                    "0 front exit"}));

  // Only the back square reaches (10, 10), which shows that it works when nothing is in front of
  // it.
  router.Down(0, {10, 10});
  router.Up(0, {10, 10});
  EXPECT_EQ(scene.Take(),
            (EventLog{"0 back enter", "0 back down", "0 back up", "0 back click", "0 back exit"}));

  EXPECT_FALSE(router.Down(1, {500, 500}));  // nothing there: the game's pointer
  router.Up(1, {500, 500});
  EXPECT_TRUE(scene.Take().empty());
}

TEST(PointerRouter, EventsBubbleToTheNearestTakerAndEnterCoversTheParentChain) {
  FakeScene scene;
  UiNode button = scene.Add("button", {{0, 0}, {100, 100}}, kButton);
  // The label takes only enter and exit, so the press at (20, 20) climbs to its parent button,
  // while both get enter and exit, child first.
  scene.Add("label", {{10, 10}, {50, 50}}, {K::Enter, K::Exit}, button);
  PointerRouter router(scene);

  router.Down(3, {20, 20});
  router.Up(3, {20, 20});
  EXPECT_EQ(scene.Take(),
            (EventLog{"3 label enter", "3 button enter", "3 button down", "3 button up",
                      "3 button click", "3 label exit", "3 button exit"}));
}

TEST(PointerRouter, SlidingOffAButtonExitsItAndLiftingElsewhereDoesNotClick) {
  FakeScene scene;
  scene.Add("a", {{0, 0}, {100, 100}}, kButton);
  scene.Add("b", {{100, 0}, {100, 100}}, kButton);
  PointerRouter router(scene);

  router.Down(0, {50, 50});
  // x = 150 is inside b, which starts at 100. The hover moves from a to b, but the press stays
  // with a: a receives the up, and nobody gets a click.
  router.Move(0, {150, 50});
  router.Up(0, {150, 50});
  EXPECT_EQ(scene.Take(),
            (EventLog{"0 a enter", "0 a down", "0 a exit", "0 b enter", "0 a up", "0 b exit"}));

  // Back onto the pressed button before lifting: that is a click.
  router.Down(0, {50, 50});
  router.Move(0, {150, 50});
  router.Move(0, {60, 50});
  router.Up(0, {60, 50});
  EXPECT_EQ(scene.Take(), (EventLog{"0 a enter", "0 a down", "0 a exit", "0 b enter", "0 b exit",
                                    "0 a enter", "0 a up", "0 a click", "0 a exit"}));
}

TEST(PointerRouter, TwoFingersKeepTheirOwnTargets) {
  FakeScene scene;
  scene.Add("stick", {{0, 0}, {300, 300}}, kStick);
  scene.Add("fire", {{900, 0}, {200, 200}}, kButton);
  PointerRouter router(scene);

  router.Down(0, {100, 100});
  router.Down(1, {1000, 100});
  // The drag lands on the same node that took the press, so the press is kept and the stick still
  // gets its up at the end.
  router.Move(0, {130, 100});  // past the drag threshold: the stick drags
  router.Move(1, {1005, 100});
  router.Move(0, {160, 90});
  router.Up(1, {1005, 100});
  router.Move(0, {170, 90});
  router.Up(0, {170, 90});
  EXPECT_EQ(scene.Take(),
            (EventLog{"0 stick down", "1 fire enter", "1 fire down", "0 stick drag", "0 stick drag",
                      "1 fire up", "1 fire click", "1 fire exit", "0 stick drag", "0 stick up"}));
  // Once the finger is lifted the router keeps no record of it.
  EXPECT_EQ(router.Pointer(0), nullptr);
}

TEST(PointerRouter, DragPastTheThresholdGoesToTheScrollViewAndCancelsTheClick) {
  FakeScene scene;
  UiNode view = scene.Add("view", {{0, 0}, {600, 400}}, kScroll);
  scene.Add("level", {{100, 100}, {100, 100}}, kButton, view);
  PointerRouter router(scene);
  // Set here so that the distances below do not depend on the default: 6 stays a tap and 12
  // becomes a drag.
  router.dragThreshold = 10;

  // A wobble below the threshold is still a tap.
  router.Down(0, {150, 150});
  router.Move(0, {156, 150});
  router.Up(0, {156, 150});
  EXPECT_EQ(scene.Take(), (EventLog{"0 level enter", "0 view enter", "0 level down", "0 level up",
                                    "0 level click", "0 level exit", "0 view exit"}));

  router.Down(0, {150, 150});
  router.Move(0, {156, 150});
  // Each step is 6, under the threshold of 10, but the distance counts from the press: 162 - 150 =
  // 12, so the drag begins here.
  router.Move(0, {162, 150});
  // Looked at before the Up, because the record is gone once the pointer is lifted.
  const PointerEventData* data = router.Pointer(0);
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->dragging);
  // The drag went to the view, not to the pressed button, so the button was sent its up early and
  // the press was dropped.
  EXPECT_EQ(data->pointerPress, kNoUiNode);
  EXPECT_FALSE(data->eligibleForClick);
  router.Move(0, {140, 150});  // back over the button: still no click
  router.Up(0, {140, 150});
  EXPECT_EQ(scene.Take(),
            (EventLog{"0 level enter", "0 view enter", "0 level down", "0 view begin", "0 level up",
                      "0 view drag", "0 view drag", "0 view end", "0 level exit", "0 view exit"}));
}

TEST(PointerRouter, DragEventsCarryPositionsAndDeltas) {
  FakeScene scene;
  scene.Add("view", {{0, 0}, {600, 400}}, kScroll);
  PointerRouter router(scene);
  std::vector<std::pair<Vector2, Vector2>> seen;  // position, delta
  scene.onSend = [&](UiNode, K kind, PointerEventData& d) {
    if (kind == K::Drag || kind == K::BeginDrag) seen.push_back({d.position, d.delta});
  };
  router.Down(0, {100, 100});
  router.Move(0, {120, 100});
  router.Move(0, {125, 110});
  // Two moves give three events: the one that crosses the threshold sends BeginDrag and then Drag,
  // the second sends Drag alone.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].first, (Vector2{120, 100}));  // BeginDrag
  EXPECT_EQ(seen[1].second, (Vector2{20, 0}));
  // The delta is measured from the previous move, (120, 100) to (125, 110), while pressPosition
  // stays at the first touch.
  EXPECT_EQ(seen[2].second, (Vector2{5, 10}));
  EXPECT_EQ(router.Pointer(0)->pressPosition, (Vector2{100, 100}));
}

TEST(PointerRouter, ASecondDownOfAPointerCancelsItsLostPressWithoutAClick) {
  FakeScene scene;
  scene.Add("a", {{0, 0}, {100, 100}}, kButton);
  scene.Add("b", {{100, 0}, {100, 100}}, kButton);
  PointerRouter router(scene);
  router.Down(0, {50, 50});
  // Pointer 0 is still held by a, so a first gets its up and exit, without a click, and only then
  // does b see an ordinary press.
  router.Down(0, {150, 50});  // the up of the first press never came
  router.Up(0, {150, 50});
  EXPECT_EQ(scene.Take(), (EventLog{"0 a enter", "0 a down", "0 a up", "0 a exit", "0 b enter",
                                    "0 b down", "0 b up", "0 b click", "0 b exit"}));
}

TEST(PointerRouter, HandlerThatClearsTheRouterEndsThePointerQuietly) {
  FakeScene scene;
  scene.Add("play", {{0, 0}, {100, 100}}, kButton);
  PointerRouter router(scene);
  // A click that loads another scene: the UI it pointed at is gone.
  scene.onSend = [&](UiNode, K kind, PointerEventData&) {
    // Clear runs while Up is still delivering the click, so Up must not go on using the pointer's
    // record afterwards. The missing "0 play exit" in the expected log shows that it stops there.
    if (kind == K::Click) router.Clear();
  };
  router.Down(0, {10, 10});
  router.Up(0, {10, 10});
  EXPECT_EQ(scene.Take(), (EventLog{"0 play enter", "0 play down", "0 play up", "0 play click"}));
  EXPECT_EQ(router.Pointer(0), nullptr);
  router.Move(0, {20, 20});  // stray events of a forgotten pointer are ignored
  router.Up(0, {20, 20});
  EXPECT_TRUE(scene.Take().empty());
}

}  // namespace
}  // namespace tb
