// The simulation, the bookkeeping that keeps Bullet's objects in step with ours, and the callbacks.
#include "engine/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <set>

#include "engine/physics/bullet_math.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"

namespace hb {

namespace {

// Contacts closer than this count as touching (Bullet keeps points a little apart in its manifolds).
constexpr double kTouchDistance = 0.001;
// A sweep whose direction is this close to parallel with the surface (cosine to its normal) slides on.
constexpr double kGrazing = 1e-3;

// The user index says which type the user pointer holds, so it has to be tested before the cast.
// An object with neither owner kind yields null, and accepts and PenetrationCallback then skip it.
Object* objectOf(const btCollisionObject* o) {
    if (o->getUserIndex() == kOwnerCollider) return &static_cast<Collider*>(o->getUserPointer())->object();
    if (o->getUserIndex() == kOwnerBody) return &static_cast<Rigidbody*>(o->getUserPointer())->object();
    return nullptr;
}

// The collider that a hit on `o` belongs to; `shape` is the leaf shape that was met, when known.
Collider* colliderOf(const btCollisionObject* o, const btCollisionShape* shape, int childIndex = -1) {
    // A standalone object belongs to exactly one collider. A body shares one Bullet object among
    // several, so there the leaf shape decides, then the child index.
    if (o->getUserIndex() == kOwnerCollider) return static_cast<Collider*>(o->getUserPointer());
    if (o->getUserIndex() != kOwnerBody) return nullptr;
    // rebuildShape stores the collider in each shape it builds, while the compound made in
    // rebuildBody carries no user pointer. Being handed the compound itself therefore falls
    // through to the child index.
    if (shape && shape->getUserPointer()) return static_cast<Collider*>(shape->getUserPointer());
    auto* compound = static_cast<const btCompoundShape*>(o->getCollisionShape());
    // An index that names no child falls back to the first one, so a hit on a body with several
    // shapes but no usable index is credited to child 0.
    if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) childIndex = 0;
    if (compound->getNumChildShapes() == 0) return nullptr;
    return static_cast<Collider*>(compound->getChildShape(childIndex)->getUserPointer());
}

bool isTriggerObject(const btCollisionObject* o) {
    return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// Whether a query with this mask and trigger choice may meet the object.
bool accepts(const btCollisionObject* o, LayerMask mask, QueryTriggers triggers) {
    Object* obj = objectOf(o);
    if (!obj || !inMask(mask, obj->layer())) return false;
    return triggers == QueryTriggers::Collide || !isTriggerObject(o);
}

// Vectors too short to have a direction become exactly zero instead of dividing by almost nothing.
// The casts compare the result with Vec3(0) to turn such input away.
Vec3 safeDirection(Vec3 d) {
    float len = glm::length(d);
    return len > 1e-9f ? d / len : Vec3(0);
}

struct RayCallback : btCollisionWorld::RayResultCallback {
    LayerMask mask;
    QueryTriggers triggers;
    bool all;
    btVector3 from, to;
    std::vector<RaycastHit> hits;
    std::vector<double> fractions;

    RayCallback(LayerMask m, QueryTriggers t, bool a, btVector3 f, btVector3 e)
        : mask(m), triggers(t), all(a), from(f), to(e) {}
    // Overriding this replaces Bullet's own group and mask test, so queries are ruled by object
    // layers and the trigger choice alone. The same holds for the other callbacks here.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    // The returned fraction tells Bullet how far along the ray it still has to look. Returning
    // m_closestHitFraction unchanged discards a hit or keeps the search open; returning the hit's
    // own fraction cuts off everything behind it.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const btCollisionObject* o = r.m_collisionObject;
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        // For a body, Bullet puts the compound's child index in m_triangleIndex. For a standalone
        // mesh the same field is a triangle number, which says nothing about the collider, so -1
        // is passed instead.
        Collider* c = colliderOf(o, nullptr, o->getUserIndex() == kOwnerBody ? child : -1);
        if (!c) return m_closestHitFraction;
        btVector3 n =
            normalInWorldSpace ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RaycastHit hit;
        hit.point = toHb(from.lerp(to, r.m_hitFraction));
        hit.normal = safeDirection(toHb(n));
        // Fractions run from 0 at `from` to 1 at `to`: on a 10 unit ray, a hit at fraction 0.25
        // lies 2.5 units out.
        hit.distance = static_cast<float>((to - from).length() * r.m_hitFraction);
        hit.collider = c;
        hit.object = &c->object();
        hit.rigidbody = c->attachedRigidbody();
        if (all) {
            hits.push_back(hit);
            fractions.push_back(r.m_hitFraction);
            m_collisionObject = o;
            return m_closestHitFraction;  // keep looking
        }
        // The closest-hit search holds one entry at most. A later report replaces it, because
        // Bullet passes on only hits nearer than m_closestHitFraction.
        hits.assign(1, hit);
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = o;
        return r.m_hitFraction;
    }
};

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    LayerMask mask;
    QueryTriggers triggers;
    const btCollisionObject* self;
    btVector3 direction;
    bool missStartOverlap;
    std::optional<PhysicsWorld::SweepHit> best;

    // The direction is normalized here, so callers must not pass a zero motion: sweep returns
    // early when both ends are equal, and sphereCast when its direction or distance is zero.
    SweepCallback(LayerMask m, QueryTriggers t, const btCollisionObject* s, btVector3 d, bool missStart)
        : mask(m), triggers(t), self(s), direction(d.normalized()), missStartOverlap(missStart) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != self && accepts(o, mask, triggers);
    }
    // Keeps the nearest surface that really opposes the motion. Walking level over a floor with
    // normal (0, 1, 0) gives a dot product of 0, which is above -0.001, so the floor is passed
    // over; meeting a wall head on gives -1 and counts. Without that test a capsule resting on the
    // ground could be stopped by it on every sweep.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btCollisionObject* o = r.m_hitCollisionObject;
        btVector3 n =
            normalInWorldSpace ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A surface the shape is already leaving does not stop it. A cast that starts inside a volume does
        // not meet it (Bullet reports those at fraction 0); the character, which starts touching, does.
        // Grazing contacts (moving along a surface) do not stop it either.
        if (n.normalized().dot(direction) > -kGrazing || (missStartOverlap && r.m_hitFraction <= 0))
            return m_closestHitFraction;
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = colliderOf(o, nullptr, o->getUserIndex() == kOwnerBody ? child : -1);
        if (!c) return m_closestHitFraction;
        best = PhysicsWorld::SweepHit{static_cast<float>(r.m_hitFraction), safeDirection(toHb(n)),
                                      toHb(r.m_hitPointLocal), c};
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
};

// Collects what a contact test touches, one entry per collider.
bool isMover(const Collider& c);

// Whether what the collision object holds moves by itself: a rigid body, or a collider of a
// character or of an object with a body.
bool holdsMover(const btCollisionObject* o) {
    // A rigid body counts without looking at its shapes, which spares the collider lookup. The
    // rest is left to isMover, declared above and defined next to the trigger code that shares it.
    if (o->getUserIndex() == kOwnerBody) return true;
    auto* c = colliderOf(o, nullptr);
    return c && isMover(*c);
}

struct TouchCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self;
    LayerMask mask;
    QueryTriggers triggers;
    bool moversOnly = false;  // meets only things that move by themselves
    std::vector<Collider*> found;

    TouchCallback(const btCollisionObject* s, LayerMask m, QueryTriggers t) : self(s), mask(m), triggers(t) {}
    // The tests run from cheap to costly and all before Bullet compares shapes. `self` must be
    // left out, or an object already in the world would be found touching itself.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != self && accepts(o, mask, triggers) && (!moversOnly || holdsMover(o));
    }
    // Called for each contact point, so one collider can come up many times. The return value is
    // not used to narrow the search: unlike the ray and sweep callbacks, this one wants everything
    // that touches.
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > kTouchDistance) return 0;
        // Bullet may hand the two objects over in either order, so the side that is not `self` is
        // picked by comparison, together with the index that belongs to it.
        bool selfFirst = w0->getCollisionObject() == self;
        const btCollisionObjectWrapper* other = selfFirst ? w1 : w0;
        Collider* c =
            colliderOf(other->getCollisionObject(), other->getCollisionShape(), selfFirst ? index1 : index0);
        // A mesh or a pair of flat faces reports several points for one collider; the linear
        // search keeps the first and drops the rest.
        if (c && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
};

// Finds the deepest overlap of `self` with a solid: the push that separates them.
struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self;
    // Overlap is a negative distance. Starting from 0 means that separated or just touching pairs
    // never register, and a value still at 0 afterwards tells depenetrate that the spot is free.
    double deepest = 0;
    btVector3 push{0, 0, 0};

    explicit PenetrationCallback(const btCollisionObject* s) : self(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != self && !isTriggerObject(o) && objectOf(o);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        double d = cp.getDistance();
        // Only a deeper point replaces the current one: after -0.01 and then -0.03, the push is
        // 0.03 long along the second point's normal. Pushes are not added up, as several points on
        // one wall would then move the shape too far.
        if (d >= deepest) return 0;
        deepest = d;
        // The normal points from the second object to the first.
        btVector3 n = w0->getCollisionObject() == self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        push = n * -d;
        return 0;
    }
};

}  // namespace

// Member order is a dependency order. Each part is built from those above it, and since C++
// destroys members in reverse, the dynamics world goes first while its solver, broadphase and
// dispatcher still exist.
struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
};

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(std::make_unique<Impl>()) {
    impl_->dynamics.setGravity(toBt(gravity_));
}

PhysicsWorld::~PhysicsWorld() {
    // Components may outlive this service while their world shuts down: cut them loose first.
    for (Rigidbody* b : bodies_) {
        // Bullet's world holds plain pointers to these objects, so each one is taken out before it
        // is freed. The body goes before its compound because it points at that shape.
        if (b->body_) impl_->dynamics.removeRigidBody(b->body_.get());
        b->body_.reset();
        b->compound_.reset();
        b->physics_ = nullptr;
    }
    for (Collider* c : colliders_) {
        if (c->standalone_) impl_->dynamics.removeCollisionObject(c->standalone_.get());
        c->standalone_.reset();
        c->body_ = nullptr;
        // With this pointer cleared, the collider's later onDisable or destructor does not call
        // into a world that is gone.
        c->physics_ = nullptr;
    }
}

// Colliders look the service up in onEnable and stay unregistered when it is not there. Install
// the physics before enabling the components that need it.
PhysicsWorld& PhysicsWorld::install(World& world) {
    auto& physics = world.services().emplace<PhysicsWorld>(world);
    world.addSystem(physics);
    return physics;
}

// --- Registration ---

void PhysicsWorld::add(Collider& c) {
    // A second add is ignored, since a duplicate entry would put the shape into its body's
    // compound twice and survive a single remove.
    if (std::find(colliders_.begin(), colliders_.end(), &c) != colliders_.end()) return;
    colliders_.push_back(&c);
    c.physics_ = this;
    // Nothing is built yet. The flag makes the next sync or step create the shape and its Bullet
    // object, so fields set between enabling and that moment are already in effect.
    c.dirty_ = true;
}

// Order matters throughout: leave the list, take the Bullet object out, rebuild the body without
// this collider, and only then free the shape that all of them pointed at. The pairs go last, so
// exit callbacks run when the collider has already left the simulation.
void PhysicsWorld::remove(Collider& c) {
    auto it = std::find(colliders_.begin(), colliders_.end(), &c);
    if (it == colliders_.end()) return;
    colliders_.erase(it);
    if (c.standalone_) impl_->dynamics.removeCollisionObject(c.standalone_.get());
    c.standalone_.reset();
    if (Rigidbody* b = c.body_) {
        c.body_ = nullptr;
        rebuildBody(*b);  // at once: the body's shape still points at this collider's
    }
    c.shape_.reset();
    c.dirty_ = true;
    dropPairsOf(c);
}

void PhysicsWorld::add(Rigidbody& b) {
    if (std::find(bodies_.begin(), bodies_.end(), &b) != bodies_.end()) return;
    bodies_.push_back(&b);
    b.physics_ = this;
    b.dirty_ = true;
    // Colliders of this object that were enabled earlier may stand alone as static shapes. Marking
    // them dirty makes syncCollider look for a body again and join them to this one.
    for (Collider* c : colliders_)
        if (&c->object() == &b.object()) c->dirty_ = true;
}

void PhysicsWorld::remove(Rigidbody& b) {
    auto it = std::find(bodies_.begin(), bodies_.end(), &b);
    if (it == bodies_.end()) return;
    bodies_.erase(it);
    if (b.body_) {
        // The velocities outlive the Bullet body, so that a body registered again carries on at
        // the speed it had.
        b.pendingVelocity_ = toHb(b.body_->getLinearVelocity());
        b.pendingAngular_ = toHb(b.body_->getAngularVelocity());
        impl_->dynamics.removeRigidBody(b.body_.get());
    }
    b.body_.reset();
    b.compound_.reset();
    // The colliders stay registered. With the link cut and the flag set, the next sync gives each
    // its own standalone object, or joins it to another body of the same object.
    for (Collider* c : colliders_) {
        if (c->body_ == &b) {
            c->body_ = nullptr;
            c->dirty_ = true;
        }
    }
}

// --- Keeping Bullet in step ---

namespace {

Vec3 absScale(const Transform& t) {
    return glm::abs(t.lossyScale());
}

}  // namespace

// Colliders come before bodies because syncing them can change which shapes a body has. This full
// pass compares every transform and setting, and fixedStep runs it on both sides of the
// simulation.
void PhysicsWorld::syncTransforms() {
    for (size_t i = 0; i < colliders_.size(); ++i) syncCollider(*colliders_[i]);
    for (Rigidbody* b : bodies_) syncBody(*b);
}

// The cheaper pass for queries and character moves: it handles only what is flagged dirty. A
// transform or field that changed without setting the flag is picked up by syncTransforms at the
// next step.
void PhysicsWorld::sync() {
    for (size_t i = 0; i < colliders_.size(); ++i)
        if (colliders_[i]->dirty_) syncCollider(*colliders_[i]);
    for (Rigidbody* b : bodies_)
        if (b->dirty_) syncBody(*b);
}

// Two levels of work: a change of key, scale or flag rebuilds the shape and attaches it afresh,
// while a mere change of pose only moves the standalone object. Calling it with nothing changed
// costs just the comparisons.
void PhysicsWorld::syncCollider(Collider& c) {
    Vec3 scale = absScale(c.transform());
    Collider::ShapeKey key = c.shapeKey();
    // The switch is folded into the last slot of the key. Where that slot holds 0, as in the mesh
    // collider's key, turning the trigger on makes it 0.5, which no longer equals builtKey_.
    key.back() += c.isTrigger ? 0.5f : 0;  // a trigger switch rebuilds too
    if (c.dirty_ || key != c.builtKey_ || scale != c.builtScale_) {
        c.dirty_ = false;
        c.builtKey_ = key;
        c.builtScale_ = scale;
        rebuildShape(c, scale);
        Rigidbody* body = nullptr;
        // Triggers and characters keep an object of their own even when their object has a rigid
        // body. A trigger must not give the body a solid shape, and a character is placed by its
        // own move.
        bool canJoinBody = !c.isTrigger && !dynamic_cast<CharacterController*>(&c);
        if (canJoinBody)
            for (Rigidbody* b : bodies_)
                if (&b->object() == &c.object()) body = b;
        attach(c, body);
        return;
    }
    // A collider that is part of a body has no object to place here: it moves with the compound,
    // which syncBody and the simulation take care of.
    if (c.standalone_) {
        // An upright shape ignores its object's rotation, so its center is scaled and added
        // without being turned. placeStandalone uses the same formula; if the two differed, the
        // collider would look moved at every sync.
        Vec3 p = c.upright() ? c.transform().position() + c.center * scale
                             : c.transform().transformPoint(c.center);
        Quat q = c.upright() ? Quat(1, 0, 0, 0) : c.transform().rotation();
        if (p != c.placedPosition_ || q != c.placedRotation_) {
            if (!c.moved_) {
                // Something moves this "static" collider (a door, an animated hit box): from now on it is
                // kinematic, so bodies resting on it wake and the broadphase treats it as moving.
                c.moved_ = true;
                // Attaching again creates a new Bullet object, because the kinematic flag and the
                // broadphase group are chosen there. This happens once; later moves take the other
                // branch.
                attach(c, nullptr);
            } else {
                placeStandalone(c);
            }
        }
    }
}

// Builds the new shape, then detaches the old one from whatever uses it before the final
// assignment frees it. The collider ends up belonging to nothing, so syncCollider has to call
// attach right afterwards. makeShape may return null, as an empty mesh does.
void PhysicsWorld::rebuildShape(Collider& c, Vec3 scale) {
    auto shape = c.makeShape(scale);
    if (shape) shape->setUserPointer(&c);
    // The old shape may still be part of a body or an object in the world; swap it out before it goes.
    if (c.standalone_) {
        impl_->dynamics.removeCollisionObject(c.standalone_.get());
        c.standalone_.reset();
    }
    if (c.body_) {
        Rigidbody* b = c.body_;
        // The link is cleared before the rebuild because rebuildBody gathers every collider that
        // still names the body, and the shape about to be freed must not be among them.
        c.body_ = nullptr;
        rebuildBody(*b);
    }
    c.shape_ = std::move(shape);
}

// Puts a collider either into a body's compound or into the world as an object of its own, never
// both. A collider without a shape gets neither, and a body it used to belong to is rebuilt
// without it.
void PhysicsWorld::attach(Collider& c, Rigidbody* body) {
    if (c.standalone_) {
        impl_->dynamics.removeCollisionObject(c.standalone_.get());
        c.standalone_.reset();
    }
    Rigidbody* old = c.body_;
    c.body_ = c.shape_ ? body : nullptr;
    if (old && old != c.body_) rebuildBody(*old);
    if (c.body_) {
        rebuildBody(*c.body_);
        return;
    }
    if (!c.shape_) return;
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(c.shape_.get());
    obj->setUserPointer(&c);
    obj->setUserIndex(kOwnerCollider);
    // A collider that has moved once stays kinematic, as nothing here resets moved_. Characters
    // are kinematic from the start because code moves them.
    bool kinematic = c.moved_ || dynamic_cast<CharacterController*>(&c) != nullptr;
    int flags = kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    // Triggers stay in the world as ordinary objects but take no part in contact response.
    // isTriggerObject reads this same flag back to tell them from solids.
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj->setCollisionFlags(flags);
    if (kinematic) obj->setActivationState(DISABLE_DEACTIVATION);
    int group = kinematic ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::StaticFilter;
    // All bits except the static one: the broadphase makes no pairs of standalone colliders when
    // either is static, which saves work on a map full of fixed geometry. Triggers do not depend
    // on those pairs, as detectTriggers runs its own contact test.
    int mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
    c.standalone_ = std::move(obj);
    impl_->dynamics.addCollisionObject(c.standalone_.get(), group, mask);
    placeStandalone(c);
}

// Also called by the character at the end of its move. Recording the pose here lets the next
// syncCollider find nothing to do, and gives bounds() the pose Bullet really has.
void PhysicsWorld::placeStandalone(Collider& c) {
    if (!c.standalone_) return;
    Vec3 scale = absScale(c.transform());
    c.placedPosition_ =
        c.upright() ? c.transform().position() + c.center * scale : c.transform().transformPoint(c.center);
    c.placedRotation_ = c.upright() ? Quat(1, 0, 0, 0) : c.transform().rotation();
    btTransform t = toBt(c.placedPosition_, c.placedRotation_);
    c.standalone_->setWorldTransform(t);
    c.standalone_->setInterpolationWorldTransform(t);
    // The broadphase keeps a box for each object. Without this update, queries and sweeps would go
    // on looking for the collider where it was.
    impl_->dynamics.updateSingleAabb(c.standalone_.get());
}

// Makes the Bullet body anew from the colliders that currently name it. It is the single way to
// change a body's shapes, mass or kinematic state, so all of these take the same path and the
// velocity is carried across through the pending fields.
void PhysicsWorld::rebuildBody(Rigidbody& b) {
    btDiscreteDynamicsWorld& dyn = impl_->dynamics;
    if (b.body_) {
        b.pendingVelocity_ = toHb(b.body_->getLinearVelocity());
        b.pendingAngular_ = toHb(b.body_->getAngularVelocity());
        dyn.removeRigidBody(b.body_.get());
        b.body_.reset();
    }
    b.compound_ = std::make_unique<btCompoundShape>(false);
    Vec3 scale = absScale(b.transform());
    for (Collider* c : colliders_) {
        if (c->body_ != &b || !c->shape_) continue;
        // Children are offset but not turned, and the compound's origin is the object's position.
        // Bullet takes that origin as the centre of mass, so a collider set off to one side does
        // not shift it.
        b.compound_->addChildShape(btTransform(btQuaternion::getIdentity(), toBt(c->center * scale)),
                                   c->shape_.get());
    }
    // The built values are recorded even when no body results. Otherwise syncBody would rebuild a
    // body without shapes at every step.
    b.dirty_ = false;
    b.builtMass_ = b.mass;
    b.builtKinematic_ = b.isKinematic;
    if (b.compound_->getNumChildShapes() == 0) return;  // a body needs a shape to take part

    // Bullet reads a mass of 0 as immovable, which suits kinematic bodies. A dynamic body given 0
    // or less is raised to 0.0001 so that it still falls and collides.
    double mass = b.isKinematic ? 0.0 : std::max(static_cast<double>(b.mass), 1e-4);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) b.compound_->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.compound_.get(), inertia);
    b.body_ = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *b.body_;
    body.setUserPointer(&b);
    body.setUserIndex(kOwnerBody);
    btTransform t = toBt(b.transform().position(), b.transform().rotation());
    body.setWorldTransform(t);
    body.setInterpolationWorldTransform(t);
    if (b.isKinematic) {
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setActivationState(DISABLE_DEACTIVATION);
    }
    // The flag has to be set before addRigidBody, which otherwise hands the world's gravity to the
    // new body.
    if (!b.useGravity) body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    dyn.addRigidBody(&body);
    if (!b.useGravity) body.setGravity(btVector3(0, 0, 0));
    if (!b.isKinematic) {
        body.setLinearVelocity(toBt(b.pendingVelocity_));
        body.setAngularVelocity(toBt(b.pendingAngular_));
    }
    // Remembers the pose the body was built at, so that syncBody does not take it for a move made
    // by code.
    b.writtenPosition_ = b.transform().position();
    b.writtenRotation_ = b.transform().rotation();
    applySettings(b);
}

void PhysicsWorld::syncBody(Rigidbody& b) {
    if (b.dirty_ || b.mass != b.builtMass_ || b.isKinematic != b.builtKinematic_) rebuildBody(b);
    if (!b.body_) return;
    btRigidBody& body = *b.body_;
    Vec3 p = b.transform().position();
    Quat q = b.transform().rotation();
    // Kinematic bodies follow their transform at each sync and are never written back, so data
    // flows one way: from the object to Bullet.
    if (b.isKinematic) {
        btTransform t = toBt(p, q);
        body.setWorldTransform(t);
        body.setInterpolationWorldTransform(t);
        impl_->dynamics.updateSingleAabb(&body);
        return;
    }
    if (p != b.writtenPosition_ || q != b.writtenRotation_) {
        // Moved by code since the last step: the body jumps there.
        btTransform t = toBt(p, q);
        body.setWorldTransform(t);
        body.setInterpolationWorldTransform(t);
        impl_->dynamics.updateSingleAabb(&body);
        body.activate(true);
        b.writtenPosition_ = p;
        b.writtenRotation_ = q;
    }
    applySettings(b);
}

// Copies the fields that can change without a rebuild. Damping is a fraction per second: a drag of
// 1 gives 1 - 1/e, about 0.63, so about 37% of the speed is left after a second. Negative drag
// counts as 0.
void PhysicsWorld::applySettings(Rigidbody& b) {
    if (!b.body_ || b.isKinematic) return;
    btRigidBody& body = *b.body_;
    bool gravityOff = (body.getFlags() & BT_DISABLE_WORLD_GRAVITY) != 0;
    // gravityOff and useGravity are opposites when in agreement, so equal values mean the field
    // was switched. The body is then woken, since one asleep in mid-air would not start to fall.
    if (gravityOff == b.useGravity) {
        body.setFlags(b.useGravity ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                                   : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(b.useGravity ? toBt(gravity_) : btVector3(0, 0, 0));
        body.activate(true);
    }
    // Drag is "fraction lost per second" in spirit: exp keeps any value in range.
    body.setDamping(1 - std::exp(-std::max(0.0f, b.drag)), 1 - std::exp(-std::max(0.0f, b.angularDrag)));
    // A factor of 0 removes motion along or about that world axis. With only kFreezePositionY set,
    // the linear factor is (1, 0, 1): the body can be pushed sideways but not up or down.
    int k = b.constraints;
    body.setLinearFactor(
        btVector3(k & kFreezePositionX ? 0 : 1, k & kFreezePositionY ? 0 : 1, k & kFreezePositionZ ? 0 : 1));
    body.setAngularFactor(
        btVector3(k & kFreezeRotationX ? 0 : 1, k & kFreezeRotationY ? 0 : 1, k & kFreezeRotationZ ? 0 : 1));
}

void PhysicsWorld::writeBackBodies() {
    for (Rigidbody* b : bodies_) {
        // Sleeping bodies have not moved, so their transforms are left alone. Kinematic ones are
        // driven the other way round.
        if (!b->body_ || b->isKinematic || !b->body_->isActive()) continue;
        const btTransform& t = b->body_->getWorldTransform();
        Transform& tr = b->transform();
        tr.setPosition(toHb(t.getOrigin()));
        tr.setRotation(toHb(t.getRotation()));
        // The pose is read back from the transform, not taken from Bullet, because syncBody
        // compares for exact equality. Any rounding in the setters would otherwise look like a
        // move by code and wake the body at every step.
        b->writtenPosition_ = tr.position();
        b->writtenRotation_ = tr.rotation();
    }
}

// --- The step ---

void PhysicsWorld::fixedStep(float dt) {
    if (dt <= 0) return;
    syncTransforms();  // the world has already taken each interpolated transform's snapshot for this step
    // With 0 substeps Bullet advances by exactly dt in one go and does no time keeping of its own;
    // the caller is the one that keeps the step fixed.
    impl_->dynamics.stepSimulation(dt, 0);
    writeBackBodies();
    syncTransforms();  // colliders that ride on bodies (triggers on a projectile) follow them
    detectTriggers();
    detectCollisions();
}

namespace {

// True for a collider joined to a body, for a character, and for one on an object that has a
// Rigidbody component without being joined to it, such as a trigger on a projectile.
bool isMover(const Collider& c) {
    return c.attachedRigidbody() || componentCast<const CharacterController>(&c) ||
           c.object().get<Rigidbody>() != nullptr;
}

enum class Phase { Enter, Stay, Exit };

}  // namespace

// Finds all touching pairs first, compares them with triggerPairs_ from the step before, and calls
// back last. A pair touching in steps 1 and 2 but not in 3 yields Enter, Stay, Exit. Callbacks
// wait until the lists and the map are settled because they may enable, disable or destroy
// colliders.
void PhysicsWorld::detectTriggers() {
    std::set<PairKey> current;
    std::vector<std::pair<Collider*, Collider*>> touching;
    for (Collider* t : colliders_) {
        if (!t->isTrigger || !t->standalone_) continue;
        TouchCallback cb(t->standalone_.get(), kAllLayers, QueryTriggers::Collide);
        // Two things that never move cannot start touching: a still trigger skips the still things
        // before the costly test of their shapes.
        cb.moversOnly = !isMover(*t);
        impl_->dynamics.contactTest(t->standalone_.get(), cb);
        for (Collider* other : cb.found) {
            // Two things that never move cannot start touching: one side must be a body or a character.
            if (!isMover(*t) && !isMover(*other)) continue;
            // Sorting the two pointers gives one key whichever side found the other. Two triggers
            // that overlap find each other, and the set lets only the first report through.
            PairKey key = std::minmax<const Collider*>(t, other);
            if (current.insert(key).second) touching.emplace_back(t, other);
        }
    }
    struct Event {
        // Handles instead of pointers, because an earlier callback in the same step may destroy a
        // collider that a later event names.
        Handle<Collider> a, b;
        Phase phase;
    };
    std::vector<Event> events;
    for (auto& [a, b] : touching) {
        PairKey key = std::minmax<const Collider*>(a, b);
        // try_emplace leaves an existing entry alone, so `fresh` is true only for a pair that was
        // not touching in the last step.
        auto [it, fresh] = triggerPairs_.try_emplace(key, PairState{a, b, true});
        it->second.seen = true;
        events.push_back({a, b, fresh ? Phase::Enter : Phase::Stay});
    }
    for (auto it = triggerPairs_.begin(); it != triggerPairs_.end();) {
        if (!it->second.seen) {
            events.push_back({it->second.a, it->second.b, Phase::Exit});
            it = triggerPairs_.erase(it);
        } else {
            // Clears the mark for the next step. A pair that nobody marks again by then has parted
            // and takes the branch above.
            it->second.seen = false;
            ++it;
        }
    }
    for (auto& e : events) {
        void (Component::*fn)(Collider&) = e.phase == Phase::Enter  ? &Component::onTriggerEnter
                                           : e.phase == Phase::Stay ? &Component::onTriggerStay
                                                                    : &Component::onTriggerExit;
        if (!e.a || !e.b) continue;
        deliverTrigger(*e.a, *e.b, fn);
        // Checked again because the first side's callback may have destroyed either collider.
        if (!e.a || !e.b) continue;
        deliverTrigger(*e.b, *e.a, fn);
    }
}

// Works like detectTriggers but reads the contact manifolds that the step just left in the
// dispatcher, so it must run after stepSimulation. Each side gets its own Collision, with normal,
// impulse and relative velocity seen from that side.
void PhysicsWorld::detectCollisions() {
    struct Touch {
        Collider* a;
        Collider* b;
        Collision forA, forB;
    };
    std::vector<Touch> touches;
    std::set<PairKey> current;
    btDispatcher& dispatcher = impl_->dispatcher;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* oa = m->getBody0();
        const btCollisionObject* ob = m->getBody1();
        if (isTriggerObject(oa) || isTriggerObject(ob)) continue;
        Touch t{nullptr, nullptr, {}, {}};
        Vec3 impulse(0);
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& cp = m->getContactPoint(p);
            // Bullet also keeps points that are close but not touching. If all are beyond the
            // limit, t.a stays null and the manifold is skipped below.
            if (cp.getDistance() > kTouchDistance) continue;
            // The first touching point names the two colliders, using its child index where a side
            // is a compound. Further points of the manifold are added to that same pair.
            if (!t.a) {
                t.a = colliderOf(oa, nullptr, cp.m_index0);
                t.b = colliderOf(ob, nullptr, cp.m_index1);
            }
            Vec3 n = toHb(cp.m_normalWorldOnB);  // from b towards a
            Vec3 point = toHb((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5);
            t.forA.contacts.push_back({point, n});
            t.forB.contacts.push_back({point, -n});
            impulse += n * static_cast<float>(cp.getAppliedImpulse());
        }
        if (!t.a || !t.b || t.a == t.b) continue;
        PairKey key = std::minmax<const Collider*>(t.a, t.b);
        // One report per pair and step: a further manifold between the same two colliders is left
        // out.
        if (!current.insert(key).second) continue;
        auto velocity = [](const btCollisionObject* o) {
            auto* rb = btRigidBody::upcast(o);
            // Standalone colliders are not rigid bodies to Bullet and count as still, even when
            // code moves them. If `a` falls at (0, -3, 0) onto a floor, its relativeVelocity is 0
            // - (0, -3, 0) = (0, 3, 0): the floor comes up at it.
            return rb ? toHb(rb->getLinearVelocity()) : Vec3(0);
        };
        Vec3 va = velocity(oa), vb = velocity(ob);
        t.forA.collider = t.b;
        t.forA.object = &t.b->object();
        t.forA.rigidbody = t.b->attachedRigidbody();
        t.forA.relativeVelocity = vb - va;
        // The normal points from b to a, so the summed impulse is the push that a received; b
        // received the opposite.
        t.forA.impulse = impulse;
        t.forB.collider = t.a;
        t.forB.object = &t.a->object();
        t.forB.rigidbody = t.a->attachedRigidbody();
        t.forB.relativeVelocity = va - vb;
        t.forB.impulse = -impulse;
        touches.push_back(std::move(t));
    }
    struct Event {
        Handle<Collider> a, b;
        Phase phase;
        Collision forA, forB;
    };
    std::vector<Event> events;
    for (auto& t : touches) {
        PairKey key = std::minmax<const Collider*>(t.a, t.b);
        auto [it, fresh] = collisionPairs_.try_emplace(key, PairState{t.a, t.b, true});
        it->second.seen = true;
        events.push_back(
            {t.a, t.b, fresh ? Phase::Enter : Phase::Stay, std::move(t.forA), std::move(t.forB)});
    }
    for (auto it = collisionPairs_.begin(); it != collisionPairs_.end();) {
        if (!it->second.seen) {
            // An exit has no contacts, impulse or relative velocity; it only says who parted. If
            // either collider is already gone the pointers stay null, and the delivery loop skips
            // the event.
            Event e{it->second.a, it->second.b, Phase::Exit, {}, {}};
            if (e.a && e.b) {
                e.forA.collider = e.b.get();
                e.forA.object = &e.b->object();
                e.forA.rigidbody = e.b->attachedRigidbody();
                e.forB.collider = e.a.get();
                e.forB.object = &e.a->object();
                e.forB.rigidbody = e.a->attachedRigidbody();
            }
            events.push_back(std::move(e));
            it = collisionPairs_.erase(it);
        } else {
            it->second.seen = false;
            ++it;
        }
    }
    for (auto& e : events) {
        void (Component::*fn)(const Collision&) = e.phase == Phase::Enter  ? &Component::onCollisionEnter
                                                  : e.phase == Phase::Stay ? &Component::onCollisionStay
                                                                           : &Component::onCollisionExit;
        if (!e.a || !e.b) continue;
        deliverCollision(*e.a, e.forA, fn);
        if (!e.a || !e.b) continue;
        deliverCollision(*e.b, e.forB, fn);
    }
}

void PhysicsWorld::dropPairsOf(const Collider& c) {
    // A volume or body that goes away ends its contacts: the other side hears the exit at once, while the
    // collider it names still exists.
    std::vector<std::pair<Handle<Collider>, Handle<Collider>>> exits;
    for (auto it = triggerPairs_.begin(); it != triggerPairs_.end();) {
        if (it->first.first == &c || it->first.second == &c) {
            // Exits are collected first and delivered after both loops, because a callback may
            // change these maps while they are being walked.
            exits.emplace_back(it->second.a, it->second.b);
            it = triggerPairs_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = collisionPairs_.begin(); it != collisionPairs_.end();) {
        // Collision pairs are dropped without a callback; only trigger pairs report an exit here.
        if (it->first.first == &c || it->first.second == &c)
            it = collisionPairs_.erase(it);
        else
            ++it;
    }
    for (auto& [a, b] : exits) {
        if (!a || !b) continue;
        // Only the side that stays is told. It hears nothing either if its own object is being
        // destroyed.
        Collider& other = a.get() == &c ? *b : *a;
        if (other.object().destroying()) continue;
        deliverTrigger(other, const_cast<Collider&>(c), &Component::onTriggerExit);
    }
}

// Calls `fn` on each enabled component of the receiver's object, not just on the collider. The
// list is copied into handles first, since a callback may add or destroy components, and each
// handle is tested again before its call.
void PhysicsWorld::deliverTrigger(Collider& receiverSide, Collider& other, void (Component::*fn)(Collider&)) {
    Object& o = receiverSide.object();
    if (!o.alive() || !o.activeInHierarchy()) return;
    std::vector<Handle<Component>> targets;
    for (auto& comp : o.components()) targets.emplace_back(comp.get());
    // Watches the other collider as well: once a callback destroys it, the remaining components
    // are not called with a dead reference.
    Handle<Collider> keep(&other);
    for (auto& h : targets) {
        if (!h || !h->enabled() || !keep) continue;
        try {
            (h.get()->*fn)(other);
        } catch (const std::exception& e) {
            // An exception from one component is reported and the others still get their call.
            world_.reportError("trigger callback", e);
        }
    }
}

void PhysicsWorld::deliverCollision(Collider& receiverSide, const Collision& c,
                                    void (Component::*fn)(const Collision&)) {
    Object& o = receiverSide.object();
    if (!o.alive() || !o.activeInHierarchy()) return;
    std::vector<Handle<Component>> targets;
    for (auto& comp : o.components()) targets.emplace_back(comp.get());
    for (auto& h : targets) {
        if (!h || !h->enabled()) continue;
        try {
            (h.get()->*fn)(c);
        } catch (const std::exception& e) {
            world_.reportError("collision callback", e);
        }
    }
}

// --- Queries ---

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                LayerMask mask, QueryTriggers triggers) {
    Vec3 dir = safeDirection(direction);
    // Written as a negation so that a NaN distance is refused too.
    if (dir == Vec3(0) || !(maxDistance > 0)) return std::nullopt;
    sync();
    btVector3 from = toBt(origin), to = toBt(origin) + toBt(dir) * std::min(maxDistance, kMaxDistance);
    RayCallback cb(mask, triggers, false, from, to);
    impl_->dynamics.rayTest(from, to, cb);
    if (cb.hits.empty()) return std::nullopt;
    return cb.hits.front();
}

// Differs from raycast in that the callback never shortens the ray, so every surface along it is
// reported. Hits are not merged per collider: a mesh crossed twice can appear twice.
std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                 LayerMask mask, QueryTriggers triggers) {
    Vec3 dir = safeDirection(direction);
    if (dir == Vec3(0) || !(maxDistance > 0)) return {};
    sync();
    btVector3 from = toBt(origin), to = toBt(origin) + toBt(dir) * std::min(maxDistance, kMaxDistance);
    RayCallback cb(mask, triggers, true, from, to);
    impl_->dynamics.rayTest(from, to, cb);
    std::vector<RaycastHit> hits = std::move(cb.hits);
    // Bullet reports hits in the order it visits objects, not by distance, hence the sort.
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::optional<RaycastHit> PhysicsWorld::linecast(Vec3 from, Vec3 to, LayerMask mask, QueryTriggers triggers) {
    float len = glm::length(to - from);
    if (len <= 0) return std::nullopt;
    // raycast normalizes the direction itself, so the raw difference is enough; its length goes in
    // as the distance so that nothing beyond `to` is met.
    return raycast(from, to - from, len, mask, triggers);
}

std::optional<RaycastHit> PhysicsWorld::sphereCast(Vec3 origin, float radius, Vec3 direction,
                                                   float maxDistance, LayerMask mask,
                                                   QueryTriggers triggers) {
    Vec3 dir = safeDirection(direction);
    if (dir == Vec3(0) || !(maxDistance > 0) || !(radius > 0)) return std::nullopt;
    sync();
    float len = std::min(maxDistance, kMaxDistance);
    btSphereShape sphere(radius);
    btVector3 from = toBt(origin), to = toBt(origin + dir * len);
    SweepCallback cb(mask, triggers, nullptr, to - from, true);
    impl_->dynamics.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), cb);
    if (!cb.best) return std::nullopt;
    RaycastHit hit;
    hit.point = cb.best->point;
    hit.normal = cb.best->normal;
    hit.distance = cb.best->fraction * len;
    hit.collider = cb.best->collider;
    hit.object = &hit.collider->object();
    hit.rigidbody = hit.collider->attachedRigidbody();
    return hit;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 center, float radius, LayerMask mask,
                                                   QueryTriggers triggers) {
    if (!(radius > 0)) return {};
    sync();
    btSphereShape sphere(radius);
    // The probe is never added to the world; contactTest accepts a loose object, so nothing has to
    // be removed afterwards. It has no owner index, and being `self` it is never looked up.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    TouchCallback cb(&probe, mask, triggers);
    impl_->dynamics.contactTest(&probe, cb);
    return cb.found;
}

// The character's sweep. Triggers never block it, and surfaces touched at the very start do count,
// unlike in sphereCast. The shape is swept without rotation, which fits an upright capsule. The
// caller turns the fraction back into a length and keeps its own gap.
std::optional<PhysicsWorld::SweepHit> PhysicsWorld::sweep(const btConvexShape& shape,
                                                          const btCollisionObject* self, Vec3 from, Vec3 to,
                                                          LayerMask mask) {
    if (from == to) return std::nullopt;
    btVector3 a = toBt(from), b = toBt(to);
    SweepCallback cb(mask, QueryTriggers::Ignore, self, b - a, false);
    impl_->dynamics.convexSweepTest(&shape, btTransform(btQuaternion::getIdentity(), a),
                                    btTransform(btQuaternion::getIdentity(), b), cb);
    return cb.best;
}

// Returns the offset that frees `self` from solids near `position`. Each round resolves only the
// deepest overlap and tests again from the new spot, since leaving one wall of a corner may press
// into the other. It may run out of rounds while still overlapping.
Vec3 PhysicsWorld::depenetrate(btCollisionObject& self, Vec3 position, float gap, int iterations) {
    Vec3 total(0);
    for (int i = 0; i < iterations; ++i) {
        // Moves the Bullet object itself while searching and leaves it there, without touching its
        // recorded pose. The character puts it right through placeStandalone at the end of its
        // move.
        self.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(position + total)));
        PenetrationCallback cb(&self);
        impl_->dynamics.contactTest(&self, cb);
        if (cb.deepest >= 0) break;
        btVector3 push = cb.push;
        double len = push.length();
        // Lengthens the push by the gap: an overlap of 0.03 with a gap of 0.005 is scaled by 0.035
        // / 0.03 and moves the shape 0.035. The length test avoids dividing by zero.
        if (len > 0) push *= (len + gap) / len;  // out, and a little further, so the next sweep starts clear
        total += toHb(push);
    }
    return total;
}

}  // namespace hb
