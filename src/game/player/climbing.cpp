/*
 * Takes the motor over from PlayerController while the character is on a climbable surface. Each
 * update probes for the surface, builds a velocity from the stick, writes it to the controller and
 * switches the controller's default movement off or back on. SphereCastFront runs last and
 * measures the gap ahead, which the next frame's probe uses as its reach.
 */
#include "game/player/climbing.h"

#include <cmath>

#include "engine/physics/character_controller.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "game/player/input_manager.h"
#include "game/player/movement_audio_manager.h"
#include "game/player/player_controller.h"
#include "game/player/player_state.h"

namespace hb {

namespace {
constexpr float kSidewaysShare = 0.3f;  // sideways climbing is this part of the stick
constexpr float kProbeMargin = 0.001f;  // metres added to the capsule radius
constexpr float kClimbJumpUp = 2;       // how much more up than away a climb jump pushes
}  // namespace

HB_DEFINE_COMPONENT(Climbing, "Climbing") {
    t.field("ClimbingSpeed", &Climbing::ClimbingSpeed)
        .field("ClimbJumpVelocity", &Climbing::ClimbJumpVelocity)
        .field("ClimbingLayer", &Climbing::ClimbingLayer)
        .field("CanClimb", &Climbing::CanClimb)
        .op("ClimbJump", &Climbing::ClimbJump);
}

void Climbing::awake() {
    _PlayerState = object().get<PlayerState>();
    _PlayerController = object().get<PlayerController>();
    _InputManager = object().get<InputManager>();
    _CharacterController = object().get<CharacterController>();
    _MovementAudioManager = object().get<MovementAudioManager>();
}

void Climbing::update() {
    // PlayerState and MovementAudioManager are optional and checked where they are used; these
    // three are not.
    if (!_PlayerController || !_CharacterController || !_InputManager) return;
    if (CanClimb) CheckForClimbing();
    if (_Climbing) SetClimbingMovementVector();
    SetClimbingVelocity();
    SetDefaultMovement();
    SphereCastFront();
}

void Climbing::CheckForClimbing() {
    const auto& cc = *_CharacterController;
    _RayCastPosition = _PlayerController->SphereCastPosition - kUp * (cc.radius / 3);
    auto hit = world().service<PhysicsWorld>().sphereCast(
        _RayCastPosition, cc.radius + kProbeMargin, transform().forward(), FrontDistanceCheck,
        static_cast<unsigned>(ClimbingLayer), QueryTriggers::Ignore);
    if (!hit) {
        _HitNormal = Vec3(0);
        _Climbing = false;
        return;
    }
    // Perpendicular to the normal, so it runs along the surface; facing a vertical wall square on,
    // it points straight up.
    _Dir = glm::cross(transform().right(), hit->normal);
    _HitNormal = hit->normal;
    Vec3 move = _InputManager->MoveInput();
    // 180 degrees is straight into the surface, 90 along it. An idle stick counts as 90, so it
    // doesn't start a climb from the ground.
    NormalAngle = glm::length(move) > 0
                      ? glm::degrees(std::acos(glm::clamp(
                            glm::dot(glm::normalize(move), glm::normalize(hit->normal)), -1.f, 1.f)))
                      : 90;
    bool crouched = _PlayerController->IsCrouching;
    // In the air a character who isn't crouching holds on whatever the stick does.
    if (_PlayerController->IsGrounded)
        _Climbing = NormalAngle > 90 && !crouched;  // the stick must push into the surface
    else if (!crouched)
        _Climbing = true;
}

void Climbing::SetClimbingMovementVector() {
    float skin = _CharacterController->skinWidth;
    float joyY = _InputManager->JoyY();
    // Close under a ceiling only upward input is dropped, so climbing down still works.
    float vertical = _PlayerController->AboveDistanceCheck < 2 * skin && joyY > 0 ? 0 : joyY;
    Vec3 v = transform().right() * (_InputManager->JoyX() * kSidewaysShare) + _Dir * vertical;
    float l = glm::length(v);
    // Keeps diagonals from being faster: full stick both ways on a wall faced square on gives a
    // length of about 1.04, scaled back to 1.
    if (l > 1) v /= l;
    _ClimbingMovement = v * ClimbingSpeed;
}

// The jump push is added every frame until climbing ends, then cleared so it can't carry into the
// next climb. Off the surface Velocity is left alone.
void Climbing::SetClimbingVelocity() {
    if (_Climbing)
        _PlayerController->Velocity = _ClimbingMovement + _ClimbJumpVector;
    else
        _ClimbJumpVector = Vec3(0);
}

void Climbing::SetDefaultMovement() {
    if (_Climbing) {
        _Reset = false;
        _PlayerController->DefaultMovement = _PlayerController->CanDefaultMove =
            _PlayerController->CanDefaultJump = false;
        if (_PlayerState) _PlayerState->Climbing = true;
    } else if (!_Reset) {
        // Hand the motor back once, so other writers of these flags are not overridden every frame.
        _PlayerController->DefaultMovement = _PlayerController->CanDefaultMove =
            _PlayerController->CanDefaultJump = true;
        if (_PlayerState) _PlayerState->Climbing = false;
        _Reset = true;
    }
}

void Climbing::SphereCastFront() {
    const auto& cc = *_CharacterController;
    auto hit = world().service<PhysicsWorld>().raycast(transform().position(), transform().forward(),
                                                       cc.radius + cc.skinWidth, kDefaultRaycastLayers,
                                                       QueryTriggers::Ignore);
    // A hit 0.35 m away with a radius of 0.3 leaves a gap of 0.05; with nothing in reach the gap
    // counts as one skin width.
    FrontDistanceCheck = hit ? glm::length(hit->point - transform().position()) - cc.radius : cc.skinWidth;
}

void Climbing::ClimbJump() {
    if (!_Climbing) return;
    if (_MovementAudioManager) _MovementAudioManager->PlayJumpSound();
    // Set, not added, so repeated presses don't build up. With a ClimbJumpVelocity of 3, a
    // vertical wall gives 3 away and 6 up.
    _ClimbJumpVector = (_HitNormal + kUp * kClimbJumpUp) * ClimbJumpVelocity;
}

}  // namespace hb
