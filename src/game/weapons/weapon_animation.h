// The clips of a first-person weapon model: shot, reload, draw and inspect, and the three stages of a
// shotgun's shell-by-shell reload with their sounds. Each call rewinds its clip, so a repeat restarts it.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace hb {

class AudioSource;
class ClipPlayer;

class WeaponAnimation final : public Component {
    HB_COMPONENT(WeaponAnimation)
  public:
    std::string Reload = "Reload", Shoot = "Fire", TakeIn = "TakeIn", View = "View";
    float FireAnimationSpeed = 1, TakeInOutSpeed = 1;
    std::string beforeReload, inReload, afterReload;
    float reloadSpeed = 1;
    std::string inReloadSound, afterReloadSound;

    void Fire();
    void Reloading(float reloadTime);
    void Viewing();
    void takeIn();
    void StartShotgunReload();
    void LoadBullet();
    void EndShotgunReload();

    void awake() override;

  private:
    void playFromStart(const std::string& clip, float speed);
    Handle<ClipPlayer> animation_;
    Handle<AudioSource> audio_;
};

// The weapon in a character's hands that the other players see: its short muzzle flash.
class ThirdPersonWeapon final : public Component {
    HB_COMPONENT(ThirdPersonWeapon)
  public:
    Handle<Object> muzzleFlash;
    void OnShoot();
    void onEnable() override;
};

}  // namespace hb
