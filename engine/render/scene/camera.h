#pragma once

#include "engine/core/component.h"
#include "engine/math/vector2.h"
#include "engine/render/world_view.h"

namespace tb {

// An orthographic camera looking down at the world from its object's position. The first
// live camera (in the order cameras became live) is the one drawn from.
class Camera : public Component {
 public:
  Camera() = default;
  Camera(const Camera& other)
      : Component(other), _halfHeight(other._halfHeight), _background(other._background) {}

  // World units from the centre to the top of the view.
  float OrthographicSize() const { return _halfHeight; }
  void SetOrthographicSize(float halfHeight) { _halfHeight = halfHeight; }
  Color Background() const { return _background; }
  void SetBackground(Color color) { _background = color; }

  // The camera in use, or null when none is live.
  static Camera* Main();

 protected:
  void Refresh() override;
  void Release() override;

 private:
  friend class SceneRenderer;
  float _halfHeight = kDefaultCameraHalfHeight;
  Color _background{0, 0, 0, 1};
  int _slot = -1;
};

}  // namespace tb
