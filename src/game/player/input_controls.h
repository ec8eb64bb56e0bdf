// The named touch controls as game code reads them: a thin face over the world's engine controls
// (which the on-screen stick, pad and buttons and the desktop's keys feed). It holds no state of its
// own; `canRun` is the engine controls' flag, so it lasts for the client's whole run.
//
//     auto controls = game::InputControls::of(world());
//     if (controls.Run() && controls.canRun) ...
#pragma once

#include "engine/core/math.h"
#include "engine/input/input_controls.h"

namespace hb {
class World;
}

namespace hb::game {

class InputControls {
  public:
    explicit InputControls(hb::InputControls& kit) : kit(kit), canRun(kit.canRun) {}
    // The world's controls; made when the world has none yet (tests without an interface).
    static InputControls of(World& world);

    Vec2 MoveInput() const { return kit.moveInput(); }
    Vec2 LookInput() const { return kit.lookInput(); }
    bool Moving() const { return kit.moving(); }
    bool Jump() const { return kit.downOrHeld(controls::kJump); }
    bool Reload() const { return kit.downOrHeld(controls::kReload); }
    bool Crouch() const { return kit.downOrHeld(controls::kCrouch); }
    bool Run() const { return kit.downOrHeld(controls::kRun); }
    bool Fire() const { return kit.fire(); }
    bool PickUp() const { return kit.pickUp(); }

    hb::InputControls& kit;
    bool& canRun;  // the player may sprint with the Run control
};

}  // namespace hb::game
