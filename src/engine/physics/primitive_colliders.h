// The simple collider shapes: box, sphere and capsule. Sizes are in the object's local units and grow
// with its scale.
#pragma once

#include "engine/physics/collider.h"

namespace hb {

class BoxCollider : public Collider {
    HB_COMPONENT(BoxCollider)
    Vec3 size{1};

  protected:
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
    ShapeKey shapeKey() const override { return {size.x, size.y, size.z, center.x, center.y, center.z}; }
};

// A sphere grows with the largest axis of its object's scale.
class SphereCollider : public Collider {
    HB_COMPONENT(SphereCollider)
    float radius = 0.5f;

  protected:
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
    ShapeKey shapeKey() const override { return {radius, center.x, center.y, center.z}; }
};

// A capsule along one local axis; height includes both caps.
class CapsuleCollider : public Collider {
    HB_COMPONENT(CapsuleCollider)
    enum class Axis { X, Y, Z };
    float radius = 0.5f;
    float height = 2;
    Axis direction = Axis::Y;

  protected:
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
    ShapeKey shapeKey() const override {
        return {radius, height, static_cast<float>(direction), center.x, center.y, center.z};
    }
};

}  // namespace hb
