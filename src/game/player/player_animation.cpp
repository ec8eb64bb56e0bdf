/*
 * Picks animation numbers from the motor's state and the stick every frame and writes them to the
 * animator. The death and laugh animations take over by setting activeLaugh, which makes the
 * per-frame update return early, so nothing overwrites their base number. That hold lasts until
 * ReloadAnimationSettings clears the flag and restores the layer weights.
 */
#include "game/player/player_animation.h"

#include <array>

#include "engine/animation/animator.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "game/player/input_controls.h"
#include "game/player/player_controller.h"

namespace hb {

template <>
struct EnumNames<PlayerAnimation::WeaponPose> {
    // The names stand in the order of the enum's values, 0 to 6, so a new pose has to be added at
    // the same position in both.
    static constexpr std::array<std::string_view, 7> names{"None",    "Knife", "Rifle",   "Pistol",
                                                           "Shotgun", "Melee", "Revolver"};
};

HB_DEFINE_COMPONENT(PlayerAnimation, "PlayerAnimation") {
    t.field("animator", &PlayerAnimation::animator)
        .field("weaponType", &PlayerAnimation::weaponType)
        .field("activeControl", &PlayerAnimation::activeControl)
        .op("PlayDeathAnimation", &PlayerAnimation::PlayDeathAnimation)
        .op("PlayLaughAnimation", &PlayerAnimation::PlayLaughAnimation)
        .op("ReloadAnimationSettings", &PlayerAnimation::ReloadAnimationSettings);
}

void PlayerAnimation::awake() {
    playerController = object().get<PlayerController>();
    if (!animator) animator = object().getInChildren<Animator>(true);
}

PlayerAnimation::Parameters PlayerAnimation::Choose(bool crouching, bool grounded, bool running, float x,
                                                    float y, int previousSub) {
    // The stick's single-precision values are compared with double-precision thresholds.
    const double dx = x, dy = y;
    if (crouching) {
        int sub = dy > 0.2 ? 1 : dy < -0.2 ? -1 : dx < -0.2 ? 2 : dx > 0.2 ? 3 : 0;
        return {4, sub};
    }
    // Keeps the direction the body had when it left the ground, whatever the stick does in the
    // air.
    if (!grounded) return {3, previousSub};
    if (running) return {7, 0};
    if (dy > 0.2) return {1, dx < -0.35 ? 5 : dx > 0.35 ? 4 : 1};
    if (dy < -0.2) return {1, dx < -0.3 ? 7 : dx > 0.3 ? 6 : -1};
    if (dx < -0.2) return {1, 2};
    if (dx > 0.2) return {1, 3};
    return {0, 0};
}

void PlayerAnimation::PlayerAnimationsUpdate() {
    Animator* a = animator.get();
    if (!a || activeLaugh) return;
    a->setInteger("WeaponType", static_cast<int>(weaponType));
    if (!activeControl || !playerController) {
        // Without control the model idles; SubAnimation keeps its last value.
        a->setInteger("BaseAnimation", 0);
        return;
    }
    Vec2 move = game::InputControls::of(world()).MoveInput();
    Parameters p = Choose(playerController->IsCrouching, playerController->IsGrounded,
                          playerController->IsRunning(), move.x, move.y, a->getInteger("SubAnimation"));
    a->setInteger("BaseAnimation", p.base);
    a->setInteger("SubAnimation", p.sub);
}

// Gives the first layer full weight and mutes the second, so the held animation is not mixed with
// that layer. The flag is set even when there is no animator.
void PlayerAnimation::holdLayers(int base) {
    activeLaugh = true;
    if (Animator* a = animator.get()) {
        if (a->layerCount() > 0) a->setLayerWeight(0, 1);
        if (a->layerCount() > 1) a->setLayerWeight(1, 0);
        a->setInteger("BaseAnimation", base);
    }
}

void PlayerAnimation::PlayDeathAnimation() {
    holdLayers(kDead);
}

void PlayerAnimation::PlayLaughAnimation() {
    holdLayers(kLaugh);
}

void PlayerAnimation::ReloadAnimationSettings() {
    activeLaugh = false;
    if (Animator* a = animator.get())
        for (int i = 0; i < a->layerCount() && i < 2; ++i) a->setLayerWeight(i, 1);
}

}  // namespace hb
