// The player character's component types: the motor and its state, climbing, sliding, movement
// sounds, input, the first-person camera and body visuals, the on-screen buttons and the spectator.
#pragma once

namespace hb {

class ComponentRegistry;
void registerPlayerComponents(ComponentRegistry& registry);

}  // namespace hb
