/*
 * Each frame turns the motor's ground contact, measured speed and chosen Speed into movement
 * flags, unless sliding, climbing or slope sliding overrides them with Idle.
 */
#include "game/player/player_state.h"

#include <cmath>

#include "engine/scene/field_codec.h"
#include "engine/scene/object.h"
#include "game/player/player_controller.h"

namespace hb {

HB_DEFINE_COMPONENT(PlayerState, "PlayerState") {}

void PlayerState::awake() {
    _PlayerController = object().get<PlayerController>();
}

void PlayerState::update() {
    UpdateState();
}

void PlayerState::UpdateState() {
    const PlayerController* pc = _PlayerController;
    if (!pc) return;
    if (Sliding || Climbing || SlopeSliding) {
        Idle = true;
        InAir = Running = Walking = false;
        return;
    }
    // The measured speed is rounded half to even, so a body that just reaches walking pace counts.
    if (pc->IsGrounded && pc->WalkSpeed <= std::nearbyint(pc->xzPlayerVelocity)) {
        // With WalkSpeed 5, a measured 4.6 rounds to 5 and gets here; 4.5 rounds to 4 and does
        // not.
        InAir = false;
        Idle = false;
        // A Speed equal to neither setting leaves both flags as they were.
        if (pc->Speed == pc->WalkSpeed) {
            Walking = true;
            Running = false;
        } else if (pc->Speed == pc->RunSpeed) {
            Walking = false;
            Running = true;
        }
        if (Crouching) Walking = true;
        return;
    }
    Idle = pc->IsGrounded;
    InAir = !pc->IsGrounded;
    Running = Walking = false;
}

}  // namespace hb
