// Keeps a model of the menu's scene at one place of the screen whatever the screen's shape: each
// frame its origin moves, on its own height, to where the camera's ray through `viewportPoint` meets
// that height. The menu character stands beside the games page this way on narrow and wide screens.
// With `rect` set, the point is the centre of that interface element, and with a `distance` the model
// keeps that far along the ray instead (for a camera that looks level): the weapons' turntable stays
// in the middle of the gap between the equipment's panels.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace hb {

class Camera;
class RectTransform;

class ViewportAnchor : public Component {
    HB_COMPONENT(ViewportAnchor)
  public:
    Handle<Camera> camera;
    Vec2 viewportPoint{0.5f, 0.9f};  // 0..1 across and down the screen
    Handle<RectTransform> rect;      // when set, its centre is the point
    float distance = 0;              // metres along the ray; 0 keeps the model's height

    void lateUpdate() override;
};

}  // namespace hb
