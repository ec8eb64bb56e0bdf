// Turns a preview model round its own up axis while a finger or the mouse drags across the area of
// the screen where it stands. It sits on that (invisible) area of the interface; the model is
// `target`. The menu switches it on only on the panels that show the model.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/graphic.h"

namespace hb {

class ObjectRotator : public Component, public PointerTarget {
    HB_COMPONENT(ObjectRotator)
  public:
    Handle<Object> target;
    float rotationSpeed = 30;  // the turn per unit of horizontal drag, scaled by 0.017453292 degrees
    Vec3 startRotation{0};     // Euler degrees of the model's resting pose
    bool Enabled = true;

    bool handlesDrag() const override { return true; }
    void onDrag(const PointerData& p) override;
    void ResetRotation();
};

}  // namespace hb
