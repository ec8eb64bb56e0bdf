// What a collision callback receives: the other side of the contact and where the two touch.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace hb {

class Collider;
class Object;
class Rigidbody;

struct ContactPoint {
    Vec3 point{0};
    Vec3 normal{0, 1, 0};  // points from the other collider towards the receiver
};

struct Collision {
    Collider* collider = nullptr;    // the other collider
    Object* object = nullptr;        // its object
    Rigidbody* rigidbody = nullptr;  // its body, when it has one
    Vec3 relativeVelocity{0};        // the other's velocity minus the receiver's
    Vec3 impulse{0};                 // total impulse the solver applied this step
    std::vector<ContactPoint> contacts;
};

}  // namespace hb
