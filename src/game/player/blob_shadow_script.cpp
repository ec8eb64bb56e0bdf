/*
 * Each update places the shadow object from a downward ray's hit point and normal and the
 * character's heading.
 */
#include "game/player/blob_shadow_script.h"

#include <cmath>

#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace hb {

HB_DEFINE_COMPONENT(BlobShadowScript, "BlobShadowScript") {
    t.field("blobShadowParent", &BlobShadowScript::blobShadowParent)
        .field("blobShadowParentOffset", &BlobShadowScript::blobShadowParentOffset)
        .field("layerMask", &BlobShadowScript::layerMask)
        .field("rayv", &BlobShadowScript::rayv);
}

// The ray starts rayv above the character's position, so ground level with that position still
// lies below its start.
void BlobShadowScript::update() {
    Object* shadow = blobShadowParent.get();
    auto* physics = world().services().find<PhysicsWorld>();
    if (!shadow || !physics) return;
    // The character's own body is on a layer the default mask skips.
    auto hit =
        physics->raycast(transform().position() + rayv, -kUp, kReach,
                         static_cast<unsigned>(layerMask) & kDefaultRaycastLayers, QueryTriggers::Ignore);
    if (!hit) {
        shadow->transform().setPosition(kParked);
        return;
    }
    shadow->transform().setPosition(hit->point + blobShadowParentOffset);
    Vec3 n = glm::normalize(hit->normal);
    // For unit vectors the cross product's length is the sine of the slope and the dot product its
    // cosine: a normal of (0.6, 0.8, 0) gives 0.6 and 0.8, about 37 degrees.
    Vec3 axis = glm::cross(kUp, n);
    float s = glm::length(axis);
    // On flat ground the axis has no length and can't be divided by it, so no tilt is used.
    Quat tilt = s > 1e-6f ? glm::angleAxis(std::atan2(s, glm::dot(kUp, n)), axis / s) : Quat(1, 0, 0, 0);
    // Only the heading is taken, so a leaning character doesn't tip the shadow.
    Vec3 e = transform().euler();
    shadow->transform().setRotation(tilt * glm::angleAxis(glm::radians(e.y), kUp));
}

}  // namespace hb
