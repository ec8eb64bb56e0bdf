/*
 * Moves the player's body once per fixed step. Step copies the stick axes, probes the ground and
 * the space overhead, turns the results into Velocity and moves the capsule, then measures the
 * speed really reached and eases the crouch. Jump and Crouch may arrive between steps; they only
 * change Velocity, flags or the target height, and the next Step acts on them. DefaultMovement
 * switches walking, gravity and the landing reset; with it off, Step still probes and still moves
 * the body by Velocity.
 */
#include "game/player/player_controller.h"

#include <cmath>

#include "engine/physics/character_controller.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "game/player/input_controls.h"
#include "game/player/input_manager.h"
#include "game/player/movement_audio_manager.h"
#include "game/player/player_state.h"

namespace hb {

namespace {
constexpr float kNarrowProbeRadius = 0.1f;  // metres: tells a step's rim from a slope
constexpr float kFlatDegrees = 0.05f;       // normals closer to up than this are flat ground
constexpr float kRunStickLength = 0.7f;     // a cone run needs the stick this far out
constexpr float kCrouchEase = 7;            // per second
constexpr float kSpeedEase = 10;            // per second
constexpr float kSlopeEase = 2;             // per second
constexpr float kSlopePush = 3;             // per second
constexpr float kLandingFallSpeed = -2;     // metres per second: keeps a grounded body pressed down
constexpr float kEyeBelowTop = 0.1f;        // metres from the capsule's top to the eyes

float angleFromUp(Vec3 normal) {
    // Rounding can push the dot product just past 1, where acos gives NaN, hence the clamp. Angles
    // below kFlatDegrees become exactly 0, which the slope code relies on when it tests for == 0
    // and > 0.
    float c = glm::clamp(glm::dot(glm::normalize(normal), kUp), -1.f, 1.f);
    float a = glm::degrees(std::acos(c));
    return a < kFlatDegrees ? 0.f : a;
}

}  // namespace

HB_DEFINE_COMPONENT(PlayerController, "PlayerController") {
    t.field("RunJoystickAngle", &PlayerController::RunJoystickAngle)
        .field("RunSpeed", &PlayerController::RunSpeed)
        .field("WalkSpeed", &PlayerController::WalkSpeed)
        .field("StrafeSpeed", &PlayerController::StrafeSpeed)
        .field("CrouchSpeed", &PlayerController::CrouchSpeed)
        .field("CrouchStrafeSpeed", &PlayerController::CrouchStrafeSpeed)
        .field("JumpWhileCrouching", &PlayerController::JumpWhileCrouching)
        .field("CrouchHeight", &PlayerController::CrouchHeight)
        .field("JumpVelocity", &PlayerController::JumpVelocity)
        .field("AirJumps", &PlayerController::AirJumps)
        .field("Gravity", &PlayerController::Gravity)
        .field("GroundLayer", &PlayerController::GroundLayer)
        .op("Jump", &PlayerController::Jump)
        .op("Crouch", &PlayerController::Crouch)
        .op("StartCrouch", &PlayerController::StartCrouch)
        .op("StopCrouch", &PlayerController::StopCrouch);
}

void PlayerController::awake() {
    _PlayerState = object().get<PlayerState>();
    _InputManager = object().get<InputManager>();
    _CharacterController = object().get<CharacterController>();
    _MovementAudioManager = object().get<MovementAudioManager>();
}

void PlayerController::start() {
    DefaultMovement = CanDefaultMove = CanDefaultJump = true;
    _VelocityReset = false;
    _LastPlayerPos = transform().position();
    _SlopeMultiplier = 1;
    // The camera has to be the object's first child. Without one, crouching changes only the
    // capsule.
    Object* camera = object().child(0);
    _Cameratransform = camera ? &camera->transform() : nullptr;
    IsCrouching = false;
    // The capsule must have its standing height here: StopCrouch returns to this value, and the
    // headroom tests are measured against it.
    if (_CharacterController) _InitialHeight = _TargetHeight = _CharacterController->height;
    _AirJumps = AirJumps;
    SetSphereCastPosition();
}

bool PlayerController::IsRunning() const {
    return _PlayerState && _PlayerState->Running;
}

unsigned PlayerController::groundMask() const {
    // A layer has to be in both sets, so GroundLayer cannot add one that default raycasts leave
    // out.
    return static_cast<unsigned>(GroundLayer) & kDefaultRaycastLayers;
}

void PlayerController::fixedUpdate() {
    Step(world().fixedDeltaTime());
}

void PlayerController::Step(float dt) {
    // The speeds below are distances divided by dt, so a zero step has to stop here.
    if (!_CharacterController || dt <= 0) return;
    if (_InputManager) {
        _JoyX = _InputManager->JoyX();
        _JoyY = _InputManager->JoyY();
    } else {
        _JoyX = _JoyY = 0;
    }
    // The order matters: the move uses the ground and slope found just before it, and the probe
    // origin and the measured speed are taken after it. Crouching can come last because it keeps
    // the feet, and with them the capsule's lower sphere, in place.
    CheckIfGrounded();
    GetGroundSlopeAngle();
    SphereCastAbove();
    ManagePlayermovement(dt);
    SetSphereCastPosition();
    GetPlayerVelocity(dt);
    CheckFrontCollision();
    ManageCrouching(dt);
}

void PlayerController::CheckIfGrounded() {
    auto& physics = world().service<PhysicsWorld>();
    const auto& cc = *_CharacterController;
    // The sweep also reports ground it ended on, which covers a cast that starts touching the floor.
    // A body on its way up is never on the ground: a jump that rises past the edge of a hurdle or a
    // crate touches it with the probe, and taking that for a landing would cut the jump short and
    // leave the body perched on the edge.
    if (Velocity.y > 0) {
        IsGrounded = false;
        return;
    }
    // Either sign is enough: the capsule-wide probe finding ground within two skin widths, or the
    // controller's own contact from below.
    IsGrounded = physics
                     .sphereCast(SphereCastPosition, cc.radius, -kUp, 2 * cc.skinWidth, groundMask(),
                                 QueryTriggers::Ignore)
                     .has_value() ||
                 (cc.collisionFlags() & kCollidedBelow);
}

void PlayerController::GetGroundSlopeAngle() {
    auto& physics = world().service<PhysicsWorld>();
    const auto& cc = *_CharacterController;
    auto narrow = physics.sphereCast(SphereCastPosition, kNarrowProbeRadius, -kUp, 4 * cc.radius,
                                     groundMask(), QueryTriggers::Ignore);
    // No hit counts as flat, so a body whose middle hangs over a drop has no slope, whatever its
    // rim touches.
    _SlopeAngle1 = narrow ? angleFromUp(narrow->normal) : 0;
    float contact = 0;
    if (auto hit = physics.sphereCast(SphereCastPosition, cc.radius, -kUp, 2 * cc.skinWidth, groundMask(),
                                      QueryTriggers::Ignore)) {
        float a = angleFromUp(hit->normal);
        if (a > 0) {
            contact = a;
            // On flat ground the normal of the last slope stays here, so it is only meaningful
            // while _SlopeAngle is above 0.
            _SlopeNormal = glm::normalize(hit->normal);
        }
    }
    // An edge under the rim with flat ground under the middle is no slope.
    _SlopeAngle = _SlopeAngle1 == 0 ? 0 : contact;
}

void PlayerController::SphereCastAbove() {
    auto& physics = world().service<PhysicsWorld>();
    const auto& cc = *_CharacterController;
    Vec3 p = transform().position();
    auto hit = physics.sphereCast(p, cc.radius, kUp, (cc.height + cc.skinWidth) * 2, kDefaultRaycastLayers,
                                  QueryTriggers::Ignore);
    // Free space above the capsule's top. With height 2 and skin 0.08, a ceiling point 1.58 above
    // the centre leaves 0.5. When nothing is hit, the stored value is one skin width more than
    // DoJump asks for, so open sky passes its test.
    AboveDistanceCheck = hit ? glm::length(hit->point - p) - (cc.height * 0.5f + cc.skinWidth)
                             : _InitialHeight * 0.5f + 2 * cc.skinWidth;
}

// RunJoystickAngle selects the rule: 0 means running by the sprint button, anything else a cone
// around straight ahead in which a far push runs by itself.
float PlayerController::ChooseGroundSpeed() const {
    float a = RunJoystickAngle;
    float stick = _InputManager ? glm::length(_InputManager->MoveInput()) : 0;
    if (a == 0) {
        bool sprint = _InputManager && _InputManager->SprintButtonPressed;
        return sprint && game::InputControls::of(world()).canRun ? RunSpeed : WalkSpeed;
    }
    if (a > 0 && a <= 180) {
        // For a cone of 90 degrees the limit is cos 45, about 0.71: a forward stick runs while its
        // sideways part stays within that. At 180 the limit is 1 and the whole front half runs.
        float limit = std::abs(std::cos(glm::radians((180 - a) / 2)));
        return std::abs(_JoyX) <= limit && _JoyY >= 0 && stick > kRunStickLength ? RunSpeed : WalkSpeed;
    }
    // Wider cones take in the front half and part of the back. At 270 the limit is about 0.71, so
    // the stick may point back to -0.71; at 360 every direction runs.
    float limit = std::abs(std::sin(glm::radians((180 - a) / 2)));
    bool inCone = _JoyY >= 0 || (std::abs(_JoyY) <= limit && _JoyY <= 0);
    return inCone && stick > kRunStickLength ? RunSpeed : WalkSpeed;
}

// Units differ here: _MoveVector and _PreviousVelocity are metres for this step, while Velocity
// and Speed are metres per second. Speed is chosen at the end, so the next step is the first to
// use it.
void PlayerController::ManagePlayermovement(float dt) {
    const auto& cc = *_CharacterController;
    bool slopeSliding = false;
    // Down a slope too steep to stand on, with growing strength.
    if (_SlopeAngle > cc.slopeLimit && DefaultMovement) {
        if (_SlopeMultiplier < kSlopeMultiplierMax) _SlopeMultiplier += kSlopeMultiplierStep;
        // The double cross product points downhill, with the sine of the slope as its length. A
        // normal of (0.6, 0.8, 0) gives (0.48, -0.36, 0) before the multiplier; the vertical part
        // is dropped below, leaving a sideways push.
        Vec3 target = glm::cross(glm::cross(kUp, _SlopeNormal), _SlopeNormal) * _SlopeMultiplier;
        _SlopeMoveVector = glm::mix(_SlopeMoveVector, target, kSlopeEase * dt);
        slopeSliding = true;
    } else {
        // The next slide starts weak again. The same value also sets the strength of the downward
        // push after the main move.
        _SlopeMultiplier = kSlopeMultiplierStep;
        _SlopeMoveVector = Vec3(0);
    }
    _SlopeMoveVector.y = 0;
    if (_PlayerState) _PlayerState->SlopeSliding = slopeSliding;

    // Ground movement: only the stick's direction counts, not how far it is pushed.
    if (DefaultMovement) {
        Vec3 wish = _InputManager ? _InputManager->MoveInput() : Vec3(0);
        // Lays the wish along the slope. As the result is normalised and only its x and z are used
        // later, going straight up a 30 degree slope covers ground at about 0.87 of Speed.
        if (_SlopeAngle > 0) wish -= _SlopeNormal * glm::dot(wish, _SlopeNormal);
        float l = glm::length(wish);
        _MoveVector = l > 1e-6f ? wish / l * dt * Speed : Vec3(0);
    }
    if (!(CanDefaultMove && !slopeSliding)) _MoveVector = Vec3(0);

    // Air control keeps the momentum and lets the stick add to it, up to a cap.
    if (_SlopeAngle < cc.slopeLimit && DefaultMovement) {
        if (_JoyX != 0 || _JoyY != 0) {
            Vec3 wish = clampLength(transform().right() * _JoyX + transform().forward() * _JoyY, 1.f) * Speed;
            // The cap applies to the whole vector, vertical speed included, so a fast fall leaves
            // less room for sideways speed.
            _PreviousVelocity = clampLength(Velocity + wish, RunSpeed + StrafeSpeed) * dt;
        } else {
            _PreviousVelocity = Velocity * dt;
        }
    } else {
        _PreviousVelocity = _MoveVector;
    }

    Vec3 source = IsGrounded && DefaultMovement ? _MoveVector : _PreviousVelocity;
    // Closes a share of the gap per step, 20% at a dt of 0.02, so starts and stops are eased. The
    // vertical part is left to jumps and gravity.
    Velocity.x = lerp(Velocity.x, source.x / dt, kSpeedEase * dt);
    Velocity.z = lerp(Velocity.z, source.z / dt, kSpeedEase * dt);
    // Blending from Velocity to Velocity plus the push simply adds a fraction of the push: 6% of
    // it per step at a dt of 0.02.
    if (slopeSliding) Velocity = glm::mix(Velocity, Velocity + _SlopeMoveVector, kSlopePush * dt);

    _CharacterController->move(Velocity * dt);
    // Keeps the body on the ground when walking down a slope.
    if (_SlopeAngle > 0 && DefaultMovement && !_Jump)
        _CharacterController->move(-kUp * _SlopeMultiplier * dt);

    // Gravity; the landing reset runs once per landing so a jump set on the ground is kept.
    if (!IsGrounded && DefaultMovement) {
        _VelocityReset = false;
        // Added after the move, so it first shows in the next step's movement.
        Velocity.y += Gravity * dt;
    } else if (IsGrounded && !_VelocityReset && DefaultMovement) {
        _Jump = false;
        _VelocityReset = true;
        Velocity.y = kLandingFallSpeed;
    }

    // _Landed becomes true on touching down after a fall longer than kLongFall, stays true on the
    // ground and clears in the air. The comparison covers both changes: grounded with a long fall
    // sets it, airborne without one clears it. It has to run before the timer below, which returns
    // to 0 on the landing step.
    bool longFall = !_Landed && FreeFallTimer > kLongFall;
    if (IsGrounded == longFall) _Landed = longFall;
    bool climbing = _PlayerState && _PlayerState->Climbing;
    // yVelocity still comes from the previous step here. Rising, climbing or standing restarts the
    // count, so only unbroken falling adds up.
    FreeFallTimer = !IsGrounded && !climbing && yVelocity <= 0 ? FreeFallTimer + dt : 0;

    if (DefaultMovement) {
        if (!IsGrounded) {
            // In the air the speed drifts towards the strafe speed, which lets a running jump keep
            // its pace for a moment; on the ground it switches at once.
            Speed = lerp(Speed, IsCrouching ? CrouchStrafeSpeed : StrafeSpeed, kSpeedEase * dt);
        } else {
            _AirJumps = AirJumps;
            Speed = IsCrouching ? CrouchSpeed : ChooseGroundSpeed();
        }
    }
}

void PlayerController::SetSphereCastPosition() {
    if (!_CharacterController) return;
    const auto& cc = *_CharacterController;
    Vec3 p = transform().position();
    // The centre of the capsule's lower sphere. With height 2, radius 0.5 and no centre offset it
    // lies 0.5 below the body's origin.
    SphereCastPosition = Vec3(p.x, p.y + cc.center.y - (cc.height * 0.5f - cc.radius), p.z);
}

void PlayerController::GetPlayerVelocity(float dt) {
    Vec3 p = transform().position();
    Vec3 d = p - _LastPlayerPos;
    // Rounded to hundredths so that tiny drift reads as exactly 0: 0.004 becomes 0 and 3.456
    // becomes 3.46. DoJump and the footsteps compare this value with 0.
    PlayerVelocity = static_cast<float>(std::nearbyint(glm::length(d) / dt * 100) / 100);
    xzPlayerVelocity = glm::length(Vec3(d.x, 0, d.z)) / dt;
    yVelocity = d.y / dt;
    _LastPlayerPos = p;
}

void PlayerController::CheckFrontCollision() {
    const auto& cc = *_CharacterController;
    FrontCollision = world()
                         .service<PhysicsWorld>()
                         .raycast(transform().position(), transform().forward(), cc.radius + 2 * cc.skinWidth,
                                  kDefaultRaycastLayers, QueryTriggers::Ignore)
                         .has_value();
}

void PlayerController::ManageCrouching(float dt) {
    auto& cc = *_CharacterController;
    float t = glm::min(1.f, kCrouchEase * dt);
    float height = lerp(cc.height, _TargetHeight, t);
    // Easing alone only creeps closer. Snapping within a millimetre lets the early return below
    // end the resizing.
    if (std::abs(height - _TargetHeight) < 1e-3f) height = _TargetHeight;
    if (_Cameratransform) {
        Vec3 local = _Cameratransform->localPosition();
        // Aims at the final height, not the capsule's current one, so the eyes ease once: a target
        // of 1.8 puts them 0.8 above the body's origin.
        _CameraPosition = Vec3(local.x, _TargetHeight * 0.5f - kEyeBelowTop, local.z);
        _Cameratransform->setLocalPosition(glm::mix(local, _CameraPosition, t));
    }
    if (height == cc.height) return;
    // The feet stay where they are while the capsule grows or shrinks.
    Vec3 p = transform().position();
    // The height of the feet. With the origin at 1.08, height 2 and skin 0.08 that is 0; shrinking
    // to 1.9 then puts the origin at 1.03.
    _PreviousYPosition = p.y - cc.height * 0.5f - cc.skinWidth;
    cc.height = height;
    _Playerposition = Vec3(p.x, _PreviousYPosition + height * 0.5f + cc.skinWidth, p.z);
    transform().setPosition(_Playerposition);
    // Shifts the reference by the same amount, so the next GetPlayerVelocity does not count the
    // crouch as movement.
    _LastPlayerPos.y += _Playerposition.y - p.y;
}

void PlayerController::Jump() {
    if (!CanDefaultJump) return;
    _Jump = true;
    // From a crouch the press only asks to stand up, unless JumpWhileCrouching is set; the jump
    // itself takes another press.
    if (IsCrouching && !JumpWhileCrouching) {
        Crouch();
        return;
    }
    DoJump();
}

void PlayerController::DoJump() {
    const float skin = _CharacterController ? _CharacterController->skinWidth : 0;
    const float slopeLimit = _CharacterController ? _CharacterController->slopeLimit : 45;
    // Too little headroom refuses ground and air jumps alike, before a sound is played or an air
    // jump is spent.
    if (AboveDistanceCheck < _InitialHeight * 0.5f + skin) return;
    // On ground at or beyond the slope limit, only a body standing still may jump.
    if (!(_SlopeAngle < slopeLimit) && PlayerVelocity != 0) return;
    if (IsGrounded) {
        if (_MovementAudioManager) _MovementAudioManager->PlayJumpSound();
        // Sets the vertical speed instead of adding to it, so an air jump cancels a fall
        // completely. Being above 0, it also makes the next CheckIfGrounded report the body as
        // airborne.
        Velocity.y = JumpVelocity;
    } else if (_AirJumps > 0) {
        if (_MovementAudioManager) _MovementAudioManager->PlayJumpSound();
        Velocity.y = JumpVelocity;
        // The count is refilled by any step that ends on the ground.
        --_AirJumps;
    }
}

void PlayerController::Crouch() {
    if (!IsCrouching) {
        StartCrouch();
        return;
    }
    const float skin = _CharacterController ? _CharacterController->skinWidth : 0;
    // Standing up needs room for the height regained: with 1.8 standing, 1 crouched and a skin of
    // 0.08 that is 0.88. With less, the body stays crouched and the press is dropped.
    if (AboveDistanceCheck >= _InitialHeight - CrouchHeight + skin) StopCrouch();
}

// The flags change at once, so the crouching speed applies from the next step, while
// ManageCrouching eases the capsule and camera towards the target.
void PlayerController::StartCrouch() {
    IsCrouching = true;
    _TargetHeight = CrouchHeight;
    if (_PlayerState) _PlayerState->Crouching = true;
}

void PlayerController::StopCrouch() {
    IsCrouching = false;
    if (_PlayerState) _PlayerState->Crouching = false;
    _TargetHeight = _InitialHeight;
}

}  // namespace hb
