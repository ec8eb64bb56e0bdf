/*
 * Copies the camera's local pitch, limited by BendFor, into the bone's local z angle each frame.
 */
#include "game/player/bone_rotator.h"

#include <cmath>

#include "engine/scene/field_codec.h"
#include "engine/scene/object.h"

namespace hb {

HB_DEFINE_COMPONENT(BoneRotator, "BoneRotator") {
    t.field("mouseLook", &BoneRotator::mouseLook);
}

float BoneRotator::BendFor(float p) {
    // A pitch of 70 becomes 50, and 300 becomes 320, which is the same as -40.
    if (p > 50 && p < 90) return 50;
    if (p > 90 && p < 320) return 320;
    return p;
}

void BoneRotator::lateUpdate() {
    Object* camera = mouseLook.get();
    if (!camera) return;
    // Brings a negative pitch into BendFor's range: -30 becomes 330.
    float p = std::fmod(camera->transform().localEuler().x + 360.f, 360.f);
    Vec3 e = transform().localEuler();
    transform().setLocalEuler({e.x, e.y, BendFor(p)});
}

}  // namespace hb
