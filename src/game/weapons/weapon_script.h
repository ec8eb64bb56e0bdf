// A first-person weapon of the local player: a gun that casts one ray per shot, a shotgun that casts
// several, or a knife with one short ray and no ammunition. Guns fire while the fire control is held, at
// their rate, take one round per shot, reload by hand or when the magazine runs dry, and show both counts
// on the weapon. A ray that meets a hit box hurts that player; any other surface a gun hits gets a hole.
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/handle.h"
#include "engine/scene/routine.h"
#include "game/foundation/guarded.h"

namespace hb {

class AudioSource;
class Object;
class TextMesh;
class WeaponAnimation;
class WeaponOwner;

enum class GunType { MACHINE_GUN, SHOTGUN, KNIFE };
template <>
struct EnumNames<GunType> {
    static constexpr std::array<std::string_view, 3> names{"MACHINE_GUN", "SHOTGUN", "KNIFE"};
};

enum class ZoomType { Disabled, Calimator, Scope };
template <>
struct EnumNames<ZoomType> {
    static constexpr std::array<std::string_view, 3> names{"Disabled", "Calimator", "Scope"};
};

class WeaponScript final : public Component {
    HB_COMPONENT(WeaponScript)
  public:
    struct MachineGun {
        Handle<Object> muzzleFlash, muzzleFlash2;
        std::string startReloadSound, endReloadSound, plugSound;
        float removeTime = 0.3f, insertTime = 0.5f, reloadTime = 1.6f, plugTime = 0.3f, fireRate = 0.1f;
        int bulletsPerClip = 30;
        Guarded<int> clips = 90;  // rounds in reserve
        int startClips = 90;
        Guarded<int> bulletsLeft = 30;
        int GetBulletsCount() const { return bulletsLeft; }
        void MinusBullet() { bulletsLeft = std::max(0, bulletsLeft - 1); }
        void SetBullets(int count) { bulletsLeft = count; }
        static void fields(RecordBuilder<MachineGun>& b);
    };
    struct ShotGun {
        Handle<Object> muzzleFlash;
        float oneBulletReloadTime = 0.45f, subReloadTime = 0.3f, errorAngle = 0.06f, fireRate = 0.9f;
        int fractions = 8;  // rays per shot
        int bulletsPerClip = 6;
        Guarded<int> clips = 24;
        int startClips = 24;
        Guarded<int> bulletsLeft = 6;
        int GetBulletsCount() const { return bulletsLeft; }
        void MinusBullet() { bulletsLeft = std::max(0, bulletsLeft - 1); }
        void PlusBullet() { ++bulletsLeft; }
        void SetBullets(int count) { bulletsLeft = count; }
        static void fields(RecordBuilder<ShotGun>& b);
    };
    struct Knife {
        float fireRate = 0.5f;   // least seconds between strikes
        float delayTime = 0.3f;  // seconds a strike shows
        static void fields(RecordBuilder<Knife>& b);
    };

    // Authored.
    GunType gunType = GunType::MACHINE_GUN;
    bool singleFire = false;
    std::string weaponName;  // the label every hit carries
    Handle<Object> firePoint;
    float viewTime = 1.5f;  // the inspect animation
    ShotGun shotGun;
    MachineGun machineGun;
    Knife knife;
    float speedLimiter = 1;
    int damage = 20;
    Handle<TextMesh> uiBullets, uiTotalBullets;
    ZoomType zoomType = ZoomType::Disabled;
    std::vector<Handle<Object>> weaponModels;  // hidden while the scope is on

    // State.
    bool isReload = false;
    bool isViewing = false;
    bool noBullets = false;
    bool canFire = false;
    float nextFireTime = 0;
    float lastShot = -10;

    void Shoot();
    void ButtonReload();
    void ButtonView();
    void selectWeapon();
    void deselectWeapon();
    void ReloadBullets();
    void SetBulletsCount(int bulletsLeft);
    int GetBulletsCount() const;
    void UpdateUI();
    void EnableWeaponModels(bool active);
    void EnableSpeedLimit(bool active);
    void StopReload();
    float GetShootDistance() const { return gunType == GunType::KNIFE ? kKnifeReach : kGunReach; }
    float GetDamage() const { return static_cast<float>(damage); }
    const std::string& GetWeaponName() const { return weaponName; }
    // A count was changed from outside the game.
    bool tampered() const;
    // Ammunition of the gun's kind.
    int clips() const;
    int bulletsPerClip() const;

    void awake() override;
    void start() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;

    static constexpr float kKnifeReach = 1.5f;
    static constexpr float kGunReach = 200;

  private:
    void fire(float fireRate, Guarded<int>& bulletsLeft);
    Routine machineGunOneShot();
    Routine shotGunOneShot();
    Routine knifeOneShot();
    Routine machineGunMuzzleFlash();
    Routine shotGunMuzzleFlash();
    Routine machineGunReload();
    Routine shotGunReload();
    Routine playReloadSound();
    Routine weaponView();
    bool CheckMachineGunReload();
    bool CheckShotGunReload();
    void CheckDamage();
    void resetWeaponView();
    void showLabels(bool shown);
    void hideFlashes();
    WeaponOwner* owner() const;
    void takeAuthoredCounts();

    Handle<WeaponAnimation> weaponAnimation_;
    Handle<AudioSource> audioSource_;
    bool countsTaken_ = false;  // the authored reserve is known as the refill's
    bool countsGiven_ = false;  // a refill or a count was given before the first activation
};

}  // namespace hb
