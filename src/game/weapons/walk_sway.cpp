/*
 * Moves its object around a resting point on two sine waves driven by one running phase. Each
 * physics step scales the phase speeds, samples the waves, picks the target and then chooses the
 * speed and amplitude for the next step, so a change between standing, walking and running reaches
 * the wave one step later. The local position is eased toward the target last.
 */
#include "game/weapons/walk_sway.h"

#include <cmath>

#include "engine/scene/field_codec.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "game/player/input_controls.h"
#include "game/player/player_controller.h"

namespace hb {

namespace {
constexpr float kTwoPi = 6.2831855f;
}

HB_DEFINE_COMPONENT(WalkSway, "WalkSway") {
    using W = WalkSway;
    t.field("walkBobbingSpeed", &W::walkBobbingSpeed)
        .field("runBobbingSpeed", &W::runBobbingSpeed)
        .field("idleBobbingSpeed", &W::idleBobbingSpeed)
        .field("bobbingAmount", &W::bobbingAmount)
        .field("smooth", &W::smooth)
        .field("midpointY", &W::midpointY)
        .field("midpoint", &W::midpoint);
}

void WalkSway::awake() {
    motor_ = object().root().get<PlayerController>();
}

void WalkSway::fixedUpdate() {
    midpoint.y = midpointY;
    float step = world().fixedDeltaTime();
    // Off normal speed the phase steps follow the physics step, so the sway keeps its pace on screen.
    if (world().timeScale() != 1) {
        // With a physics step of 0.01 s the factor is 0.01 / 0.02 = 0.5, so 0.21 per step becomes
        // 0.105 and twice as many steps cover the same phase.
        float factor = step / kBaseStep;
        tempWalkSpeed = walkBobbingSpeed * factor;
        tempRunSpeed = runBobbingSpeed * factor;
        tempIdleSpeed = idleBobbingSpeed * factor;
    } else if (tempWalkSpeed != walkBobbingSpeed || tempRunSpeed != runBobbingSpeed ||
               tempIdleSpeed != idleBobbingSpeed) {
        tempWalkSpeed = walkBobbingSpeed;
        tempRunSpeed = runBobbingSpeed;
        tempIdleSpeed = idleBobbingSpeed;
    }

    waveslice = std::sin(2 * timer);
    waveslice2 = std::sin(timer);
    timer += bobbingSpeed;
    // One subtraction is enough while a step adds less than a full turn: 6.2 + 0.35 = 6.55 wraps
    // to about 0.27.
    if (timer > kTwoPi) timer -= kTwoPi;

    // Without a controller at the root the holder counts as grounded, so it still sways.
    bool grounded = !motor_ || motor_->IsGrounded;
    // The sine is exactly zero at phase 0, as on the first step. This branch also takes z from the
    // midpoint, which the grounded branch then carries along unchanged.
    if (waveslice == 0) {
        currentPosition = midpoint;
    } else if (grounded) {
        currentPosition = {waveslice2 * BobbingAmount + midpoint.x, waveslice * BobbingAmount + midpoint.y,
                           currentPosition.z};
    }  // in the air the target stays where it was

    if (motor_ && motor_->IsRunning()) {
        bobbingSpeed = tempRunSpeed;
        BobbingAmount = bobbingAmount;
    } else if (!game::InputControls::of(world()).Moving()) {
        bobbingSpeed = tempIdleSpeed;
        BobbingAmount = kIdleShare * bobbingAmount;
    } else {
        bobbingSpeed = tempWalkSpeed;
        BobbingAmount = bobbingAmount;
    }

    // The weight is a share of the remaining distance: a step of 0.02 with smooth at 1 closes 2
    // percent of it.
    transform().setLocalPosition(glm::mix(transform().localPosition(), currentPosition, step * smooth));
}

}  // namespace hb
