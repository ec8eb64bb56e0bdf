// Box, sphere and capsule shapes.
#include "engine/physics/primitive_colliders.h"

#include <btBulletCollisionCommon.h>

#include "engine/physics/bullet_math.h"
#include "engine/scene/field_codec.h"

namespace hb {

// Turns each collider's local dimensions and its object's scale into a Bullet shape that the
// caller owns, and lists each component's fields. Each makeShape takes absolute dimensions and
// bounds them from below, so a zero size still yields a shape.
template <>
struct EnumNames<CapsuleCollider::Axis> {
    static constexpr std::array<std::string_view, 3> names{"X", "Y", "Z"};
};

namespace {

constexpr float kSmallest = 1e-4f;  // metres: a shape never shrinks to nothing

}  // namespace

HB_DEFINE_COMPONENT(BoxCollider, "BoxCollider") {
    describeColliderFields(t);
    t.field("size", &BoxCollider::size);
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(Vec3 scale) const {
    // Bullet wants half extents: size 2 at scale 3 gives 3.
    Vec3 half = glm::max(glm::abs(size) * scale * 0.5f, Vec3(kSmallest));
    auto box = std::make_unique<btBoxShape>(toBt(half));
    // A Bullet box holds its margin inside its extents, so this leaves the outer size unchanged.
    box->setMargin(kShapeMargin);
    return box;
}

HB_DEFINE_COMPONENT(SphereCollider, "SphereCollider") {
    describeColliderFields(t);
    t.field("radius", &SphereCollider::radius);
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(Vec3 scale) const {
    float s = std::max({scale.x, scale.y, scale.z});
    return std::make_unique<btSphereShape>(std::max(std::abs(radius) * s, kSmallest));
}

HB_DEFINE_COMPONENT(CapsuleCollider, "CapsuleCollider") {
    describeColliderFields(t);
    t.field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(Vec3 scale) const {
    int axis = static_cast<int>(direction);
    float along = scale[axis];
    // Wraps round to the other two axes: for Y (1) they are 2 and 0.
    float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    // Bullet's capsule height leaves out the caps, so both radii come off below: the default
    // radius 0.5 and height 2 at scale (1, 3, 2) give r = 1 and cylinder = 6 - 2 = 4.
    float r = std::max(std::abs(radius) * across, kSmallest);
    // A capsule shorter than its two caps is a sphere.
    float cylinder = std::max(std::abs(height) * along - 2 * r, 0.0f);
    switch (direction) {
        case Axis::X:
            return std::make_unique<btCapsuleShapeX>(r, cylinder);
        case Axis::Z:
            return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        // Y, the axis of Bullet's plain capsule.
        default:
            return std::make_unique<btCapsuleShape>(r, cylinder);
    }
}

}  // namespace hb
