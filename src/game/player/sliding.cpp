/*
 * Runs a slide through the _Slide switch: CheckForSlide sets it, update counts the timer down,
 * reports to PlayerState and takes the stick's say away, and fixedUpdate adds the fading push to
 * the motor's Velocity. Time and push run only while the motor reports IsCrouching, so the crouch
 * must have begun by the next update or the slide ends there.
 */
#include "game/player/sliding.h"

#include "engine/scene/field_codec.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "game/player/input_manager.h"
#include "game/player/player_controller.h"
#include "game/player/player_state.h"

namespace hb {

HB_DEFINE_COMPONENT(Sliding, "Sliding") {
    t.field("SlidingVelocity", &Sliding::SlidingVelocity)
        .field("SlideDuration", &Sliding::SlideDuration)
        .field("EndOfSlideCancelsCrouch", &Sliding::EndOfSlideCancelsCrouch)
        .field("CanSlide", &Sliding::CanSlide)
        .op("CheckForSlide", &Sliding::CheckForSlide)
        .op("CancelSlide", &Sliding::CancelSlide);
}

void Sliding::awake() {
    _PlayerController = object().get<PlayerController>();
    _PlayerState = object().get<PlayerState>();
    _InputManager = object().get<InputManager>();
    _SlideTimer = SlideDuration;
}

void Sliding::start() {
    CanSlide = true;
    _SlideTimer = SlideDuration;
}

void Sliding::CheckForSlide() {
    if (!CanSlide || _Slide || !_PlayerController) return;
    // With RunSpeed 8 the measured speed must exceed 8 * 0.75 = 6, so a walk at 5 starts no slide.
    _Slide = _PlayerController->xzPlayerVelocity > _PlayerController->RunSpeed * kSlideSpeedShare &&
             _PlayerController->IsGrounded;
}

void Sliding::CancelSlide() {
    _Slide = false;
    _SlideTimer = SlideDuration;
    standUp();
}

void Sliding::standUp() {
    if (!_PlayerController) return;
    _PlayerController->Crouch();
    // A slide that ends under a low bar cannot stand up yet; the body rises once it is clear.
    _StandWhenClear = _PlayerController->IsCrouching;
}

void Sliding::update() {
    if (!_PlayerController || !_InputManager) return;
    float joyX = _InputManager->JoyX(), joyY = _InputManager->JoyY();
    // The direction freezes when the slide starts.
    if (!(joyX == 0 && joyY == 0) && !_Slide) {
        Vec3 d = transform().right() * joyX + transform().forward() * joyY;
        // Normalizing a near-zero vector would give NaN, so the last good direction is kept
        // instead.
        if (glm::length(d) > 1e-6f) _SlideDirection = glm::normalize(d);
    }

    if (!_Slide) {
        if (_PlayerState) _PlayerState->Sliding = false;
    } else {
        if (_PlayerController->IsCrouching) {
            _SlideTimer -= world().deltaTime();
            if (_PlayerState) _PlayerState->Sliding = true;
        }
        if (_SlideTimer <= 0 || !_PlayerController->IsCrouching) {
            if (_PlayerState) _PlayerState->Sliding = false;
            _Slide = false;
            _SlideTimer = SlideDuration;
            if (EndOfSlideCancelsCrouch) {
                if (_PlayerController->IsCrouching)
                    standUp();
                else
                    _PlayerController->Crouch();
            }
        }
    }
    // A new slide or a body already upright drops the pending request; otherwise standing is tried
    // again each frame.
    if (_StandWhenClear) {
        if (_Slide || !_PlayerController->IsCrouching)
            _StandWhenClear = false;
        else
            standUp();
    }

    if (_Slide) {
        _PlayerController->CanDefaultMove = false;
        _Reset = false;
    } else if (!_Reset) {
        // _Reset hands control back once per slide, so a false that climbing writes outside a
        // slide is not overwritten every frame.
        _PlayerController->CanDefaultMove = true;
        _Reset = true;
    }

    // CanDefaultMove is already false for this frame; the next update gives it back.
    if (_Slide && _PlayerController->FrontCollision) CancelSlide();
}

void Sliding::fixedUpdate() {
    if (!_Slide || !_PlayerController || !_PlayerController->IsCrouching || !_PlayerController->IsGrounded)
        return;
    // The push fades linearly: with 0.45 of 0.9 seconds left the share is 0.5, adding 1.2 * 0.5 =
    // 0.6 this step. A zero duration gives no push rather than a division by zero.
    float share = SlideDuration > 0 ? _SlideTimer / SlideDuration : 0;
    _PlayerController->Velocity += _SlideDirection * SlidingVelocity * share;
}

}  // namespace hb
