/*
 * Adds Animator and ClipPlayer to the registry it is given, keeping no state of its own.
 */
#include "engine/animation/animation_components.h"

#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/scene/registry.h"

namespace hb {

void registerAnimationComponents(ComponentRegistry& registry) {
    registry.add<Animator>();
    registry.add<ClipPlayer>();
}

}  // namespace hb
