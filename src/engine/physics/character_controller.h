// A capsule moved by code rather than by forces: `move` sweeps it through the world, sliding along what
// it meets and climbing steps up to `stepOffset`. The capsule stays upright whatever its object's rotation.
#pragma once

#include "engine/physics/collider.h"

namespace hb {

// Where the capsule touched something during the last move.
enum CollisionFlags : int {
    kCollidedNone = 0,
    kCollidedSides = 1 << 0,
    kCollidedAbove = 1 << 1,
    kCollidedBelow = 1 << 2,
};

class CharacterController : public Collider {
    HB_COMPONENT(CharacterController)
    float height = 2;  // including both caps
    float radius = 0.5f;
    float skinWidth = 0.08f;  // read by movement code for its probes; the capsule keeps a smaller gap itself
    float slopeLimit = 45;    // degrees: steeper ground is slid down rather than stood on
    float stepOffset = 0.3f;  // the highest ledge walked onto without a jump
    float minMoveDistance = 0;

    // Moves by `displacement` (world units) and returns where the capsule touched something. Call it from
    // fixedUpdate: the capsule is drawn interpolated between physics steps.
    int move(Vec3 displacement);
    bool isGrounded() const { return grounded_; }
    int collisionFlags() const { return flags_; }
    // Speed of the last move, units per second of game time.
    Vec3 velocity() const { return velocity_; }

    void awake() override;

  protected:
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
    ShapeKey shapeKey() const override { return {height, radius, center.x, center.y, center.z}; }
    bool upright() const override { return true; }

  private:
    bool grounded_ = false;
    int flags_ = kCollidedNone;
    Vec3 velocity_{0};
};

}  // namespace hb
