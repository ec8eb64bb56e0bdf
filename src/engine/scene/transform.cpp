/*
 * Derives world-space values on demand by recursing through the parents, so moving a parent needs
 * no update of its children and a query costs one step per ancestor. The world setters solve for
 * the local value that gives the wanted result. lookAt goes through setRotation, and drawMatrix
 * blends from the pose that snapshot() stored.
 */
#include "engine/scene/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/object.h"

namespace hb {

Vec3 Transform::position() const {
    const Object* p = owner_.parent();
    return p ? p->transform().transformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
    const Object* p = owner_.parent();
    return p ? p->transform().rotation() * localRotation_ : localRotation_;
}

// Multiplies per axis and ignores rotation, so shear from a turned child under an uneven scale
// shows up in worldMatrix alone.
Vec3 Transform::lossyScale() const {
    const Object* p = owner_.parent();
    return p ? p->transform().lossyScale() * localScale_ : localScale_;
}

void Transform::setPosition(Vec3 world) {
    const Object* p = owner_.parent();
    localPosition_ = p ? p->transform().inverseTransformPoint(world) : world;
}

void Transform::setRotation(Quat world) {
    const Object* p = owner_.parent();
    setLocalRotation(p ? glm::inverse(p->transform().rotation()) * world : world);
}

Mat4 Transform::localMatrix() const {
    Mat4 m = glm::translate(Mat4(1), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

Mat4 Transform::worldMatrix() const {
    const Object* p = owner_.parent();
    return p ? p->transform().worldMatrix() * localMatrix() : localMatrix();
}

void Transform::lookAt(Vec3 target, Vec3 up) {
    Vec3 dir = target - position();
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    // A near-parallel up would make the cross product vanish, so another axis stands in: looking
    // along +y takes kForward, since dir.z is 0.
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f)
        up = std::abs(dir.z) < 0.9f ? kForward : kRight;
    // Our forward is +z: build the basis directly.
    Vec3 right = glm::normalize(glm::cross(up, dir));
    Vec3 realUp = glm::cross(dir, right);
    glm::mat3 basis(right, realUp, dir);
    setRotation(glm::quat_cast(basis));
}

Mat4 Transform::drawMatrix(float alpha) const {
    if (!interpolate) return worldMatrix();
    Vec3 pos = glm::mix(previousPosition, position(), alpha);
    Quat rot = glm::slerp(previousRotation, rotation(), alpha);
    Mat4 m = glm::translate(Mat4(1), pos) * glm::mat4_cast(rot);
    return glm::scale(m, lossyScale());
}

}  // namespace hb
