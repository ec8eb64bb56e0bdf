// Base of every shape that takes part in physics: static geometry, trigger volumes, the shapes of rigid
// bodies and the character capsule. A collider registers with its world's PhysicsWorld while it is
// enabled and follows its object's transform, scale included.
#pragma once

#include <array>
#include <memory>

#include "engine/core/math.h"
#include "engine/scene/component.h"

class btCollisionObject;
class btCollisionShape;

namespace hb {

class PhysicsWorld;
class Rigidbody;

// An axis-aligned box in world space.
struct Bounds {
    Vec3 min{0}, max{0};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    Vec3 closestPoint(Vec3 p) const { return glm::clamp(p, min, max); }
    bool contains(Vec3 p) const { return closestPoint(p) == p; }
};

class Collider : public Component {
  public:
    Collider();
    ~Collider() override;

    // Fields read from data files. Changes take effect at the next physics step or query.
    bool isTrigger = false;
    Vec3 center{0};  // in the object's local space

    // The world-space box around the shape; empty before the collider first registers.
    Bounds bounds() const;
    // The rigid body whose shape this collider is part of, when there is one.
    Rigidbody* attachedRigidbody() const { return body_; }
    PhysicsWorld* physics() const { return physics_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  protected:
    // Builds the shape at the given world scale. Sizes are in the object's local units.
    virtual std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const = 0;
    // Every value the shape is built from; a change rebuilds the shape.
    using ShapeKey = std::array<float, 8>;
    virtual ShapeKey shapeKey() const = 0;
    // True for shapes that keep their own world pose (the character capsule does not rotate).
    virtual bool upright() const { return false; }

  private:
    friend class PhysicsWorld;
    friend class CharacterController;
    PhysicsWorld* physics_ = nullptr;
    Rigidbody* body_ = nullptr;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> standalone_;  // null while part of a rigid body
    ShapeKey builtKey_{};
    Vec3 builtScale_{0};
    Vec3 placedPosition_{0};
    Quat placedRotation_{1, 0, 0, 0};
    bool dirty_ = true;
    bool moved_ = false;  // has moved since it was placed: treated as kinematic
};

// The fields every collider type lists for data files.
template <class C>
void describeColliderFields(TypeBuilder<C>& t) {
    t.field("isTrigger", static_cast<bool C::*>(&Collider::isTrigger))
        .field("center", static_cast<Vec3 C::*>(&Collider::center));
}

}  // namespace hb
