/*
 * Turns the fire and reload controls into shots, strikes and reloads. For guns, update or Shoot
 * calls fire, which paces the shots and starts a routine for each; that routine casts its rays,
 * takes a round, refreshes the labels and a second later checks whether the magazine needs a
 * reload. The knife goes straight to its own routine. Routines wait between their steps and share
 * isReload, isViewing and the magazine counts, so a flag must be set before the first wait. The
 * owner and the display are looked up at use and may be null.
 */
#include "game/weapons/weapon_script.h"

#include <cmath>

#include "engine//audio/audio_source.h"
#include "engine/physics/physics_world.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "game/foundation/settings.h"
#include "game/player/input_controls.h"
#include "game/weapons/hit_box.h"
#include "game/weapons/weapon_animation.h"
#include "game/weapons/weapon_hooks.h"

namespace hb {

namespace {
constexpr float kFlashSeconds = 0.04f;
constexpr float kReloadCheckDelay = 1;
}  // namespace

// bulletsLeft and startClips are not listed, because start and takeAuthoredCounts derive them from
// the listed counts.
void WeaponScript::MachineGun::fields(RecordBuilder<MachineGun>& b) {
    b.field("muzzleFlash", &MachineGun::muzzleFlash)
        .field("muzzleFlash2", &MachineGun::muzzleFlash2)
        .field("startReloadSound", &MachineGun::startReloadSound)
        .field("endReloadSound", &MachineGun::endReloadSound)
        .field("plugSound", &MachineGun::plugSound)
        .field("removeTime", &MachineGun::removeTime)
        .field("insertTime", &MachineGun::insertTime)
        .field("reloadTime", &MachineGun::reloadTime)
        .field("plugTime", &MachineGun::plugTime)
        .field("fireRate", &MachineGun::fireRate)
        .field("bulletsPerClip", &MachineGun::bulletsPerClip)
        .field("clips", &MachineGun::clips);
}

void WeaponScript::ShotGun::fields(RecordBuilder<ShotGun>& b) {
    b.field("muzzleFlash", &ShotGun::muzzleFlash)
        .field("oneBulletReloadTime", &ShotGun::oneBulletReloadTime)
        .field("subReloadTime", &ShotGun::subReloadTime)
        .field("errorAngle", &ShotGun::errorAngle)
        .field("fireRate", &ShotGun::fireRate)
        .field("fractions", &ShotGun::fractions)
        .field("bulletsPerClip", &ShotGun::bulletsPerClip)
        .field("clips", &ShotGun::clips);
}

void WeaponScript::Knife::fields(RecordBuilder<Knife>& b) {
    b.field("fireRate", &Knife::fireRate).field("delayTime", &Knife::delayTime);
}

HB_DEFINE_COMPONENT(WeaponScript, "WeaponScript") {
    using W = WeaponScript;
    t.field("GunType", &W::gunType)
        .field("singleFire", &W::singleFire)
        .field("weaponName", &W::weaponName)
        .field("firePoint", &W::firePoint)
        .field("viewTime", &W::viewTime)
        .field("shotGun", &W::shotGun)
        .field("machineGun", &W::machineGun)
        .field("knife", &W::knife)
        .field("speedLimiter", &W::speedLimiter)
        .field("damage", &W::damage)
        .field("uiBullets", &W::uiBullets)
        .field("uiTotalBullets", &W::uiTotalBullets)
        .field("zoomType", &W::zoomType)
        .field("weaponModels", &W::weaponModels);
}

// Climbs to the topmost parent and returns the first living component there that implements
// WeaponOwner. Searching at each use means a weapon moved under another root finds its new owner.
// Without one the result is null, so callers test it.
WeaponOwner* WeaponScript::owner() const {
    Object* root = &object();
    while (root->parent()) root = root->parent();
    for (auto& c : root->components())
        if (auto* o = dynamic_cast<WeaponOwner*>(c.get()); o && c->alive()) return o;
    return nullptr;
}

void WeaponScript::awake() {
    audioSource_ = object().get<AudioSource>();
    weaponAnimation_ = object().getInChildren<WeaponAnimation>(true);
}

// Saves the authored reserve as the amount a refill restores. It runs once, from whichever of
// start, ReloadBullets or SetBulletsCount comes first; a later run would record a partly spent
// reserve as the full one.
void WeaponScript::takeAuthoredCounts() {
    if (countsTaken_) return;
    countsTaken_ = true;
    machineGun.startClips = machineGun.clips;
    shotGun.startClips = shotGun.clips;
}

void WeaponScript::start() {
    takeAuthoredCounts();
    // A magazine given before the first activation (a crate's, a shop's) is kept.
    if (!countsGiven_) {
        machineGun.bulletsLeft = machineGun.bulletsPerClip;
        shotGun.bulletsLeft = shotGun.bulletsPerClip;
    }
    hideFlashes();
    canFire = true;
    UpdateUI();
}

bool WeaponScript::tampered() const {
    return machineGun.clips.tampered() || machineGun.bulletsLeft.tampered() || shotGun.clips.tampered() ||
           shotGun.bulletsLeft.tampered();
}

int WeaponScript::clips() const {
    if (gunType == GunType::SHOTGUN) return shotGun.clips;
    // get() makes both arms of the conditional plain ints.
    return gunType == GunType::MACHINE_GUN ? machineGun.clips.get() : 0;
}

// The knife answers 1 here and in GetBulletsCount, so its magazine compares as full.
int WeaponScript::bulletsPerClip() const {
    return gunType == GunType::SHOTGUN       ? shotGun.bulletsPerClip
           : gunType == GunType::MACHINE_GUN ? machineGun.bulletsPerClip
                                             : 1;
}

void WeaponScript::hideFlashes() {
    for (auto* flash : {&machineGun.muzzleFlash, &machineGun.muzzleFlash2, &shotGun.muzzleFlash})
        if (*flash) (*flash)->setActive(false);
}

void WeaponScript::update() {
    auto controls = game::InputControls::of(world());
    bool firing = controls.Fire();
    switch (gunType) {
        case GunType::MACHINE_GUN:
            if (firing && !isReload) {
                fire(machineGun.fireRate, machineGun.bulletsLeft);
            } else {
                // This branch runs on every frame without fire, and also during a reload with the
                // control held, so it can hide a flash before the flash's own routine does.
                if (auto* o = owner()) o->OffShoot();
                if (machineGun.muzzleFlash) machineGun.muzzleFlash->setActive(false);
                if (machineGun.muzzleFlash2) machineGun.muzzleFlash2->setActive(false);
            }
            break;
        case GunType::SHOTGUN:
            // There is no isReload test here: a shotgun may fire during a reload, and its shot
            // routine then cuts the reload.
            if (firing) fire(shotGun.fireRate, shotGun.bulletsLeft);
            break;
        case GunType::KNIFE:
            // While the control is held this starts a routine each frame; the routine itself drops
            // those that come too soon after the last strike.
            if (firing) startRoutine(knifeOneShot());
            break;
    }
    if (controls.Reload()) ButtonReload();
}

// Makes the same attempt as the held fire control, for callers outside update. The pacing still
// applies, so a call that comes too early fires nothing.
void WeaponScript::Shoot() {
    switch (gunType) {
        case GunType::MACHINE_GUN:
            if (!isReload) fire(machineGun.fireRate, machineGun.bulletsLeft);
            break;
        case GunType::SHOTGUN:
            fire(shotGun.fireRate, shotGun.bulletsLeft);
            break;
        case GunType::KNIFE:
            if (enabled() && object().activeInHierarchy()) startRoutine(knifeOneShot());
            break;
    }
}

// fireRate is the seconds between shots, and a long frame can hold several. Take 0.1, a frame of
// 0.25 s that ends at 10.25 and a nextFireTime far behind: the time is set to 10.0, shots go at
// 10.0, 10.1 and 10.2, and 10.3 is left for a later frame.
void WeaponScript::fire(float fireRate, Guarded<int>& bulletsLeft) {
    if (bulletsLeft == 0) return;
    float now = static_cast<float>(world().time());
    // After a pause the first shot is due at once, and the missed ones are not made up.
    if (nextFireTime < now - fireRate) nextFireTime = now - world().deltaTime();
    // Each shot takes its round in its first step, so the loop stops at an empty magazine.
    while (nextFireTime < now && bulletsLeft != 0) {
        // Tested before each shot, because the previous one called out to the hit target, the
        // owner and the display, and the weapon may have been switched off meanwhile.
        if (!enabled() || !object().activeInHierarchy()) return;
        startRoutine(gunType == GunType::SHOTGUN ? shotGunOneShot() : machineGunOneShot());
        // The floor keeps the step above zero when the rate is zero or less.
        nextFireTime += std::max(fireRate, 1e-4f);
    }
}

Routine WeaponScript::machineGunOneShot() {
    if (firePoint) {
        Vec3 jitter(world().random().range(-1.0f, 1.0f), world().random().range(-1.0f, 1.0f),
                    world().random().range(-1.0f, 1.0f));
        // CheckDamage aims along the camera, not along this fire point, so the jitter does not
        // enter the ray's direction.
        firePoint->transform().setRotation(transform().rotation() * quatFromEuler(jitter));
    }
    CheckDamage();
    lastShot = static_cast<float>(world().time());
    machineGun.MinusBullet();
    UpdateUI();
    if (auto* o = owner()) o->PlayShotSound();
    if (enabled() && object().activeInHierarchy()) startRoutine(machineGunMuzzleFlash());
    if (weaponAnimation_) weaponAnimation_->Fire();
    resetWeaponView();
    // Each shot of a burst makes its own check a second later. The check looks at the magazine as
    // it is then, so a refill in between cancels it, and isReload keeps several checks from
    // starting several reloads.
    co_await wait(kReloadCheckDelay);
    CheckMachineGunReload();
}

Routine WeaponScript::shotGunOneShot() {
    // Must come before the round is taken, or the reload routine would go on adding shells after
    // the shot. Shells already loaded stay, since each is counted as it goes in.
    if (isReload) StopReload();
    startRoutine(shotGunMuzzleFlash());
    // At least one ray is cast even if fractions is 0. Each ray draws its own error and carries
    // the full damage, so with damage 20 and all 8 rays on hit boxes, 160 is dealt out in total.
    for (int i = 0; i < std::max(1, shotGun.fractions); ++i) CheckDamage();
    lastShot = static_cast<float>(world().time());
    if (auto* o = owner()) o->PlayShotSound();
    shotGun.MinusBullet();
    UpdateUI();
    if (weaponAnimation_) weaponAnimation_->Fire();
    resetWeaponView();
    co_await wait(kReloadCheckDelay);
    CheckShotGunReload();
}

Routine WeaponScript::knifeOneShot() {
    float now = static_cast<float>(world().time());
    // After a strike at 3.0 with a fireRate of 0.5, nothing happens until the time has passed 3.5.
    // lastShot starts at -10, so the first strike is free to go at once.
    if (now <= knife.fireRate + lastShot) co_return;
    if (auto* o = owner()) {
        o->PlayShotSound();
        o->OnShoot();
    }
    lastShot = now;
    if (weaponAnimation_) weaponAnimation_->Fire();
    CheckDamage();
    co_await wait(knife.delayTime);
    // The owner is looked up again, since the one found before the wait may be gone.
    if (auto* o = owner()) o->OffShoot();
    resetWeaponView();
}

Routine WeaponScript::machineGunMuzzleFlash() {
    if (auto* o = owner()) o->OnShoot();
    // The loop goes over pointers to the handles; a weapon with one barrel leaves the second empty
    // and it is skipped.
    for (auto* flash : {&machineGun.muzzleFlash, &machineGun.muzzleFlash2}) {
        if (!*flash) continue;
        // Each flash gets a roll of its own, and the rotation is replaced rather than added to.
        float roll = static_cast<float>(world().random().range(0, 358));
        (*flash)->transform().setLocalRotation(glm::angleAxis(glm::radians(roll), Vec3(-1, 0, 0)));
        (*flash)->setActive(true);
    }
    co_await wait(kFlashSeconds);
    // A single-fire weapon drops the shooting flag together with the flash. For the others it
    // stays up between shots, until update sees the control released or a reload running.
    if (singleFire)
        if (auto* o = owner()) o->OffShoot();
    if (machineGun.muzzleFlash) machineGun.muzzleFlash->setActive(false);
    if (machineGun.muzzleFlash2) machineGun.muzzleFlash2->setActive(false);
}

Routine WeaponScript::shotGunMuzzleFlash() {
    if (shotGun.muzzleFlash) {
        float roll = static_cast<float>(world().random().range(0, 358));
        shotGun.muzzleFlash->transform().setLocalRotation(glm::angleAxis(glm::radians(roll), Vec3(-1, 0, 0)));
        shotGun.muzzleFlash->setActive(true);
    }
    co_await wait(kFlashSeconds);
    if (shotGun.muzzleFlash) shotGun.muzzleFlash->setActive(false);
}

// Casts one ray from the camera and either hurts a hit box or leaves a hole. Without a display, a
// camera or a physics world it does nothing, though the caller still spends the round.
void WeaponScript::CheckDamage() {
    WeaponDisplay* display = WeaponDisplay::of(world());
    Object* camera = display ? display->aimCamera() : nullptr;
    auto* physics = world().services().find<PhysicsWorld>();
    if (!camera || !physics) return;
    const Transform& eye = camera->transform();
    Vec3 direction = eye.forward();
    if (gunType == GunType::SHOTGUN) {
        // The offsets are added to the forward vector, so they act as tangents: 0.06 on a unit
        // vector is about 3.4 degrees. Up and right are drawn separately, which spreads the rays
        // over a square rather than a circle.
        float up = world().random().range(-shotGun.errorAngle, shotGun.errorAngle);
        float right = world().random().range(-shotGun.errorAngle, shotGun.errorAngle);
        direction += eye.up() * up + eye.right() * right;
    }
    // The shotgun's offsets lengthen the vector, so it is normalized to give the ray a unit
    // direction.
    auto hit = physics->raycast(eye.position(), glm::normalize(direction), GetShootDistance());
    if (!hit || !hit->object) return;
    // A hit box takes the hit whatever the weapon; the knife leaves no mark on other surfaces.
    if (auto* box = hit->object->get<HitBox>()) {
        box->ApplyDamage(GetDamage(), weaponName);
    } else if (gunType != GunType::KNIFE) {
        // The hole's up axis follows the surface.
        Vec3 normal = glm::normalize(hit->normal);
        // The cross product is the axis that turns up onto the normal, and it vanishes when the
        // two are parallel. A floor then needs no turn and a ceiling half a turn about the right
        // axis. A wall gives along = 0, a quarter turn. The clamp keeps rounding just past 1 from
        // making acos return NaN.
        Vec3 axis = glm::cross(kUp, normal);
        float along = glm::dot(kUp, normal);
        Quat facing = glm::length(axis) < 1e-6f
                          ? (along > 0 ? Quat(1, 0, 0, 0) : glm::angleAxis(glm::pi<float>(), kRight))
                          : glm::angleAxis(std::acos(std::clamp(along, -1.0f, 1.0f)), glm::normalize(axis));
        display->CreateNewProjectile(hit->point, facing);
    }
}

// Reloads if there is a reserve and the magazine is not full, and otherwise shows the weapon. With
// 30 of 30 rounds, or nothing in reserve, the control therefore plays the inspection.
void WeaponScript::ButtonReload() {
    if (isReload) return;
    switch (gunType) {
        case GunType::MACHINE_GUN:
            if (machineGun.clips > 0 && machineGun.bulletsLeft != machineGun.bulletsPerClip)
                startRoutine(machineGunReload());
            else
                ButtonView();
            break;
        case GunType::SHOTGUN:
            if (shotGun.clips > 0 && shotGun.bulletsLeft != shotGun.bulletsPerClip)
                startRoutine(shotGunReload(), "shotGunReload");
            else
                ButtonView();
            break;
        case GunType::KNIFE:
            ButtonView();
            break;
    }
}

// True means the magazine is empty with rounds in reserve, even if a reload was already running
// and none was started here. selectWeapon relies on this to choose between reloading and the draw
// clip.
bool WeaponScript::CheckMachineGunReload() {
    if (machineGun.clips <= 0 || machineGun.bulletsLeft != 0) return false;
    noBullets = true;
    if (!isReload) startRoutine(machineGunReload());
    return true;
}

bool WeaponScript::CheckShotGunReload() {
    if (shotGun.clips <= 0 || shotGun.bulletsLeft != 0) return false;
    noBullets = true;
    if (!isReload) startRoutine(shotGunReload(), "shotGunReload");
    return true;
}

Routine WeaponScript::machineGunReload() {
    // Set before the first wait, so that fire and a second reload are held off from this moment.
    isReload = true;
    WeaponDisplay* display = WeaponDisplay::of(world());
    if (zoomType != ZoomType::Disabled && display) display->ActiveZoom(false);
    if (auto* o = owner()) o->OnReload();
    if (weaponAnimation_) weaponAnimation_->Reloading(machineGun.reloadTime);
    // A sound sequence left from an earlier reload is replaced, so two never overlap.
    stopRoutine("PlayReloadSound");
    startRoutine(playReloadSound(), "PlayReloadSound");
    showLabels(false);
    co_await wait(machineGun.reloadTime);
    if (machineGun.clips > 0) {
        // The rounds move only after the wait. With 12 of 30 left and 90 in reserve, need is 18
        // and the counts become 30 and 72. With 10 in reserve all of them go in, giving 22 and 0.
        int need = machineGun.bulletsPerClip - machineGun.bulletsLeft;
        if (need < machineGun.clips) {
            machineGun.clips -= need;
            machineGun.bulletsLeft += need;
        } else {
            machineGun.bulletsLeft += machineGun.clips;
            machineGun.clips = 0;
        }
        isReload = false;
        noBullets = false;
    }
    if (auto* o = owner()) o->OffReload();
    // The display is asked for again, since the one found before the wait may have been replaced
    // or removed.
    display = WeaponDisplay::of(world());
    if (zoomType != ZoomType::Disabled && display) display->ActiveZoom(true);
    UpdateUI();
    resetWeaponView();
}

// Each wait counts from the previous sound, not from the start of the reload: with 0.3, 0.5 and
// 0.3 the sounds come at 0.3, 0.8 and 1.1 s. An empty name skips its wait too, so the later sounds
// move forward.
Routine WeaponScript::playReloadSound() {
    if (!audioSource_) co_return;
    if (!machineGun.startReloadSound.empty()) {
        co_await wait(machineGun.removeTime);
        if (audioSource_) audioSource_->playOneShot(machineGun.startReloadSound);
    }
    if (!machineGun.endReloadSound.empty()) {
        co_await wait(machineGun.insertTime);
        if (audioSource_) audioSource_->playOneShot(machineGun.endReloadSound);
    }
    if (!machineGun.plugSound.empty()) {
        co_await wait(machineGun.plugTime);
        if (audioSource_) audioSource_->playOneShot(machineGun.plugSound);
    }
}

Routine WeaponScript::shotGunReload() {
    // Leaves before isReload and the owner's flag are set, so only the labels need to be put back.
    if (!weaponAnimation_ || shotGun.clips <= 0) {
        UpdateUI();
        resetWeaponView();
        co_return;
    }
    isReload = true;
    if (auto* o = owner()) o->OnReload();
    WeaponDisplay* display = WeaponDisplay::of(world());
    if (zoomType != ZoomType::Disabled && display) display->ActiveZoom(false);
    showLabels(false);
    // The number of shells is fixed before loading: with 2 of 6 left it is 4, or 3 if the reserve
    // holds only 3. get() gives std::min two arguments of the same type.
    int shells = std::min(shotGun.bulletsPerClip - shotGun.bulletsLeft, shotGun.clips.get());
    weaponAnimation_->StartShotgunReload();
    co_await wait(shotGun.subReloadTime);
    for (int i = 0; i < shells; ++i) {
        if (weaponAnimation_) weaponAnimation_->LoadBullet();
        co_await wait(shotGun.oneBulletReloadTime);
        // The shell leaves the reserve and enters the magazine with no wait in between, so a
        // reload cut at any wait loses no rounds.
        --shotGun.clips;
        shotGun.PlusBullet();
        UpdateUI();
        noBullets = false;
    }
    if (weaponAnimation_) weaponAnimation_->EndShotgunReload();
    isReload = false;
    display = WeaponDisplay::of(world());
    if (zoomType != ZoomType::Disabled && display) display->ActiveZoom(true);
    if (auto* o = owner()) o->OffReload();
    UpdateUI();
    resetWeaponView();
}

void WeaponScript::StopReload() {
    // The routine is found by name, so each start of shotGunReload has to pass this same name.
    stopRoutine("shotGunReload");
    isReload = false;
    // A cut reload leaves nothing of itself behind: the flag, the zoom control and the labels.
    if (auto* o = owner()) o->OffReload();
    WeaponDisplay* display = WeaponDisplay::of(world());
    if (zoomType != ZoomType::Disabled && display) display->ActiveZoom(true);
    showLabels(true);
}

void WeaponScript::ButtonView() {
    // Neither a reload nor a running inspection is interrupted by a new one.
    if (isReload || isViewing) return;
    startRoutine(weaponView(), "weaponView");
}

Routine WeaponScript::weaponView() {
    isViewing = true;
    if (weaponAnimation_) weaponAnimation_->Viewing();
    if (gunType != GunType::KNIFE) showLabels(false);
    co_await wait(viewTime);
    UpdateUI();
    isViewing = false;
    if (gunType != GunType::KNIFE) showLabels(true);
}

// Ends an inspection early. A stopped routine never reaches the lines after its wait, so the flag
// and the labels are restored here. Shots and finished reloads call this, and it does no harm when
// no inspection is running.
void WeaponScript::resetWeaponView() {
    stopRoutine("weaponView");
    isViewing = false;
    if (gunType != GunType::KNIFE) showLabels(true);
}

void WeaponScript::showLabels(bool shown) {
    if (uiBullets) uiBullets->object().setActive(shown);
    if (uiTotalBullets) uiTotalBullets->object().setActive(shown);
}

void WeaponScript::selectWeapon() {
    canFire = true;
    if (isReload) {
        if (gunType == GunType::MACHINE_GUN && machineGun.clips > 0 && machineGun.bulletsLeft == 0) {
            noBullets = true;
            startRoutine(machineGunReload());
        } else if (gunType == GunType::SHOTGUN && shotGun.clips > 0 && shotGun.bulletsLeft == 0) {
            noBullets = true;
            startRoutine(shotGunReload(), "shotGunReload");
        } else {
            // Put away in the middle of a reload that had rounds in hand: ready to fire again.
            isReload = false;
        }
        return;
    }
    // An empty magazine with a reserve goes straight into its reload, which the check starts
    // itself, so the draw clip plays only when the check answers false.
    if (gunType == GunType::MACHINE_GUN && !CheckMachineGunReload() && weaponAnimation_)
        weaponAnimation_->takeIn();
    if (gunType == GunType::SHOTGUN && !CheckShotGunReload() && weaponAnimation_) weaponAnimation_->takeIn();
}

void WeaponScript::deselectWeapon() {
    canFire = false;
    isReload = false;
}

void WeaponScript::ReloadBullets() {
    // Must come before clips is written from startClips, which until then holds its default and
    // not the authored reserve.
    takeAuthoredCounts();
    // Tells start to keep these magazines if the weapon has not been activated yet.
    countsGiven_ = true;
    isReload = false;
    machineGun.clips = machineGun.startClips;
    machineGun.bulletsLeft = machineGun.bulletsPerClip;
    shotGun.clips = shotGun.startClips;
    shotGun.bulletsLeft = shotGun.bulletsPerClip;
    UpdateUI();
}

// Fills both guns' fields whatever the type, clamping the count to each magazine: 20 gives 20 of
// 30 in the machine gun and 6 of 6 in the shotgun. The reserve goes back to its full authored
// amount.
void WeaponScript::SetBulletsCount(int count) {
    takeAuthoredCounts();
    countsGiven_ = true;
    machineGun.clips = machineGun.startClips;
    machineGun.bulletsLeft = std::clamp(count, 0, machineGun.bulletsPerClip);
    shotGun.clips = shotGun.startClips;
    shotGun.bulletsLeft = std::clamp(count, 0, shotGun.bulletsPerClip);
    UpdateUI();
}

int WeaponScript::GetBulletsCount() const {
    switch (gunType) {
        case GunType::MACHINE_GUN:
            return machineGun.bulletsLeft;
        case GunType::SHOTGUN:
            return shotGun.bulletsLeft;
        case GunType::KNIFE:
            return 1;
    }
    return 1;
}

// Writes the counts to the labels and picks the reload control's picture. The picture shows a
// reload under the same condition that ButtonReload uses to start one, so the two must change
// together.
void WeaponScript::UpdateUI() {
    if (gunType == GunType::KNIFE) return;
    int left = GetBulletsCount();
    if (uiBullets) uiBullets->text = std::to_string(left);
    if (uiTotalBullets) uiTotalBullets->text = std::to_string(clips());
    if (auto* display = WeaponDisplay::of(world()))
        display->UpdateReloadSprite(!(left == bulletsPerClip() || clips() <= 0));
}

void WeaponScript::EnableWeaponModels(bool active) {
    for (auto& part : weaponModels)
        if (part) part->setActive(active);
}

// The factor lives in the world's shared settings, not in the weapon, so it outlasts the weapon
// unless it is reset.
void WeaponScript::EnableSpeedLimit(bool active) {
    auto* settings = world().services().find<Settings>();
    if (!settings) return;
    if (active)
        settings->SetMotorAccelerationFactor(speedLimiter);
    else
        settings->ResetMotorAccelerationFactor();
}

void WeaponScript::onEnable() {
    EnableSpeedLimit(true);
    hideFlashes();
    if (auto* display = WeaponDisplay::of(world())) {
        display->ActivateWeaponUI(true);
        if (zoomType != ZoomType::Disabled) display->ActiveZoom(true);
    }
}

void WeaponScript::onDisable() {
    // When weapons are swapped, the old one must be disabled before the new one is enabled, or
    // these calls would undo the new weapon's speed limit, controls and zoom.
    EnableSpeedLimit(false);
    if (auto* display = WeaponDisplay::of(world())) {
        display->ActivateWeaponUI(false);
        if (zoomType != ZoomType::Disabled) display->ActiveZoom(false);
    }
    // A shot or a reload may still be under way, so both owner flags are cleared here rather than
    // left to a routine that may not finish.
    if (auto* o = owner()) {
        o->OffReload();
        o->OffShoot();
    }
}

}  // namespace hb
