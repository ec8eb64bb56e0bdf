// Eases the first-person camera back to its rest offset after anything nudged it.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace hb {

class CameraBob final : public Component {
    HB_COMPONENT(CameraBob)
    Vec3 midpoint{0};  // the camera's rest local position
    Object* player = nullptr;
    float smooth = 1;

    void awake() override;
    void fixedUpdate() override;
};

}  // namespace hb
