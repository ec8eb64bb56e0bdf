// Physical shots that authored objects may carry: a bullet that travels in straight steps and hurts
// hit boxes (`Bullet`), a rigid-body projectile that explodes on contact or after a time
// (`Projectile`), the explosion it leaves (`ExplosionDamage`), and a tidy-up timer (`WaitForDestroy`).
// Nothing creates them in code: they act from the engine's hooks wherever a template places them.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace hb {

class Object;

class Bullet final : public Component {
    HB_COMPONENT(Bullet)
  public:
    int speed = 500;  // units a second along the forward axis at creation
    float life = 3;
    int damage = 20;
    int impactForce = 10;
    bool impactHoles = true;
    bool doDamage = false;
    bool isTrap = false;                        // stays after a hit
    std::vector<Handle<Object>> impactObjects;  // their names are the surface tags that get holes
    std::string weapon;
    Vec3 velocity{0}, newPos{0}, oldPos{0};
    bool hasHit = false;

    void SetupBullet(const std::string& weaponName, int newDamage);
    void start() override;
    void update() override;

    static constexpr int kEventObjectDamage = 24;
};

class Projectile final : public Component {
    HB_COMPONENT(Projectile)
  public:
    std::string explosion;   // the explosion's template
    float destroyDelay = 0;  // above 0: ends this long after creation, contacts do not end it
    float timeOut = 3;
    std::vector<Handle<Object>> objectsToDestroy;
    Vec3 contact{0};
    Quat rotation{1, 0, 0, 0};  // turns the up axis onto the last contact's normal
    bool isRemote = false;

    void Kill();
    void start() override;
    void fixedUpdate() override;
    void onCollisionEnter(const Collision& collision) override;

  private:
    bool ended_ = false;
};

class ExplosionDamage final : public Component {
    HB_COMPONENT(ExplosionDamage)
  public:
    float explosionRadius = 5;
    float explosionPower = 10;
    float explosionDamage = 100;
    float explosionTimeout = 2;
    bool isRemote = false;  // another player's explosion sends no damage

    // The whole damage at the centre, none at the radius, truncated to a whole number.
    int damageAt(float distance) const;
    void start() override;

  private:
    Routine explode();
};

// A trap's guns: each muzzle sends one projectile along its forward axis when the trap springs.
// Every client fires its own, so the shots land alike everywhere; only the master's explosions
// send damage to the objects that take it (players are hurt by the blast's own volume).
class ProjectileLauncher final : public Component {
    HB_COMPONENT(ProjectileLauncher)
  public:
    std::string projectile;  // the template fired
    std::vector<Handle<Object>> muzzles;
    float launchSpeed = 12;  // metres a second

    void Fire();
};

class WaitForDestroy final : public Component {
    HB_COMPONENT(WaitForDestroy)
  public:
    float lifeTime = 2;
    void start() override;
};

}  // namespace hb
