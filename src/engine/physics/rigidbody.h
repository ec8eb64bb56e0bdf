// A simulated body: the colliders of its object (triggers excepted) become its shape, the physics step
// moves it, and its object's transform follows. A kinematic body is moved by its transform instead and
// pushes dynamic bodies out of its way.
#pragma once

#include <memory>

#include "engine/core/math.h"
#include "engine/scene/component.h"

class btRigidBody;
class btCompoundShape;

namespace hb {

class PhysicsWorld;

enum class ForceMode { Force, Impulse, Acceleration, VelocityChange };

// Axes a body may not move along or turn about.
enum RigidbodyConstraints : int {
    kFreezeNone = 0,
    kFreezePositionX = 1 << 0,
    kFreezePositionY = 1 << 1,
    kFreezePositionZ = 1 << 2,
    kFreezeRotationX = 1 << 3,
    kFreezeRotationY = 1 << 4,
    kFreezeRotationZ = 1 << 5,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
};

class Rigidbody : public Component {
    HB_COMPONENT(Rigidbody)
    Rigidbody();
    ~Rigidbody() override;

    // Fields read from data files; changes apply at the next physics step.
    float mass = 1;  // kilograms
    float drag = 0;  // fraction of linear speed lost per second, roughly
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    int constraints = kFreezeNone;  // RigidbodyConstraints bits

    Vec3 velocity() const;
    void setVelocity(Vec3 v);

    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    // A push away from `position` that fades to nothing at `radius` (full strength everywhere for radius 0).
    // `upwardsModifier` lowers the apparent centre of the blast, so bodies are thrown upwards as well.
    void addExplosionForce(float force, Vec3 position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);
    void wakeUp();

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    friend class PhysicsWorld;
    PhysicsWorld* physics_ = nullptr;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    // Values set before the body exists, handed to it when it is built.
    Vec3 pendingVelocity_{0};
    Vec3 pendingAngular_{0};
    // The pose last written to the transform: a different pose means someone moved the object.
    Vec3 writtenPosition_{0};
    Quat writtenRotation_{1, 0, 0, 0};
    float builtMass_ = -1;
    bool builtKinematic_ = false;
    bool dirty_ = true;
};

}  // namespace hb
