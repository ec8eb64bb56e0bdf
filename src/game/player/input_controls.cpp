/*
 * Looks up the engine controls among the world's services, adding them if absent, and returns a
 * wrapper holding references into them.
 */
#include "game/player/input_controls.h"

#include "engine/scene/field_codec.h"
#include "engine/scene/world.h"

namespace hb::game {

InputControls InputControls::of(World& world) {
    auto* kit = world.services().find<hb::InputControls>();
    if (!kit) kit = &world.services().emplace<hb::InputControls>();
    return InputControls(*kit);
}

}  // namespace hb::game
