// The character capsule's move: lift for steps, slide sideways, come back down.
//
// Each phase sweeps the capsule with Bullet and stops a small gap short of what it meets. Sweeps that
// start inside a surface go wrong (they report nothing or a useless normal), so the capsule is first
// pushed out of anything it overlaps, and it always keeps that gap afterwards.
#include "engine/physics/character_controller.h"

#include <btBulletCollisionCommon.h>

#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace hb {

namespace {

constexpr float kContactGap = 0.005f;  // metres kept between the capsule and what it touches
constexpr float kTiny = 1e-5f;         // metres: moves shorter than this are done
constexpr int kSlideIterations = 4;
constexpr float kFloorNormalY = 0.05f;  // a surface whose normal points up at least this much is below us

}  // namespace

HB_DEFINE_COMPONENT(CharacterController, "CharacterController") {
    t.field("center", static_cast<Vec3 CharacterController::*>(&Collider::center))
        .field("height", &CharacterController::height)
        .field("radius", &CharacterController::radius)
        .field("skinWidth", &CharacterController::skinWidth)
        .field("slopeLimit", &CharacterController::slopeLimit)
        .field("stepOffset", &CharacterController::stepOffset)
        .field("minMoveDistance", &CharacterController::minMoveDistance);
}

void CharacterController::awake() {
    transform().interpolate = true;
}

std::unique_ptr<btCollisionShape> CharacterController::makeShape(Vec3 scale) const {
    float across = std::max(scale.x, scale.z);
    float r = std::max(radius * across, 1e-3f);
    float cylinder = std::max(height * scale.y - 2 * r, 0.0f);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

int CharacterController::move(Vec3 displacement) {
    PhysicsWorld* physics = physics_;
    Transform& tr = transform();
    Vec3 start = tr.position();
    if (!physics || glm::length(displacement) < minMoveDistance) {
        if (!physics) tr.setPosition(start + displacement);
        flags_ = kCollidedNone;
        return flags_;
    }
    physics->sync();
    physics->syncCollider(*this);
    if (!standalone_ || !shape_) {
        tr.setPosition(start + displacement);
        return flags_ = kCollidedNone;
    }
    auto& shape = static_cast<const btConvexShape&>(*shape_);
    Vec3 scale = glm::abs(tr.lossyScale());
    Vec3 offset = center * scale;
    Vec3 pos = start + offset;
    pos += physics->depenetrate(*standalone_, pos, kContactGap);

    float cosLimit = std::cos(glm::radians(glm::clamp(slopeLimit, 0.0f, 90.0f)));
    int flags = kCollidedNone;
    auto classify = [&](Vec3 n) {
        if (n.y > kFloorNormalY) return kCollidedBelow;
        if (n.y < -kFloorNormalY) return kCollidedAbove;
        return kCollidedSides;
    };
    // Moves along `way`, stopping short of the first surface; returns the hit, if any, and the part of
    // the way left over.
    auto advance = [&](Vec3 way, Vec3& left) -> std::optional<PhysicsWorld::SweepHit> {
        left = Vec3(0);
        float len = glm::length(way);
        if (len < kTiny) return std::nullopt;
        auto hit = physics->sweep(shape, standalone_.get(), pos, pos + way);
        if (!hit) {
            pos += way;
            return std::nullopt;
        }
        Vec3 dir = way / len;
        float travelled = std::max(0.0f, hit->fraction * len - kContactGap);
        pos += dir * travelled;
        left = dir * (len - travelled);
        return hit;
    };

    Vec3 horizontal(displacement.x, 0, displacement.z);
    float rise = std::max(displacement.y, 0.0f);
    float fall = std::max(-displacement.y, 0.0f);
    // Lift by the step height first so that a low ledge passes under the capsule; the drop at the end
    // puts it back on whatever lies below.
    float lift = grounded_ && glm::length(horizontal) > kTiny ? std::max(stepOffset * scale.y, 0.0f) : 0.0f;

    Vec3 left;
    float upStart = pos.y;
    if (auto hit = advance(kUp * (rise + lift), left); hit && rise > 0) flags |= classify(hit->normal);
    float climbed = pos.y - upStart;
    float lifted = std::max(0.0f, climbed - rise);

    // Slides along `way` from where the capsule is, wall by wall.
    auto slide = [&](Vec3 way) {
        int sideFlags = kCollidedNone;
        for (int i = 0; i < kSlideIterations && glm::length(way) > kTiny; ++i) {
            auto hit = advance(way, left);
            if (!hit) break;
            Vec3 n = hit->normal;
            bool walkable = n.y >= cosLimit;
            sideFlags |= walkable ? kCollidedSides : classify(n);
            if (walkable) {
                // A ramp: follow its surface, upwards included.
                way = left - n * glm::dot(left, n);
            } else {
                // A wall or a slope too steep to climb: slide along it without gaining height.
                Vec3 flat(n.x, 0, n.z);
                float fl = glm::length(flat);
                way = left;
                if (fl > kTiny) way -= (flat / fl) * glm::dot(left, flat / fl);
                way.y = std::min(way.y, 0.0f);
            }
        }
        return sideFlags;
    };
    auto across = [](Vec3 a, Vec3 b) { return glm::length(Vec3(b.x - a.x, 0, b.z - a.z)); };

    Vec3 liftedStart = pos;
    int sideFlags = slide(horizontal);
    if (lifted > kTiny && across(liftedStart, pos) < glm::length(horizontal) - kTiny) {
        // The lifted capsule was stopped: a low ceiling ahead (a beam to crouch under) may leave room
        // only at the height the body walks at, so try the way again without the lift.
        Vec3 liftedEnd = pos;
        int liftedFlags = sideFlags;
        pos = liftedStart - kUp * lifted;
        sideFlags = slide(horizontal);
        if (across(liftedStart, pos) > across(liftedStart, liftedEnd) + kTiny) {
            lifted = 0;
        } else {
            pos = liftedEnd;
            sideFlags = liftedFlags;
        }
    }
    flags |= sideFlags;

    Vec3 way = -kUp * (fall + lifted);
    for (int i = 0; i < kSlideIterations && glm::length(way) > kTiny; ++i) {
        auto hit = advance(way, left);
        if (!hit) break;
        Vec3 n = hit->normal;
        flags |= classify(n);
        if (n.y >= cosLimit) break;          // standing ground: stay put
        way = left - n * glm::dot(left, n);  // too steep: slide down along it
        if (way.y > 0) way.y = 0;
    }

    flags_ = flags;
    grounded_ = (flags & kCollidedBelow) != 0;
    tr.setPosition(pos - offset);
    physics->placeStandalone(*this);
    float dt = world().inFixedStep() ? world().fixedDeltaTime() : world().deltaTime();
    velocity_ = dt > 0 ? (tr.position() - start) / dt : Vec3(0);
    return flags_;
}

}  // namespace hb
