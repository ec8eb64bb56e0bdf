/*
 * Moves and ends the flying things of a map and deals their damage. A Bullet has no body of its
 * own here: it advances by velocity and casts a ray over its path. A Projectile is launched as a
 * rigid body, by ProjectileLauncher for instance, and ends through Kill, which creates an
 * explosion; ExplosionDamage then hurts and pushes what is near. The isRemote flag passes from
 * launcher to projectile to explosion, so that copies marked remote push bodies but deal no
 * damage.
 */
#include "game/match/map/projectiles.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "engine/scene/routine.h"
#include "engine/scene/world.h"
#include "game/match/display/status_feed.h"
#include "game/match/room_multiplayer_menu.h"
#include "game/weapons/hit_box.h"

namespace hb {

namespace {
constexpr float kAfterHitSeconds = 1;
constexpr float kUpwardsModifier = 3;

// The rotation that turns the up axis onto `normal`.
Quat upTo(Vec3 normal) {
    float length = glm::length(normal);
    // Written as a negated comparison so that a NaN length also gives the identity rotation.
    if (!(length > 1e-6f)) return Quat(1, 0, 0, 0);
    Vec3 n = normal / length, up(0, 1, 0);
    float c = glm::dot(up, n);
    // For a normal pointing straight down the cross product vanishes and 1 + c is near 0, leaving
    // nothing to normalize, so a half turn about x is used.
    if (c < -0.9999f) return glm::angleAxis(glm::pi<float>(), Vec3(1, 0, 0));
    Vec3 axis = glm::cross(up, n);
    // Scalar 1 + c with the cross product as vector part gives the wanted rotation once
    // normalized. For the normal (1, 0, 0), c is 0 and the axis (0, 0, -1), a quarter turn about z
    // that takes up onto x.
    return glm::normalize(Quat(1 + c, axis.x, axis.y, axis.z));
}
}  // namespace

HB_DEFINE_COMPONENT(Bullet, "Bullet") {
    using B = Bullet;
    t.field("speed", &B::speed)
        .field("life", &B::life)
        .field("damage", &B::damage)
        .field("impactForce", &B::impactForce)
        .field("impactHoles", &B::impactHoles)
        .field("doDamage", &B::doDamage)
        .field("isTrap", &B::isTrap)
        .field("impactObjects", &B::impactObjects)
        .field("weapon", &B::weapon);
}

void Bullet::SetupBullet(const std::string& weaponName, int newDamage) {
    weapon = weaponName;
    doDamage = true;
    damage = newDamage;
}

void Bullet::start() {
    newPos = oldPos = object().transform().position();
    velocity = object().transform().forward() * static_cast<float>(speed);
    // Removes a bullet that never hits anything.
    world().destroy(object(), life);
}

void Bullet::update() {
    if (hasHit) return;
    newPos += velocity * world().deltaTime();
    Vec3 way = newPos - oldPos;
    float distance = glm::length(way);
    auto* physics = world().services().find<PhysicsWorld>();
    if (distance > 0 && physics) {
        // The ray covers the whole path, so a fast bullet cannot skip a thin wall between frames.
        // Since oldPos takes the position from before the move, rays overlap: with steps of 2
        // units they run 0 to 2, 0 to 4, then 2 to 6.
        if (auto hit = physics->raycast(oldPos, way / distance, distance); hit && hit->object) {
            // The bullet comes to rest on the surface, and hasHit stops later frames from moving
            // it or hitting again.
            newPos = hit->point;
            hasHit = true;
            Quat r = upTo(hit->normal);
            Object& target = *hit->object;
            if (hit->rigidbody)
                hit->rigidbody->addForce(object().transform().forward() * static_cast<float>(impactForce),
                                         ForceMode::Impulse);
            if (impactHoles)
                for (auto& surface : impactObjects)
                    if (surface && surface->name() == target.tag())
                        if (auto* menu = RoomMultiplayerMenu::instance(world()))
                            menu->feed().CreateNewProjectile(hit->point, r);
            if (target.tag() != "Player" && target.tag() != "Trap" && doDamage)
                if (auto* box = target.get<HitBox>()) box->ApplyDamage(static_cast<float>(damage), weapon);
            // Event objects take a fixed damage, whatever the bullet's own damage and doDamage
            // say.
            if (target.tag() == "EventObject") target.sendMessage("ApplyDamage", kEventObjectDamage);
            // A trap's bullet stays where it struck until its life runs out.
            if (!isTrap) world().destroy(object(), kAfterHitSeconds);
        }
    }
    oldPos = object().transform().position();
    object().transform().setPosition(newPos);
}

HB_DEFINE_COMPONENT(Projectile, "Projectile") {
    using P = Projectile;
    t.field("explosion", &P::explosion)
        .field("destroyDelay", &P::destroyDelay)
        .field("timeOut", &P::timeOut)
        .field("objectsToDestroy", &P::objectsToDestroy)
        .field("isRemote", &P::isRemote)
        .op("Kill", &P::Kill);
}

void Projectile::start() {
    // With a positive destroyDelay this is a timed fuse and contacts do not end the projectile.
    // Otherwise the first contact does, and timeOut is the limit for one that touches nothing.
    invoke("Kill", destroyDelay > 0 ? destroyDelay : timeOut);
}

void Projectile::fixedUpdate() {
    auto* body = object().get<Rigidbody>();
    if (!body) return;
    Vec3 v = body->velocity();
    // Turns the forward axis along the flight; quatLookAt aims -Z, hence the minus. A body almost
    // at rest keeps its rotation, as a zero vector cannot be normalized.
    if (glm::length(v) > 1e-3f)
        object().transform().setRotation(glm::quatLookAt(-glm::normalize(v), Vec3(0, 1, 0)));
}

void Projectile::onCollisionEnter(const Collision& collision) {
    if (!collision.contacts.empty()) {
        contact = collision.contacts.front().point;
        rotation = upTo(collision.contacts.front().normal);
    }
    if (destroyDelay <= 0) Kill();
}

void Projectile::Kill() {
    // Both the timer and a collision can get here; the flag keeps it to one explosion.
    if (ended_) return;
    ended_ = true;
    // A projectile that ended on time before touching anything explodes upright.
    if (!explosion.empty())
        if (Object* made = world().instantiate(explosion, object().transform().position(), rotation))
            if (auto* blast = made->get<ExplosionDamage>()) blast->isRemote = isRemote;
    // Children are detached so that they outlive the projectile; those meant to go with it are
    // listed in objectsToDestroy.
    for (Object* child : object().children()) child->setParent(nullptr);
    for (auto& o : objectsToDestroy)
        if (o) o->destroy();
    object().destroy();
}

HB_DEFINE_COMPONENT(ProjectileLauncher, "ProjectileLauncher") {
    t.field("projectile", &ProjectileLauncher::projectile)
        .field("muzzles", &ProjectileLauncher::muzzles)
        .field("launchSpeed", &ProjectileLauncher::launchSpeed)
        .op("Fire", &ProjectileLauncher::Fire);
}

void ProjectileLauncher::Fire() {
    RoomMultiplayerMenu* match = RoomMultiplayerMenu::instance(world());
    // Every client fires its own copy, but only the master's deals explosion damage. Without a
    // match the shot counts as local and does damage.
    bool remote = match && !match->isMaster();
    for (const auto& muzzle : muzzles) {
        if (!muzzle) continue;
        Transform& at = muzzle->transform();
        Object* shot = world().instantiate(projectile, at.position(), at.rotation());
        if (!shot) continue;
        if (auto* p = shot->get<Projectile>()) p->isRemote = remote;
        if (auto* body = shot->get<Rigidbody>()) body->setVelocity(at.forward() * launchSpeed);
    }
}

HB_DEFINE_COMPONENT(ExplosionDamage, "ExplosionDamage") {
    using E = ExplosionDamage;
    t.field("explosionRadius", &E::explosionRadius)
        .field("explosionPower", &E::explosionPower)
        .field("explosionDamage", &E::explosionDamage)
        .field("explosionTimeout", &E::explosionTimeout)
        .field("isRemote", &E::isRemote);
}

int ExplosionDamage::damageAt(float distance) const {
    if (!(explosionRadius > 0) || !std::isfinite(distance)) return 0;
    // Damage falls off linearly: with a radius of 4 and a damage of 100, a distance of 1 gives 75,
    // and 4 or more gives 0.
    float share = 1 - std::clamp(distance / explosionRadius, 0.0f, 1.0f);
    return static_cast<int>(share * explosionDamage);
}

void ExplosionDamage::start() {
    startRoutine(explode());
}

Routine ExplosionDamage::explode() {
    auto* physics = world().services().find<PhysicsWorld>();
    Vec3 centre = object().transform().position();
    if (physics) {
        // Brings the physics world up to date with moved transforms before the overlap queries
        // below.
        physics->syncTransforms();
        if (!isRemote)
            for (Collider* c : physics->overlapSphere(centre, explosionRadius)) {
                // Measured to the nearest point of the bounds, not to the object's centre, so a
                // large object is hurt by a blast at its edge; a centre inside the bounds gives 0
                // and full damage.
                float d = glm::length(c->bounds().closestPoint(centre) - centre);
                int amount = damageAt(d);
                if (amount > 0) c->object().sendMessageUpwards("ApplyDamage", amount);
            }
        // The push runs on remote copies too, so bodies are thrown on each client.
        for (Collider* c : physics->overlapSphere(centre, explosionRadius))
            if (Rigidbody* body = c->attachedRigidbody())
                body->addExplosionForce(explosionPower, centre, explosionRadius, kUpwardsModifier);
    }
    world().destroy(object(), explosionTimeout);
    // No work follows this wait; the co_await is what makes the function a coroutine that yields a
    // Routine.
    co_await nextFrame();
}

HB_DEFINE_COMPONENT(WaitForDestroy, "WaitForDestroy") {
    t.field("lifeTime", &WaitForDestroy::lifeTime);
}

void WaitForDestroy::start() {
    world().destroy(object(), lifeTime);
}

}  // namespace hb
