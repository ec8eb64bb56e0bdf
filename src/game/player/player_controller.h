// The local player's first-person motor. Once per physics step it reads the movement axes, probes the
// ground, the head room and what is in front, chooses a velocity (walking, air control, slope
// sliding, gravity, jumps) and sweeps the capsule by it; it also eases the capsule between standing
// and crouching height with the feet kept in place. Climbing and sliding switch parts of it off
// (DefaultMovement, CanDefaultMove, CanDefaultJump) and write Velocity while they act.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace hb {

class CharacterController;
class InputManager;
class MovementAudioManager;
class PlayerState;
class Transform;

class PlayerController final : public Component {
    HB_COMPONENT(PlayerController)

    // The player rig's fields keep their established names, leading underscore and all.
    // NOLINTBEGIN(bugprone-reserved-identifier)
    float _JoyX = 0, _JoyY = 0;
    InputManager* _InputManager = nullptr;
    PlayerState* _PlayerState = nullptr;
    CharacterController* _CharacterController = nullptr;
    MovementAudioManager* _MovementAudioManager = nullptr;
    Vec3 _MoveVector{0};

    // Tuning (the player template): speeds in metres per second; the strafe speeds apply in the air.
    float RunJoystickAngle = 0;  // degrees of stick cone that run; 0: only the run button runs
    float Speed = 0;
    float RunSpeed = 8, WalkSpeed = 5, StrafeSpeed = 3, CrouchSpeed = 3, CrouchStrafeSpeed = 2;
    bool JumpWhileCrouching = false;

    Vec3 _PreviousVelocity{0};
    Vec3 _LastPlayerPos{0};
    float PlayerVelocity = 0;  // speed over the last step, rounded to centimetres per second
    float yVelocity = 0;
    float xzPlayerVelocity = 0;
    float FreeFallTimer = 0;
    bool _Landed = false;  // touched ground after a fall of more than kLongFall seconds
    bool IsCrouching = false;
    float CrouchHeight = 1.1f;
    float _InitialHeight = 2, _TargetHeight = 2;
    float AboveDistanceCheck = 0;  // head room above the capsule
    bool DefaultMovement = true;
    bool CanDefaultJump = true;
    bool CanDefaultMove = true;
    bool FrontCollision = false;
    Transform* _Cameratransform = nullptr;
    Vec3 _CameraPosition{0}, _Playerposition{0};
    float _PreviousYPosition = 0;
    float JumpVelocity = 6;
    int AirJumps = 1;
    bool _Jump = false;
    int _AirJumps = 0;
    bool IsGrounded = false;
    Vec3 Velocity{0};
    bool _VelocityReset = false;
    float Gravity = -15;
    float _SlopeAngle = 0, _SlopeAngle1 = 0;
    float _SlopeMultiplier = 1;
    Vec3 _SlopeMoveVector{0};
    Vec3 _SlopeNormal{0, 1, 0};
    // NOLINTEND(bugprone-reserved-identifier)
    Vec3 SphereCastPosition{0};
    int GroundLayer = -1;  // layer bits that count as ground (the player's own layer is never probed)

    bool IsRunning() const;

    void Jump();
    void Crouch();
    void StartCrouch();
    void StopCrouch();

    // One physics step of `dt` seconds (fixedUpdate calls it).
    void Step(float dt);

    void awake() override;
    void start() override;
    void fixedUpdate() override;

    static constexpr float kLongFall = 0.2f;           // seconds of falling before a landing counts
    static constexpr float kSlopeMultiplierMax = 150;  // strength of the push down a steep slope
    static constexpr float kSlopeMultiplierStep = 10;

  private:
    void CheckIfGrounded();
    void GetGroundSlopeAngle();
    void SphereCastAbove();
    void ManagePlayermovement(float dt);
    void SetSphereCastPosition();
    void GetPlayerVelocity(float dt);
    void CheckFrontCollision();
    void ManageCrouching(float dt);
    float ChooseGroundSpeed() const;
    void DoJump();
    unsigned groundMask() const;
};

}  // namespace hb
