// The result of a ray or sphere cast.
#pragma once

#include "engine/core/math.h"

namespace hb {

class Collider;
class Object;
class Rigidbody;

struct RaycastHit {
    Vec3 point{0};
    Vec3 normal{0, 1, 0};
    float distance = 0;
    Collider* collider = nullptr;
    Object* object = nullptr;
    Rigidbody* rigidbody = nullptr;  // the body that owns the collider, when there is one
};

}  // namespace hb
