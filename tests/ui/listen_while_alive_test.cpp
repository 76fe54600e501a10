/*
 * Checks that listeners tied to a component or a game object run while their target exists and
 * turn into no-ops once it is destroyed, with both member function and lambda callbacks.
 */
#include "engine/ui/listen_while_alive.h"

#include <gtest/gtest.h>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/frame/engine.h"

namespace tb {
namespace {

struct Counter : Behaviour {
  int clicks = 0;
  int sum = 0;
  void Click() { ++clicks; }
};

TEST(ListenWhileAlive, RunsOnTheTargetUntilItIsDestroyedThenDoesNothing) {
  Engine engine;
  Counter& counter = engine.CreateObject("Counter").AddComponent<Counter>();
  GameObject& plain = engine.CreateObject("Plain");
  UiEvent<> click;
  UiEvent<int> moved;
  ui::ListenWhileAlive(click, counter, &Counter::Click);
  ui::ListenWhileAlive(moved, counter, [](Counter& c, int by) { c.sum += by; });
  int shown = 0;
  // ActiveSelf adds 1 per call while the object is active, so shown counts the runs.
  ui::ListenWhileAlive(click, plain, [&shown](GameObject& o) { shown += o.ActiveSelf(); });

  click.Invoke();
  moved.Invoke(5);
  EXPECT_EQ(counter.clicks, 1);
  EXPECT_EQ(counter.sum, 5);
  EXPECT_EQ(shown, 1);

  engine.Destroy(counter.Owner());
  engine.Destroy(plain);
  engine.Frame();
  click.Invoke();  // would touch freed objects if the listeners held raw pointers
  moved.Invoke(7);
  EXPECT_EQ(shown, 1);
  // Destroyed targets don't unsubscribe: both click listeners stay registered and simply do
  // nothing.
  EXPECT_EQ(click.ListenerCount(), 2);
}

}  // namespace
}  // namespace tb
