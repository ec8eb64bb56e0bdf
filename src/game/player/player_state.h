// The local player's movement flags, read by animation, sounds and weapon sway. The motor writes
// SlopeSliding and Crouching, climbing and sliding write Climbing and Sliding; the rest follow from
// the motor's speed each frame.
#pragma once

#include "engine/scene/component.h"

namespace hb {

class PlayerController;

class PlayerState final : public Component {
    HB_COMPONENT(PlayerState)

    // The player rig's fields keep their established names, leading underscore and all.
    // NOLINTBEGIN(bugprone-reserved-identifier)
    PlayerController* _PlayerController = nullptr;
    // NOLINTEND(bugprone-reserved-identifier)
    bool Idle = false;
    bool Walking = false;
    bool Running = false;
    bool SlopeSliding = false;
    bool Sliding = false;
    bool Climbing = false;
    bool Crouching = false;
    bool InAir = false;

    void awake() override;
    void update() override;
    // The frame's flags from the motor's state (update calls it; tests may too).
    void UpdateState();
};

}  // namespace hb
