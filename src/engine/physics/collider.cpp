// Registration of colliders with their world's physics while they are enabled.
#include "engine/physics/collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace hb {

Collider::Collider() = default;

Collider::~Collider() {
    // PhysicsWorld lists its colliders by raw pointer, so one that dies while still registered
    // must leave that list here.
    if (physics_) physics_->remove(*this);
}

void Collider::onEnable() {
    if (auto* physics = world().services().find<PhysicsWorld>()) physics->add(*this);
}

void Collider::onDisable() {
    if (physics_) physics_->remove(*this);
    physics_ = nullptr;
}

void Collider::onDestroy() {
    onDisable();
}

Bounds Collider::bounds() const {
    if (!shape_) return {};
    Vec3 p = transform().transformPoint(center);
    Quat q = upright() ? Quat(1, 0, 0, 0) : transform().rotation();
    // A standalone shape reports the pose last handed to Bullet, which can lag the transform until
    // the next sync; one that is part of a body uses its transform as it is now.
    if (standalone_) {
        p = placedPosition_;
        q = placedRotation_;
    }
    btVector3 lo, hi;
    shape_->getAabb(toBt(p, q), lo, hi);
    return {toHb(lo), toHb(hi)};
}

}  // namespace hb
