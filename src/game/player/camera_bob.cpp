/*
 * Remembers the local position at awake and closes part of the gap to it each physics step.
 */
#include "game/player/camera_bob.h"

#include "engine/scene/field_codec.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace hb {

HB_DEFINE_COMPONENT(CameraBob, "CameraBob") {
    t.field("smooth", &CameraBob::smooth);
}

void CameraBob::awake() {
    player = &object().root();
    midpoint = transform().localPosition();
}

void CameraBob::fixedUpdate() {
    // With a step of 0.02 s and smooth 1, 2% of the gap closes per step; the clamp keeps a large
    // smooth from overshooting.
    float t = glm::clamp(world().fixedDeltaTime() * smooth, 0.f, 1.f);
    transform().setLocalPosition(glm::mix(transform().localPosition(), midpoint, t));
}

}  // namespace hb
