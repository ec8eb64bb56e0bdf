// Forces, velocities and teleports on a simulated body.
#include "engine/physics/rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace hb {

HB_DEFINE_COMPONENT(Rigidbody, "Rigidbody") {
    t.field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("constraints", &Rigidbody::constraints)
        .op("WakeUp", &Rigidbody::wakeUp);
}

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (physics_) physics_->remove(*this);
}

// No physics work happens here; the body joins the simulation in onEnable.
void Rigidbody::awake() {
    transform().interpolate = true;
}

void Rigidbody::onEnable() {
    // Nothing is registered in a world without a PhysicsWorld service, and velocity changes then
    // go to pendingVelocity_.
    if (auto* physics = world().services().find<PhysicsWorld>()) physics->add(*this);
}

void Rigidbody::onDisable() {
    if (physics_) physics_->remove(*this);
    // Clearing the pointer makes a second call harmless: onDestroy after onDisable, and the
    // destructor after either, find nothing left to remove.
    physics_ = nullptr;
}

void Rigidbody::onDestroy() {
    onDisable();
}

// Until a body exists this reports the pending value, so a velocity set early can be read back at
// once.
Vec3 Rigidbody::velocity() const {
    return body_ ? toHb(body_->getLinearVelocity()) : pendingVelocity_;
}

void Rigidbody::setVelocity(Vec3 v) {
    pendingVelocity_ = v;
    // A kinematic body has the value recorded but is not given it.
    if (body_ && !isKinematic) {
        body_->setLinearVelocity(toBt(v));
        body_->activate(true);
    }
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    // Gives the physics world a chance to build the body first, so a force added right after
    // enabling is not lost.
    if (physics_ && !body_) physics_->sync();
    if (isKinematic) return;
    if (!body_) {
        // Not simulated yet: an instant change still counts, a continuous force has nothing to act on.
        if (mode == ForceMode::Impulse) pendingVelocity_ += force / std::max(mass, 1e-4f);
        if (mode == ForceMode::VelocityChange) pendingVelocity_ += force;
        return;
    }
    // Bullet stores the inverse mass, and 0 there means an immovable body; m then becomes 0 and
    // the two mass-independent modes do nothing.
    double m = body_->getInvMass() > 0 ? 1 / body_->getInvMass() : 0;
    switch (mode) {
        case ForceMode::Force:
            body_->applyCentralForce(toBt(force));
            break;
        case ForceMode::Acceleration:
            // Bullet divides by mass, so multiplying first cancels it: an acceleration of 3 on a
            // mass of 2 is applied as a force of 6.
            body_->applyCentralForce(toBt(force) * m);
            break;
        case ForceMode::Impulse:
            body_->applyCentralImpulse(toBt(force));
            break;
        case ForceMode::VelocityChange:
            body_->applyCentralImpulse(toBt(force) * m);
            break;
    }
    // A sleeping body is skipped by the step, so it has to be woken for the force to show.
    body_->activate(true);
}

void Rigidbody::addExplosionForce(float force, Vec3 position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    Vec3 at = transform().position();
    float distance = glm::length(at - position);
    if (radius > 0 && distance > radius) return;
    // Linear falloff by the true distance: force 100 and radius 10 at distance 4 give 60.
    float strength = radius > 0 ? force * (1 - distance / radius) : force;
    // The lowered centre changes the direction alone; strength has already been taken from the
    // real position.
    Vec3 from = position - kUp * upwardsModifier;
    Vec3 away = at - from;
    float len = glm::length(away);
    // A body exactly at the centre has no direction to normalise, so it is pushed straight up.
    Vec3 dir = len > 1e-6f ? away / len : kUp;
    addForce(dir * strength, mode);
}

void Rigidbody::wakeUp() {
    if (body_) body_->activate(true);
}

}  // namespace hb
