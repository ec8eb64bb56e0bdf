// Bends one bone of the body model with the camera's pitch, so the body follows the view: up to 50
// degrees one way and 40 the other.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace hb {

class BoneRotator final : public Component {
    HB_COMPONENT(BoneRotator)
    Handle<Object> mouseLook;  // the camera whose pitch the bone follows

    // The bone's z angle for a camera pitch of `p` degrees (0..360).
    static float BendFor(float p);
    void lateUpdate() override;
};

}  // namespace hb
