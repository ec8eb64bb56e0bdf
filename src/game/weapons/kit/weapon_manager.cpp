/*
 * Builds the list of weapons a holder can draw and moves through it one weapon at a time.
 * UpdateWeapons runs at awake, fills allWeapons from the equipment choice or the zombie hands, and
 * draws the first entry. PlusWeapon and MinusWeapon then step index around the list and start a
 * routine that puts one weapon away, waits and draws the next. The canSwitch flag ties them
 * together: it is false while that routine runs, and cycling starts no second one until it is true
 * again.
 */
#include "game/weapons/kit/weapon_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "game/weapons/weapon_script.h"

namespace hb::kit {

namespace {
constexpr float kStoppedTimeScale = 0.01f;  // a paused game cycles nothing
}

void WeaponManager::WeaponItem::fields(RecordBuilder<WeaponItem>& b) {
    b.field("name", &WeaponItem::name)
        .field("skin", &WeaponItem::skin)
        .field("weaponId", &WeaponItem::weaponId);
}

HB_DEFINE_COMPONENT(WeaponManager, "WeaponManager") {
    using W = WeaponManager;
    t.field("weaponsSkins", &W::weaponsSkins)
        .field("weaponsFirstPersonRenderer", &W::weaponsFirstPersonRenderer)
        .field("allWeaponsInPlayer", &W::allWeaponsInPlayer)
        .field("zombieHands", &W::zombieHands)
        .field("takeInAudio", &W::takeInAudio)
        .field("SwitchTime", &W::SwitchTime)
        .field("isZombie", &W::isZombie)
        .op("PlusWeapon", &W::PlusWeapon)
        .op("MinusWeapon", &W::MinusWeapon);
}

void WeaponManager::awake() {
    audio_ = object().get<AudioSource>();
    UpdateWeapons();
}

void WeaponManager::UpdateWeapons() {
    // The children are active while the list is built and the weapons are reloaded; they are
    // switched off again below, before the first one is drawn.
    for (Object* child : object().children()) child->setActive(true);
    allWeapons.clear();
    if (isZombie) {
        if (zombieHands) allWeapons.push_back(zombieHands);
    } else {
        auto* chosen = world().services().find<KitEquipment>();
        // Without a KitEquipment service the three ids are 0, so each of them picks skin entry 0.
        std::array<int, 3> ids = chosen ? chosen->equipmentId : std::array<int, 3>{};
        primaryWeaponSkin = ids[0];
        secondaryWeaponSkin = ids[1];
        knifeSkin = ids[2];
        for (int k : ids) {
            // An entry the kit does not have, or a weapon it does not hold, is skipped.
            if (k < 0 || k >= static_cast<int>(weaponsSkins.size())) continue;
            const WeaponItem& entry = weaponsSkins[static_cast<size_t>(k)];
            auto id = static_cast<size_t>(entry.weaponId);
            // The sign is tested on the int, because a negative id cast to size_t would become a
            // huge number.
            if (entry.weaponId < 0 || id >= allWeaponsInPlayer.size() || !allWeaponsInPlayer[id]) continue;
            allWeapons.push_back(allWeaponsInPlayer[id]);
            // The renderer list may be shorter than the weapon list; a weapon without a renderer
            // is still armed, just not skinned.
            if (id < weaponsFirstPersonRenderer.size() && weaponsFirstPersonRenderer[id])
                weaponsFirstPersonRenderer[id]->material.texture = entry.skin;
        }
        for (auto& w : allWeapons) {
            w->ReloadBullets();
            w->UpdateUI();
        }
    }
    for (Object* child : object().children()) child->setActive(false);
    // Done apart from the children, since a listed weapon need not be a direct child of this
    // object.
    for (auto& w : allWeapons) w->object().setActive(false);
    index = 0;
    if (allWeapons.empty()) return;
    TakeFirstWeapon(*allWeapons.front());
    SelectedWeapon = allWeapons.front();
}

void WeaponManager::playTakeIn() {
    if (audio_ && !takeInAudio.empty()) audio_->playOneShot(takeInAudio);
}

void WeaponManager::TakeFirstWeapon(WeaponScript& nextWeapon) {
    playTakeIn();
    nextWeapon.object().setActive(true);
    nextWeapon.selectWeapon();
    canSwitch = true;
}

bool WeaponManager::canCycle() const {
    // With fewer than two weapons there is nothing to step to, and the callers may index
    // allWeapons because this has passed.
    return world().timeScale() >= kStoppedTimeScale && allWeapons.size() >= 2;
}

void WeaponManager::PlusWeapon() {
    if (!canCycle()) return;
    if (canSwitch) {
        // Wraps past the end: with three weapons, index 2 goes to 0.
        int next = index + 1 >= static_cast<int>(allWeapons.size()) ? 0 : index + 1;
        SwitchWeapons(allWeapons[static_cast<size_t>(index)], allWeapons[static_cast<size_t>(next)]);
        // The index moves at once, while the routine still has to wait before the new weapon
        // appears.
        index = next;
    }
    SelectedWeapon = allWeapons[static_cast<size_t>(index)];
}

void WeaponManager::MinusWeapon() {
    if (!canCycle()) return;
    if (canSwitch) {
        // Wraps the other way: with three weapons, index 0 goes to 2.
        int next = index - 1 < 0 ? static_cast<int>(allWeapons.size()) - 1 : index - 1;
        SwitchWeapons(allWeapons[static_cast<size_t>(index)], allWeapons[static_cast<size_t>(next)]);
        index = next;
    }
    SelectedWeapon = allWeapons[static_cast<size_t>(index)];
}

void WeaponManager::SwitchWeapons(Handle<WeaponScript> current, Handle<WeaponScript> next) {
    startRoutine(switchWeapons(std::move(current), std::move(next)), "SwitchWeapons");
}

// The handles are taken by value because the coroutine outlives the call and the list entries may
// be replaced during the wait. They are tested again after it, as a weapon may be gone by then.
Routine WeaponManager::switchWeapons(Handle<WeaponScript> current, Handle<WeaponScript> next) {
    canSwitch = false;
    if (current && current->object().activeInHierarchy()) current->deselectWeapon();
    co_await wait(SwitchTime);
    playTakeIn();
    // The old weapon stays active through the wait and is switched off only now, just before the
    // next one appears.
    if (current) current->object().setActive(false);
    if (next) {
        next->object().setActive(true);
        next->selectWeapon();
    }
    canSwitch = true;
}

bool WeaponManager::carries(const WeaponScript* weapon) const {
    for (const auto& w : allWeapons)
        if (w.get() == weapon) return true;
    return false;
}

}  // namespace hb::kit
