// Where an object is: position, rotation and scale relative to its parent.
#pragma once

#include "engine/core/math.h"

namespace hb {

class Object;

class Transform {
  public:
    explicit Transform(Object& owner) : owner_(owner) {}

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    void setLocalRotation(Quat q) { localRotation_ = glm::normalize(q); }
    void setLocalScale(Vec3 s) { localScale_ = s; }
    void setLocalEuler(Vec3 degrees) { setLocalRotation(quatFromEuler(degrees)); }
    Vec3 localEuler() const { return eulerFromQuat(localRotation_); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void setPosition(Vec3 world);
    void setRotation(Quat world);
    Vec3 euler() const { return eulerFromQuat(rotation()); }
    void setEuler(Vec3 degrees) { setRotation(quatFromEuler(degrees)); }

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }

    Mat4 localMatrix() const;
    Mat4 worldMatrix() const;
    Vec3 transformPoint(Vec3 local) const { return Vec3(worldMatrix() * Vec4(local, 1)); }
    Vec3 inverseTransformPoint(Vec3 world) const {
        return Vec3(glm::inverse(worldMatrix()) * Vec4(world, 1));
    }

    void translate(Vec3 delta) { setPosition(position() + delta); }
    void rotate(Vec3 eulerDegrees) { setLocalRotation(localRotation_ * quatFromEuler(eulerDegrees)); }
    void lookAt(Vec3 target, Vec3 up = kUp);

    // Smooth drawing between physics steps: objects moved in the physics step are drawn between the
    // pose of the previous step and this one.
    bool interpolate = false;
    Vec3 previousPosition{0};
    Quat previousRotation{1, 0, 0, 0};
    void snapshot() {
        previousPosition = position();
        previousRotation = rotation();
    }
    // The world matrix to draw with, `alpha` of the way from the previous step's pose to this one.
    Mat4 drawMatrix(float alpha) const;

    Object& object() const { return owner_; }

  private:
    Object& owner_;
    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};
};

}  // namespace hb
