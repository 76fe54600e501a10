#pragma once

#include "engine/core/behaviour.h"
#include "engine/frame/engine.h"
#include "game/progress/map_control.h"

namespace tb {

// The scene object that holds the live level catalogue. The first one becomes
// MapControl::Ins, loads the catalogue and survives every scene load; later copies (the
// menu scene is built again each time it is shown) destroy themselves.
class MapControlKeeper : public Behaviour {
 public:
  MapControlKeeper() = default;
  MapControlKeeper(const MapControlKeeper& other) : Behaviour(other) {
    _control.isTest = other._control.isTest;
  }

  MapControl& Control() { return _control; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  MapControl _control;
  static ClassWideReset _reset;
};

}  // namespace tb
