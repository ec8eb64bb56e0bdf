/*
 * Keeps one crate's look, collider and flags in step as it goes from closed to open to taken.
 * SetupBox must come first, since it stores the weapon id that SpawnWeapon later shows and clears
 * the flags that the other calls set. A touch travels from BoxDestroyTrigger to
 * OnDestroyTriggerEnter, which changes no model itself but passes the crate's id to the hunger
 * games rules.
 */
#include "game/match/map/weapon_box.h"

#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "game/match/map/trigger_handler.h"
#include "game/match/modes/hunger_games.h"
#include "game/match/room_multiplayer_menu.h"

namespace hb {

HB_DEFINE_COMPONENT(WeaponBoxScript, "WeaponBoxScript") {
    using W = WeaponBoxScript;
    t.field("weaponModels", &W::weaponModels)
        .field("boxModel", &W::boxModel)
        .field("destroyBoxSound", &W::destroyBoxSound)
        .field("audio", &W::audio)
        .field("weaponsModel", &W::weaponsModel);
}

HB_DEFINE_COMPONENT(BoxDestroyTrigger, "BoxDestroyTrigger") {
    t.field("boxScript", &BoxDestroyTrigger::boxScript);
}

void WeaponBoxScript::setBoxCollider(bool enabled) {
    if (auto* box = object().get<Collider>()) box->setEnabled(enabled);
}

void WeaponBoxScript::SetupBox(int objectId, int weaponId) {
    currentObjectId = objectId;
    currentWeaponId = weaponId;
    currentAmmoCount = -1;
    if (weaponsModel) weaponsModel->setActive(false);
    if (boxModel) boxModel->setActive(true);
    isPickedUp = false;
    isBoxDestroyed = false;
    // Clearing the flag lets the break sound play once more in the new round.
    isSoundPlayed = false;
    // A crate reused from the last round was taken there: its look volume comes back with the box.
    setBoxCollider(true);
}

void WeaponBoxScript::SpawnWeapon(bool playSound) {
    isBoxDestroyed = true;
    SetActiveWeaponModel();
    if (boxModel) boxModel->setActive(false);
    if (playSound) PlayDestroySound();
}

// Replaces only the weapon and its ammunition. The box model and the opened flag are left alone,
// so the crate should already be open when this is called.
void WeaponBoxScript::SetWeapon(int weaponId, int ammoCount) {
    currentAmmoCount = ammoCount;
    currentWeaponId = weaponId;
    SetActiveWeaponModel();
}

// Also serves a crate taken while still closed: the break sound is heard then, but not if
// SpawnWeapon has already played it.
void WeaponBoxScript::DeactivateObject() {
    if (weaponsModel) weaponsModel->setActive(false);
    if (boxModel) boxModel->setActive(false);
    setBoxCollider(false);
    isBoxDestroyed = true;
    isPickedUp = true;
    PlayDestroySound();
}

// Hides every model before showing one, so a swap never leaves two visible. An id outside the list
// shows none: with 5 models, ids 0 to 4 have a model and 5 has not.
void WeaponBoxScript::SetActiveWeaponModel() {
    if (weaponsModel) weaponsModel->setActive(true);
    for (auto& model : weaponModels)
        if (model) model->setActive(false);
    if (currentWeaponId >= 0 && static_cast<size_t>(currentWeaponId) < weaponModels.size())
        if (Object* model = weaponModels[static_cast<size_t>(currentWeaponId)].get()) model->setActive(true);
    setBoxCollider(true);
}

void WeaponBoxScript::PlayDestroySound() {
    if (isSoundPlayed) return;
    // Set even if there is no audio source or sound name, so later calls return early.
    isSoundPlayed = true;
    if (audio && !destroyBoxSound.empty()) audio->playOneShot(destroyBoxSound);
}

void WeaponBoxScript::OnDestroyTriggerEnter(Collider& other) {
    // Only the local player's own body breaks crates: each client acts for its own player.
    if (isBoxDestroyed || !TriggerHandler::localPlayerOf(other)) return;
    // Set before the rules are told, so that another touch by the same player does not report the
    // crate twice.
    isBoxDestroyed = true;
    world().log().info("Destroy box");
    RoomMultiplayerMenu* menu = RoomMultiplayerMenu::instance(world());
    if (auto* rules = menu ? dynamic_cast<HungerGamesRules*>(&menu->mode()) : nullptr)
        rules->DestroyBox(currentObjectId);
}

void BoxDestroyTrigger::onTriggerEnter(Collider& other) {
    if (boxScript) boxScript->OnDestroyTriggerEnter(other);
}

}  // namespace hb
