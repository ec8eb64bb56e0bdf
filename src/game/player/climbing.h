// Lets the body climb surfaces on the climbing layers (ladders, climbable walls): while the probe in
// front of the feet sees one and the stick pushes into it (or the body falls past it), the motor's
// own walking, gravity and jumps are off and the stick moves the body up the surface.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace hb {

class CharacterController;
class InputManager;
class MovementAudioManager;
class PlayerController;
class PlayerState;

class Climbing final : public Component {
    HB_COMPONENT(Climbing)

    bool CanClimb = true;
    // The player rig's fields keep their established names, leading underscore and all.
    // NOLINTBEGIN(bugprone-reserved-identifier)
    PlayerState* _PlayerState = nullptr;
    PlayerController* _PlayerController = nullptr;
    InputManager* _InputManager = nullptr;
    CharacterController* _CharacterController = nullptr;
    MovementAudioManager* _MovementAudioManager = nullptr;
    bool _Climbing = false;
    bool _Reset = true;
    float ClimbingSpeed = 3;
    float ClimbJumpVelocity = 2.5f;
    float NormalAngle = 0;
    float FrontDistanceCheck = 0.1f;
    int ClimbingLayer = 0;  // layer bits of climbable surfaces
    Vec3 _RayCastPosition{0};
    Vec3 _Dir{0};
    Vec3 _HitNormal{0};
    Vec3 _ClimbingMovement{0};
    Vec3 _ClimbJumpVector{0};
    // NOLINTEND(bugprone-reserved-identifier)

    // A jump while climbing pushes the body off the surface and up.
    void ClimbJump();

    void awake() override;
    void start() override { CanClimb = true; }
    void update() override;

  private:
    void CheckForClimbing();
    void SetClimbingMovementVector();
    void SetClimbingVelocity();
    void SetDefaultMovement();
    void SphereCastFront();
};

}  // namespace hb
