/*
 * Keeps the list of carried weapons, draws and stows the held one, and shows it to the other
 * copies. A change on the owner's copy puts the old weapon away, sets currentWeapon and waits for
 * a short timer; draw then activates the new weapon, sets the pose and sends SetThirdPersonWeapon
 * to all. That call stores cachedWeaponId on each receiving copy, and shots are later played from
 * it. Ids are indexes into allWeapons and its size stands for empty hands, while
 * selectedWeaponNumber is a position in playerWeapons; the two must not be mixed.
 */
#include "game/match/player/player_weapons.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "game/foundation/save_manager.h"
#include "game/match/mode_rules.h"
#include "game/match/network/network_view.h"
#include "game/match/player/player_network_controller.h"
#include "game/match/room_multiplayer_menu.h"
#include "game/player/player_animation.h"
#include "game/weapons/weapon_animation.h"
#include "game/weapons/weapon_script.h"

namespace hb {

namespace {
// Seconds between putting one weapon away and drawing the next.
constexpr float kDrawDelay = 0.1f;
constexpr int kChosenKnife = 1;  // the role list's stand-in for the knife the player chose
constexpr int kMurdererDamage = 100;
}  // namespace

void WeaponItem::fields(RecordBuilder<WeaponItem>& b) {
    b.field("name", &WeaponItem::name)
        .field("id", &WeaponItem::id)
        .field("itemId", &WeaponItem::itemId)
        .field("thirdPersonObject", &WeaponItem::thirdPersonObject)
        .field("script", &WeaponItem::script)
        .field("thirdPersonWeapon", &WeaponItem::thirdPersonWeapon)
        .field("type", &WeaponItem::type)
        .field("_class", &WeaponItem::_class)
        .field("icon", &WeaponItem::icon)
        .field("bullets", &WeaponItem::bullets)
        .field("points", &WeaponItem::points)
        .field("shotSound", &WeaponItem::shotSound)
        .field("shotRange", &WeaponItem::shotRange);
}

std::vector<WeaponItem>& PlayerWeapons::all() const {
    return player_.allWeapons;
}

// Null for -1 and for the list's size, the two values that mean no weapon, so callers can pass
// currentWeapon or cachedWeaponId unchecked.
WeaponItem* PlayerWeapons::item(int id) {
    return id >= 0 && id < noWeapon() ? &all()[static_cast<size_t>(id)] : nullptr;
}

const WeaponItem* PlayerWeapons::held() const {
    return currentWeapon >= 0 && currentWeapon < noWeapon() ? &all()[static_cast<size_t>(currentWeapon)]
                                                            : nullptr;
}

// Must run while currentWeapon still names the old weapon. It leaves the pose and the weapon seen
// by others as they are.
void PlayerWeapons::putAway() {
    if (WeaponItem* w = item(currentWeapon); w && w->script) {
        w->script->deselectWeapon();
        w->script->object().setActive(false);
    }
}

void PlayerWeapons::setPose(const WeaponItem* weapon) {
    auto* animation = player_.object().getInChildren<PlayerAnimation>(true);
    if (!animation) return;
    using Pose = PlayerAnimation::WeaponPose;
    if (!weapon) {
        animation->weaponType = Pose::None;
        return;
    }
    switch (weapon->type) {
        case WeaponType::Rifle:
            animation->weaponType = Pose::Rifle;
            break;
        case WeaponType::Shotgun:
            animation->weaponType = Pose::Shotgun;
            break;
        case WeaponType::Pistol:
            animation->weaponType = Pose::Pistol;
            break;
        case WeaponType::Melee:
            animation->weaponType = Pose::Melee;
            break;
        case WeaponType::Knife:
            animation->weaponType = Pose::Knife;
            break;
        case WeaponType::Revolver:
            animation->weaponType = Pose::Revolver;
            break;
        case WeaponType::Sniper:
            break;  // keeps the pose it had
    }
}

// Passing noWeapon() empties the hands on the receiving copies, since no item has that id.
void PlayerWeapons::showInHands(int id) {
    player_.view().Call("SetThirdPersonWeapon", room::Target::All, id);
}

void PlayerWeapons::SetupRoleWeapons() {
    selectedWeaponNumber = 0;
    weaponVisibility = true;
    const Role& role = player_.currentRole;
    RoomMultiplayerMenu* match = player_.match();
    // A role without weapons, or a match with weapons switched off, also clears what was carried
    // before.
    if (role.weaponsId.empty() || (match && !match->currentGameSettings.enableWeapons)) {
        RemoveAllWeapons();
        return;
    }
    playerWeapons.clear();
    for (int id : role.weaponsId) {
        if (id == kChosenKnife) {
            playerWeapons.push_back(GetKnifeId());
        } else if (WeaponItem* w = item(id)) {
            playerWeapons.push_back(id);
            if (w->script) w->script->ReloadBullets();
        }
    }
    if (playerWeapons.empty()) {
        RemoveAllWeapons();
        return;
    }
    if (!match || match->gameType() != GameType::Murder) {
        SetWeapon();
        return;
    }
    // In Murder the first weapon becomes current but is not drawn: no object is activated, no pose
    // is set and nothing is sent. Only team 2 gets the raised damage.
    putAway();
    currentWeapon = playerWeapons.front();
    if (WeaponItem* w = item(currentWeapon); w && w->script && role.teamId == 2)
        w->script->damage = kMurdererDamage;
}

// Matches the saved choice against itemId, not id, and only among knives; without a match it falls
// back to the default knife's id.
int PlayerWeapons::GetKnifeId() const {
    auto* save = player_.world().services().find<SaveManager>();
    int chosen = save ? save->GetInt("selectedKnife", 0, true) : 0;
    for (const WeaponItem& w : all())
        if (w.itemId == chosen && w.type == WeaponType::Knife) return w.id;
    return kChosenKnife;
}

void PlayerWeapons::SetWeapon() {
    // Switching with PlusWeapon and MinusWeapon stays locked until the draw timer fires, or until
    // it turns out that there is nothing to draw.
    canChangeWeapon = false;
    if (!player_.isMine()) return;
    putAway();
    if (selectedWeaponNumber < 0 || static_cast<size_t>(selectedWeaponNumber) >= playerWeapons.size()) {
        currentWeapon = -1;
        canChangeWeapon = true;
        return;
    }
    currentWeapon = playerWeapons[static_cast<size_t>(selectedWeaponNumber)];
    // Only one draw may be pending: a second change within 0.1 s replaces the first, so the
    // skipped weapon is never drawn.
    player_.cancelTimer(drawTimer_);
    drawTimer_ = player_.after(kDrawDelay, [this] {
        drawTimer_ = 0;
        draw();
        canChangeWeapon = true;
    });
}

void PlayerWeapons::draw() {
    // The weapon is looked up when the timer fires, not when it was set. If the weapons were
    // removed meanwhile, currentWeapon is -1 and nothing is drawn.
    WeaponItem* w = item(currentWeapon);
    if (!w || !w->script) return;
    w->script->object().setActive(true);
    w->script->selectWeapon();
    setPose(w);
    showInHands(w->id);
}

// Selects a carried weapon by id; an id that is not carried changes nothing.
void PlayerWeapons::SetWeapon(int id) {
    for (size_t i = 0; i < playerWeapons.size(); ++i) {
        if (playerWeapons[i] != id) continue;
        selectedWeaponNumber = static_cast<int>(i);
        SetWeapon();
    }
}

// The new weapon goes to the end of the list and is selected at once. A bulletCount of -1 reloads
// it instead of setting a count, and a skinId of -1 applies no skin.
void PlayerWeapons::AddWeapon(int weaponId, int skinId, int bulletCount) {
    WeaponItem* w = item(weaponId);
    if (!w) return;
    playerWeapons.push_back(weaponId);
    selectedWeaponNumber = static_cast<int>(playerWeapons.size()) - 1;
    if (w->script) {
        if (bulletCount == -1)
            w->script->ReloadBullets();
        else
            w->script->SetBulletsCount(bulletCount);
    }
    if (skinId != -1) player_.appearance().SetupWeaponSkin(weaponId, skinId);
    SetWeapon();
}

// Despite its name, idToRemove is a position in playerWeapons, not a weapon id. Removing the held
// weapon leaves currentWeapon at -1 until SetWeapon is called.
void PlayerWeapons::RemoveWeapon(int idToRemove) {
    if (idToRemove < 0 || static_cast<size_t>(idToRemove) >= playerWeapons.size()) return;
    int removedId = playerWeapons[static_cast<size_t>(idToRemove)];
    bool heldOne = idToRemove == selectedWeaponNumber && currentWeapon == removedId;
    if (heldOne) {
        putAway();
        currentWeapon = -1;
    }
    // The first entry with this id is erased, which may stand before the given position when a
    // weapon is carried twice. Carrying 4, 7, 9 with position 2 selected, removing position 0
    // leaves 7, 9 and moves the selection to 1, still weapon 9.
    auto first = std::find(playerWeapons.begin(), playerWeapons.end(), removedId);
    auto removedAt = static_cast<int>(first - playerWeapons.begin());
    playerWeapons.erase(first);
    // The selection keeps pointing at the weapon in hand.
    if (!heldOne && removedAt < selectedWeaponNumber) --selectedWeaponNumber;
    // An emptied list gives 0, not -1, because the upper bound is held at 0.
    selectedWeaponNumber =
        std::clamp(selectedWeaponNumber, 0, std::max(0, static_cast<int>(playerWeapons.size()) - 1));
}

void PlayerWeapons::RemoveAllWeapons() {
    playerWeapons.clear();
    // Comes before currentWeapon is cleared, or the old weapon could not be found and would stay
    // active.
    putAway();
    currentWeapon = -1;
    // Only the owner sends this; otherwise each copy that runs the method would send the call to
    // all.
    if (player_.isMine()) showInHands(noWeapon());
    setPose(nullptr);
}

void PlayerWeapons::PlusWeapon() {
    if (!canChangeWeapon || playerWeapons.size() < 2) return;
    selectedWeaponNumber = (selectedWeaponNumber + 1) % static_cast<int>(playerWeapons.size());
    SetWeapon();
}

void PlayerWeapons::MinusWeapon() {
    if (!canChangeWeapon || playerWeapons.size() < 2) return;
    int count = static_cast<int>(playerWeapons.size());
    // Adding count keeps the value from going negative, as the remainder of -1 is -1 in C++: with
    // three weapons, position 0 gives (0 - 1 + 3) % 3 = 2.
    selectedWeaponNumber = (selectedWeaponNumber - 1 + count) % count;
    SetWeapon();
}

void PlayerWeapons::HideShowWeapon() {
    if (weaponVisibility)
        HideCurrentWeapon();
    else
        ShowCurrentWeapon();
    // The flag flips even when no weapon is held.
    weaponVisibility = !weaponVisibility;
    if (RoomMultiplayerMenu* match = player_.match(); match && player_.isMine())
        match->mode().HideShowWeaponSprite(weaponVisibility);
}

// currentWeapon is kept, so ShowCurrentWeapon can bring the same weapon back.
void PlayerWeapons::HideCurrentWeapon() {
    WeaponItem* w = item(currentWeapon);
    if (!w || !w->script) return;
    w->script->deselectWeapon();
    w->script->object().setActive(false);
    showInHands(noWeapon());
    setPose(nullptr);
}

void PlayerWeapons::ShowCurrentWeapon() {
    WeaponItem* w = item(currentWeapon);
    if (!w || !w->script) return;
    w->script->object().setActive(true);
    w->script->selectWeapon();
    setPose(w);
    showInHands(w->id);
}

void PlayerWeapons::AutoShoot() {
    WeaponItem* w = item(currentWeapon);
    // A hidden weapon's object is inactive, so the firing aid cannot fire it.
    if (w && w->script && w->script->object().activeInHierarchy() && w->script->enabled()) w->script->Shoot();
}

void PlayerWeapons::SetThirdPersonWeapon(int id) {
    // Remembered even when the id means empty hands; NetPlayShotSound then finds no weapon and
    // stays silent.
    cachedWeaponId = id;
    for (WeaponItem& w : all())
        if (w.thirdPersonObject) w.thirdPersonObject->setActive(false);
    if (WeaponItem* w = item(id); w && w->thirdPersonObject) w->thirdPersonObject->setActive(true);
}

void PlayerWeapons::NetPlayShotSound() {
    // Uses the weapon shown on this copy, because SetWeapon changes currentWeapon only on the
    // owner's.
    WeaponItem* w = item(cachedWeaponId);
    if (!w) return;
    if (w->thirdPersonWeapon && w->thirdPersonWeapon->enabled() &&
        w->thirdPersonWeapon->object().activeInHierarchy())
        w->thirdPersonWeapon->OnShoot();
    if (player_.weaponAudio && !w->shotSound.empty()) {
        player_.weaponAudio->setClip(w->shotSound);
        player_.weaponAudio->play();
    }
}

void PlayerWeapons::PlayShotSound() {
    // The shooter's copy plays at once, without a trip over the network, and the call then goes to
    // the others only, so the shot is not doubled here.
    NetPlayShotSound();
    player_.view().Call("NetPlayShotSound", room::Target::Others);
}

}  // namespace hb
