// One world's physics: steps the simulation in each fixed step, keeps colliders and bodies in step with
// their objects, delivers trigger and collision callbacks, and answers ray, sphere and overlap queries.
//
//     auto& physics = PhysicsWorld::install(world);  // a service of the world and one of its systems
//     if (auto hit = physics.raycast(eye, forward, 200)) hit->object->sendMessage("Hit");
#pragma once

#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/collision.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/raycast_hit.h"
#include "engine/scene/handle.h"
#include "engine/scene/world.h"

class btCollisionObject;
class btConvexShape;
class btDiscreteDynamicsWorld;

namespace hb {

class CharacterController;
class Collider;
class ComponentRegistry;
class Rigidbody;

// Every physics component type, for data files.
void registerPhysicsComponents(ComponentRegistry& registry);

class PhysicsWorld : public System {
  public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;

    // Creates the world's physics service and registers it as a system.
    static PhysicsWorld& install(World& world);

    World& world() const { return world_; }
    Vec3 gravity() const { return gravity_; }

    // --- Queries. A ray or cast misses a volume that it starts inside. ---
    static constexpr float kMaxDistance = 100000;  // metres; "infinite" casts are cut here
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = kMaxDistance,
                                      LayerMask mask = kDefaultRaycastLayers,
                                      QueryTriggers triggers = QueryTriggers::Collide);
    // Every hit along the ray, nearest first.
    std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance = kMaxDistance,
                                       LayerMask mask = kDefaultRaycastLayers,
                                       QueryTriggers triggers = QueryTriggers::Collide);
    std::optional<RaycastHit> linecast(Vec3 from, Vec3 to, LayerMask mask = kDefaultRaycastLayers,
                                       QueryTriggers triggers = QueryTriggers::Collide);
    // A sphere swept along the direction; `distance` is how far its centre travelled.
    std::optional<RaycastHit> sphereCast(Vec3 origin, float radius, Vec3 direction,
                                         float maxDistance = kMaxDistance,
                                         LayerMask mask = kDefaultRaycastLayers,
                                         QueryTriggers triggers = QueryTriggers::Collide);
    // Colliders that touch or lie within the sphere.
    std::vector<Collider*> overlapSphere(Vec3 center, float radius, LayerMask mask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::Collide);
    bool checkSphere(Vec3 center, float radius, LayerMask mask = kAllLayers,
                     QueryTriggers triggers = QueryTriggers::Ignore) {
        return !overlapSphere(center, radius, mask, triggers).empty();
    }

    // Queries see colliders added, removed or changed at once, but objects moved by code only from the
    // next physics step on, which keeps a query from walking every transform. syncTransforms brings every
    // collider and body to its object's pose now.
    void syncTransforms();
    void sync();

    // System.
    void fixedStep(float dt) override;

    // Used by the components themselves.
    void add(Collider& collider);
    void remove(Collider& collider);
    void add(Rigidbody& body);
    void remove(Rigidbody& body);
    // A convex sweep for the character capsule: the nearest surface that `shape` meets on its way from
    // `from` to `to`, ignoring `self` and triggers. Fraction along the way, or nullopt.
    struct SweepHit {
        float fraction;
        Vec3 normal;
        Vec3 point;
        Collider* collider;
    };
    std::optional<SweepHit> sweep(const btConvexShape& shape, const btCollisionObject* self, Vec3 from,
                                  Vec3 to, LayerMask mask = kAllLayers);
    // Pushes a collision object at `position` out of every solid it overlaps, leaving `gap` between them;
    // returns the total correction.
    Vec3 depenetrate(btCollisionObject& self, Vec3 position, float gap, int iterations = 4);

  private:
    friend class CharacterController;
    struct Impl;
    struct PairState {
        Handle<Collider> a, b;
        bool seen = false;
    };
    using PairKey = std::pair<const Collider*, const Collider*>;

    void syncCollider(Collider& c);
    void rebuildShape(Collider& c, Vec3 scale);
    void placeStandalone(Collider& c);
    void attach(Collider& c, Rigidbody* body);
    void syncBody(Rigidbody& b);
    void applySettings(Rigidbody& b);
    void rebuildBody(Rigidbody& b);
    void writeBackBodies();
    void detectTriggers();
    void detectCollisions();
    void dropPairsOf(const Collider& c);
    void deliverTrigger(Collider& receiverSide, Collider& other, void (Component::*fn)(Collider&));
    void deliverCollision(Collider& receiverSide, const Collision& c,
                          void (Component::*fn)(const Collision&));

    World& world_;
    std::unique_ptr<Impl> impl_;
    Vec3 gravity_{0, -9.81f, 0};
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::map<PairKey, PairState> triggerPairs_;
    std::map<PairKey, PairState> collisionPairs_;
};

}  // namespace hb
