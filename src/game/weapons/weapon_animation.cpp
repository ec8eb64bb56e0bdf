/*
 * Plays a weapon model's clips by name and shows the short muzzle flash of a weapon seen from
 * outside. The clip calls all end in one helper that sets the speed and restarts the clip. A
 * shotgun reload is paced by the caller, which makes one call to start, one for each shell and one
 * to end. The flash is a routine that lights an object, waits and hides it again.
 */
#include "game/weapons/weapon_animation.h"

#include "engine//animation/clip_player.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/object.h"
#include "engine/scene/routine.h"
#include "engine/scene/world.h"

namespace hb {

namespace {
constexpr float kFlashSeconds = 0.04f;
}

HB_DEFINE_COMPONENT(WeaponAnimation, "WeaponAnimation") {
    using W = WeaponAnimation;
    t.field("Reload", &W::Reload)
        .field("Shoot", &W::Shoot)
        .field("TakeIn", &W::TakeIn)
        .field("View", &W::View)
        .field("FireAnimationSpeed", &W::FireAnimationSpeed)
        .field("TakeInOutSpeed", &W::TakeInOutSpeed)
        .field("beforeReload", &W::beforeReload)
        .field("inReload", &W::inReload)
        .field("afterReload", &W::afterReload)
        .field("reloadSpeed", &W::reloadSpeed)
        .field("inReloadSound", &W::inReloadSound)
        .field("afterReloadSound", &W::afterReloadSound);
}

void WeaponAnimation::awake() {
    animation_ = object().getInChildren<ClipPlayer>(true);
    audio_ = object().get<AudioSource>();
}

// A missing player, an empty name or a clip the model lacks is skipped quietly, so a weapon may
// leave clips unset.
void WeaponAnimation::playFromStart(const std::string& clip, float speed) {
    if (!animation_ || clip.empty() || !animation_->has(clip)) return;
    animation_->setSpeed(clip, speed);
    animation_->rewind(clip);
    animation_->play(clip);
}

void WeaponAnimation::Fire() {
    playFromStart(Shoot, FireAnimationSpeed);
}

void WeaponAnimation::Reloading(float) {
    // Stops the running clip even when the reload clip turns out to be missing.
    if (animation_) animation_->stop();
    playFromStart(Reload, 1);
}

void WeaponAnimation::Viewing() {
    if (animation_) animation_->stop();
    playFromStart(View, 1);
}

void WeaponAnimation::takeIn() {
    playFromStart(TakeIn, TakeInOutSpeed);
}

void WeaponAnimation::StartShotgunReload() {
    if (animation_ && animation_->has(inReload)) animation_->setSpeed(inReload, reloadSpeed);
    playFromStart(beforeReload, 1);
}

void WeaponAnimation::LoadBullet() {
    // The sound does not depend on the clip: a shell is heard even if inReload is empty.
    if (audio_ && !inReloadSound.empty()) audio_->playOneShot(inReloadSound);
    playFromStart(inReload, reloadSpeed);
}

void WeaponAnimation::EndShotgunReload() {
    if (audio_ && !afterReloadSound.empty()) audio_->playOneShot(afterReloadSound);
    playFromStart(afterReload, 1);
}

HB_DEFINE_COMPONENT(ThirdPersonWeapon, "ThirdPersonWeapon") {
    t.field("muzzleFlash", &ThirdPersonWeapon::muzzleFlash);
}

void ThirdPersonWeapon::onEnable() {
    // Each activation starts with the flash hidden, whatever state it was left in.
    if (muzzleFlash) muzzleFlash->setActive(false);
}

namespace {
Routine flash(Handle<Object> muzzle, float degrees) {
    if (!muzzle) co_return;
    // The roll is multiplied onto the current rotation, so rolls add up: 90 and then 100 degrees
    // leave the flash at 190.
    muzzle->transform().setLocalRotation(muzzle->transform().localRotation() *
                                         glm::angleAxis(glm::radians(degrees), Vec3(-1, 0, 0)));
    muzzle->setActive(true);
    co_await wait(kFlashSeconds);
    // The handle is tested again because the object may have gone during the wait.
    if (muzzle) muzzle->setActive(false);
}
}  // namespace

void ThirdPersonWeapon::OnShoot() {
    if (!object().activeInHierarchy()) return;
    // Only one flash runs at a time. Otherwise, with shots at 0 and 0.03 s, the first routine
    // would hide the second flash at 0.04 s, after only 0.01 s.
    stopRoutine("Shot");
    startRoutine(flash(muzzleFlash, static_cast<float>(world().random().range(0, 358))), "Shot");
}

}  // namespace hb
