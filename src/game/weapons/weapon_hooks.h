// What a first-person weapon asks of the game around it, which lives in higher layers: the player who
// holds it (its animator flags and the shot heard by everyone), the player a hit hurts, and the match's
// display (the weapon controls, the zoom, bullet holes and the camera that aims).
#pragma once

#include <string>

#include "engine/core/math.h"

namespace hb {

class Object;
class World;

class WeaponOwner {
  public:
    virtual ~WeaponOwner() = default;
    virtual void OnShoot() = 0;
    virtual void OffShoot() = 0;
    virtual void OnReload() = 0;
    virtual void OffReload() = 0;
    // The held weapon's shot, here and on every other copy of the player.
    virtual void PlayShotSound() = 0;
};

class HitTarget {
  public:
    virtual ~HitTarget() = default;
    // Hurts the player by the mode's rules: `damage` hit points, named `weapon` in the kill line.
    virtual void TotalDamage(int damage, const std::string& weapon) = 0;
};

class WeaponDisplay {
  public:
    virtual ~WeaponDisplay() = default;
    virtual void ActivateWeaponUI(bool active) = 0;
    virtual void ActiveZoom(bool active) = 0;
    // True: the reload control reloads; false: it inspects.
    virtual void UpdateReloadSprite(bool reload) = 0;
    virtual void CreateNewProjectile(Vec3 position, Quat rotation) = 0;
    // The local player's camera, which shots start from; null before the player exists.
    virtual Object* aimCamera() const = 0;

    // The display of the match running in `world`, or null.
    static WeaponDisplay* of(World& world);
    static void install(World& world, WeaponDisplay* display);
};

}  // namespace hb
