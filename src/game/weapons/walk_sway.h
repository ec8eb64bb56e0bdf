// The bobbing of the first-person weapon holder: a figure of eight while walking or running (the
// vertical wave at twice the sideways one), a slow small sway while standing, frozen in the air. The
// holder eases toward the wave's point, so its real movement is a softened copy of the wave.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace hb {

class PlayerController;

class WalkSway final : public Component {
    HB_COMPONENT(WalkSway)
  public:
    // Phase added per physics step, in radians.
    float walkBobbingSpeed = 0.21f, runBobbingSpeed = 0.35f, idleBobbingSpeed = 0.1f;
    float bobbingAmount = 0.1f;  // local units
    float smooth = 1;            // how fast the holder follows, per second
    float midpointY = 0.6f;      // the resting height
    Vec3 midpoint{0};            // the resting local position; its y is midpointY

    // State.
    float timer = 0;  // the phase, within 0 to 2 pi
    float bobbingSpeed = 0;
    float BobbingAmount = 0;
    float waveslice = 0, waveslice2 = 0;
    Vec3 currentPosition{0};  // where the holder is heading
    float tempWalkSpeed = 0, tempRunSpeed = 0, tempIdleSpeed = 0;

    void awake() override;
    void fixedUpdate() override;

    static constexpr float kIdleShare = 0.3f;  // of the amplitude while standing
    static constexpr float kBaseStep = 0.02f;  // the physics step the speeds are given for

  private:
    PlayerController* motor_ = nullptr;
};

}  // namespace hb
