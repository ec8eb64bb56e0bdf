// Conversions between our vector types and Bullet's. Only the physics sources include this, so Bullet's
// headers stay out of everyone else's.
#pragma once

#include <btBulletCollisionCommon.h>

#include "engine/core/math.h"

namespace hb {

inline btVector3 toBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 toHb(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline btQuaternion toBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat toHb(const btQuaternion& q) {
    return Quat(static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()),
                static_cast<float>(q.z()));
}
inline btTransform toBt(Vec3 position, Quat rotation) {
    return btTransform(toBt(rotation), toBt(position));
}

// How a collision object is tied back to its component (stored in its user index).
enum BulletOwner : int { kOwnerNone = 0, kOwnerCollider = 1, kOwnerBody = 2 };

// Contact and sweep margin for our shapes: small, so that thin objects and tight gaps behave as drawn.
inline constexpr double kShapeMargin = 0.001;

}  // namespace hb
