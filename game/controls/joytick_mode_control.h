#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace tb {

class JoytickControl;
class RectTransform;

// Lets the player pick the joystick's behaviour: one button per JoytickMode, and a
// marker on the chosen one. The choice is stored, and every joystick made later starts
// in it.
class JoytickModeControl : public Behaviour {
 public:
  Handle<RectTransform> SelectObject;
  // In JoytickMode order: Static, Dynamic1, Dynamic2, Dynamic3.
  std::vector<Handle<RectTransform>> ListModes;
  Handle<JoytickControl> Joytick;

  // `button` is one of ListModes.
  void ModeClick(RectTransform& button);

  void VisitRefs(RefVisitor& v) override {
    v(SelectObject);
    v(ListModes);
    v(Joytick);
  }

 protected:
  // The marker starts on the joystick's current mode.
  void OnEnable() override;

 private:
  void MoveMarkerTo(const RectTransform& button);
};

}  // namespace tb
