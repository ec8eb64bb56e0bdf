// Turns a crouch at speed into a slide: a push in the direction of travel that fades to nothing over
// SlideDuration while the stick has no say. Standing up or hitting something ends it.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace hb {

class InputManager;
class PlayerController;
class PlayerState;

class Sliding final : public Component {
    HB_COMPONENT(Sliding)

    bool CanSlide = true;
    // The player rig's fields keep their established names, leading underscore and all.
    // NOLINTBEGIN(bugprone-reserved-identifier)
    bool _Slide = false;
    PlayerController* _PlayerController = nullptr;
    PlayerState* _PlayerState = nullptr;
    InputManager* _InputManager = nullptr;
    float SlidingVelocity = 1.2f;  // metres per second added each physics step at the slide's start
    float SlideDuration = 0.9f;    // seconds
    float _SlideTimer = 0.9f;
    Vec3 _SlideDirection{0};
    bool _Reset = true;
    bool EndOfSlideCancelsCrouch = true;
    // The slide's end wanted to stand up but the head room was missing; it stands once there is room.
    bool _StandWhenClear = false;
    // NOLINTEND(bugprone-reserved-identifier)

    // After a crouch press: a slide starts when the body runs on the ground.
    void CheckForSlide();
    void CancelSlide();

    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    static constexpr float kSlideSpeedShare = 0.75f;  // of RunSpeed, to start a slide

  private:
    void standUp();
};

}  // namespace hb
