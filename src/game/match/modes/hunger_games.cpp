/*
 * Scatters weapon crates over the map's spawn points and lets players open them, take the weapon
 * or swap a carried one for it. The master draws places and weapons and sends them to all, and
 * each client builds or moves its own crates from that message. A crate's index in weaponBoxes is
 * its id in the network calls, so the order of that list must agree between clients. Taking a
 * weapon is decided by the master, while a swap is carried out by the swapping client and then
 * announced. Each frame a ray from the camera chooses which offer is shown, and a late joiner
 * receives the whole state in one call.
 */
#include "game/match/modes/hunger_games.h"

#include <algorithm>

#include "engine/physics/physics_world.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/text.h"
#include "game/match/firing_aid.h"
#include "game/match/map/weapon_box.h"
#include "game/match/map_settings.h"
#include "game/match/modes/player_name_look.h"
#include "game/match/network/network_view.h"
#include "game/match/player/player_network_controller.h"
#include "game/match/room_multiplayer_menu.h"
#include "game/weapons/weapon_script.h"

namespace hb {

namespace {
// An object must carry this tag as well as a WeaponBoxScript to count as a crate under the
// crosshair.
constexpr const char* kCrateTag = "WeaponPickUp";

// Null when there is no menu or another mode is running, so the buttons then do nothing.
HungerGamesRules* rulesOf(World& world) {
    RoomMultiplayerMenu* menu = RoomMultiplayerMenu::instance(world);
    return menu ? dynamic_cast<HungerGamesRules*>(&menu->mode()) : nullptr;
}

bool contains(const room::IntArray& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}
}  // namespace

// The two ops expose the button handlers by name beside the data fields; both only pass the press
// on to the running rules.
HB_DEFINE_COMPONENT(HungerGamesSettings, "HungerGamesSettings") {
    using H = HungerGamesSettings;
    t.field("weaponBox", &H::weaponBox)
        .field("maxBoxesToSpawn", &H::maxBoxesToSpawn)
        .field("weaponsId", &H::weaponsId)
        .field("raycastLength", &H::raycastLength)
        .field("pickUpSpawnedWeaponButton", &H::pickUpSpawnedWeaponButton)
        .field("pickUpWeaponName", &H::pickUpWeaponName)
        .field("changeWeaponButton", &H::changeWeaponButton)
        .field("toChangeWeaponName", &H::toChangeWeaponName)
        .field("myChangeWeaponName", &H::myChangeWeaponName)
        .op("PickUpSpawnedWeapon", &H::PickUpSpawnedWeapon)
        .op("ChangeWeapon", &H::ChangeWeapon);
}

void HungerGamesSettings::PickUpSpawnedWeapon() {
    if (auto* rules = rulesOf(world())) rules->PickUpSpawnedWeapon();
}
void HungerGamesSettings::ChangeWeapon() {
    if (auto* rules = rulesOf(world())) rules->ChangeWeapon();
}

// A negative authored count becomes 0, which leads to an empty draw and no crates.
HungerGamesRules::HungerGamesRules(RoomMultiplayerMenu& menu) : ModeRules(menu) {
    if (HungerGamesSettings* s = settings()) maxBoxesToSpawn = std::max(0, s->maxBoxesToSpawn);
}

HungerGamesSettings* HungerGamesRules::settings() const {
    return menu.object().get<HungerGamesSettings>();
}

PlayerNetworkController* HungerGamesRules::me() const {
    return menu.Player ? menu.Player->get<PlayerNetworkController>() : nullptr;
}

// Ids arrive over the network, so one out of range gives null here and the callers stop on it.
WeaponBoxScript* HungerGamesRules::box(int id) const {
    return id >= 0 && static_cast<size_t>(id) < weaponBoxes.size()
               ? weaponBoxes[static_cast<size_t>(id)].get()
               : nullptr;
}

// With a player this checks only that the id can index allWeapons, not that crates are set up to
// hold that weapon.
bool HungerGamesRules::validWeapon(int weaponId) const {
    PlayerNetworkController* p = me();
    if (p) return weaponId >= 0 && static_cast<size_t>(weaponId) < p->allWeapons.size();
    // A spectator has no player to read the weapons from: any weapon a crate may hold will do.
    HungerGamesSettings* s = settings();
    return s && std::find(s->weaponsId.begin(), s->weaponsId.end(), weaponId) != s->weaponsId.end();
}

// Null for a missing map, a place out of range or an empty entry, so the network handlers also use
// it to validate a place.
Object* HungerGamesRules::spawnPoint(int place) const {
    MapSettings* map = MapSettings::instance(menu.world());
    if (!map || place < 0 || static_cast<size_t>(place) >= map->weaponBoxSpawnPoints.size()) return nullptr;
    return map->weaponBoxSpawnPoints[static_cast<size_t>(place)].get();
}

// Returns the slot in playerWeapons, not the weapon id, or -1 when nothing of that type is
// carried. With {7, 12} carried, asking for a weapon of the same type as 12 gives 1. A returned
// slot holds an id that is valid in allWeapons, so callers index with it unchecked.
int HungerGamesRules::carriedOfType(int weaponId) const {
    PlayerNetworkController* p = me();
    if (!p || weaponId < 0 || static_cast<size_t>(weaponId) >= p->allWeapons.size()) return -1;
    WeaponType type = p->allWeapons[static_cast<size_t>(weaponId)].type;
    const auto& carried = p->weapons().playerWeapons;
    for (size_t i = 0; i < carried.size(); ++i) {
        int id = carried[i];
        if (id >= 0 && static_cast<size_t>(id) < p->allWeapons.size() &&
            p->allWeapons[static_cast<size_t>(id)].type == type)
            return static_cast<int>(i);
    }
    return -1;
}

// --- The round's crates ---

void HungerGamesRules::OnPlayerCreatedHungerGames() {
    // While the room waits for players the crates are hidden but kept in the list, so the next
    // round moves them instead of building new ones.
    if (menu.roundState == RoundState::WaitPlayer) {
        for (auto& crate : weaponBoxes)
            if (crate) crate->object().setActive(false);
        PickUpWeaponHide();
        return;
    }
    SpawnBoxes();
}

// Draws without repeats by removing each place once picked. From {0, 1, 2, 3, 4} a pick of 2 gives
// place 2 and leaves {0, 1, 3, 4}, where a second pick of 2 gives place 3. The count is cut to the
// number of points first, so the candidates cannot run out.
std::vector<int> HungerGamesRules::getBoxesSpawnPlaces() {
    MapSettings* map = MapSettings::instance(menu.world());
    int points = map ? static_cast<int>(map->weaponBoxSpawnPoints.size()) : 0;
    std::vector<int> candidates(static_cast<size_t>(points));
    for (int i = 0; i < points; ++i) candidates[static_cast<size_t>(i)] = i;
    // A map with fewer places than crates gets one crate per place, for the rest of the match.
    if (points < maxBoxesToSpawn) maxBoxesToSpawn = points;
    std::vector<int> result;
    for (int i = 0; i < maxBoxesToSpawn; ++i) {
        int pick = menu.world().random().range(0, static_cast<int>(candidates.size()) - 1);
        result.push_back(candidates[static_cast<size_t>(pick)]);
        candidates.erase(candidates.begin() + pick);
    }
    return result;
}

// Repeats are allowed here, so several crates may hold the same weapon. With no weapons configured
// the result is empty, and SpawnBoxes then sends nothing.
std::vector<int> HungerGamesRules::getWeaponsId() {
    std::vector<int> result;
    HungerGamesSettings* s = settings();
    if (!s || s->weaponsId.empty()) return result;
    int count = static_cast<int>(s->weaponsId.size());
    for (int i = 0; i < maxBoxesToSpawn; ++i)
        result.push_back(s->weaponsId[static_cast<size_t>(menu.world().random().range(0, count - 1))]);
    return result;
}

// Only the master draws, so that all clients share one layout. Nothing is placed here: the crates
// appear when NetSpawnBoxes runs.
void HungerGamesRules::SpawnBoxes() {
    if (!menu.isMaster()) return;
    // Places must be drawn before weapons, because that call may lower maxBoxesToSpawn. With 10
    // crates wanted and 6 points both lists get 6 entries; the other way round there would be 10
    // weapons for 6 places, and the size check would stop the round's crates.
    std::vector<int> places = getBoxesSpawnPlaces();
    std::vector<int> weapons = getWeaponsId();
    if (places.empty() || places.size() != weapons.size()) return;
    menu.view().Call("NetSpawnBoxes", room::Target::All, room::IntArray(places.begin(), places.end()),
                     room::IntArray(weapons.begin(), weapons.end()));
}

// Builds a crate and appends it to weaponBoxes. A null result means nothing was appended.
WeaponBoxScript* HungerGamesRules::makeBox(int placeId) {
    HungerGamesSettings* s = settings();
    Object* point = spawnPoint(placeId);
    if (!s || !point || s->weaponBox.empty()) return nullptr;
    Object* made =
        menu.world().instantiate(s->weaponBox, point->transform().position(), point->transform().rotation());
    auto* crate = made ? made->get<WeaponBoxScript>() : nullptr;
    if (!crate) return nullptr;
    // Named by its id, the same on every client.
    made->setName("WeaponBox" + std::to_string(weaponBoxes.size()));
    weaponBoxes.emplace_back(crate);
    return crate;
}

// Reuses a crate from an earlier round, switching it back on in case waiting for players had
// hidden it.
void HungerGamesRules::place(WeaponBoxScript& crate, int placeId) {
    Object* point = spawnPoint(placeId);
    if (!point) return;
    crate.object().setActive(true);
    crate.object().transform().setPosition(point->transform().position());
    crate.object().transform().setRotation(point->transform().rotation());
}

void HungerGamesRules::NetSpawnBoxes(room::IntArray spawnPlaces, room::IntArray weaponIds) {
    // The whole call is checked before anything changes: one place and one weapon per crate, every
    // place on the map and used once, every weapon one that crates hold.
    if (spawnPlaces.empty() || spawnPlaces.size() != weaponIds.size()) return;
    for (size_t i = 0; i < spawnPlaces.size(); ++i) {
        if (!spawnPoint(spawnPlaces[i]) || !validWeapon(weaponIds[i])) return;
        if (std::count(spawnPlaces.begin(), spawnPlaces.end(), spawnPlaces[i]) > 1) return;
    }
    for (size_t i = 0; i < spawnPlaces.size(); ++i) {
        int id = static_cast<int>(i);
        WeaponBoxScript* crate = nullptr;
        // Existing crates are moved and only the shortfall is built. With 3 crates and 5 places,
        // ids 0 to 2 are moved, then 3 and 4 are built as the list grows to meet each id.
        if (weaponBoxes.size() < spawnPlaces.size() && static_cast<size_t>(id) >= weaponBoxes.size()) {
            crate = makeBox(spawnPlaces[i]);
        } else {
            crate = box(id);
            if (crate) place(*crate, spawnPlaces[i]);
        }
        if (!crate) continue;
        // The place is kept on the crate because SyncSpawnedBoxes later sends it to late joiners.
        crate->currentPoseId = spawnPlaces[i];
        crate->SetupBox(id, weaponIds[i]);
    }
    // Crates beyond this round's count (none while the count holds) stay out of the way.
    for (size_t i = spawnPlaces.size(); i < weaponBoxes.size(); ++i)
        if (weaponBoxes[i]) weaponBoxes[i]->object().setActive(false);
    // The old offer belongs to the previous layout, so it is dropped and the next frame's ray
    // starts afresh.
    PickUpWeaponHide();
    weaponToPickUpObject = nullptr;
}

// --- Touching, taking and swapping ---

void HungerGamesRules::DestroyBox(int id) {
    WeaponBoxScript* crate = box(id);
    if (!crate) return;
    weaponToPickUp = crate;
    if (carriedOfType(crate->currentWeaponId) < 0)
        PickUpSpawnedWeapon();
    else
        menu.view().Call("NetDestroyBox", room::Target::All, id);
}

void HungerGamesRules::NetDestroyBox(int id) {
    if (WeaponBoxScript* crate = box(id); crate && !crate->isPickedUp) crate->SpawnWeapon(true);
}

// Only asks the master; the weapon arrives later through NetPickUpSpawnedWeapon, and only if this
// client's request was the one accepted.
void HungerGamesRules::PickUpSpawnedWeapon() {
    WeaponBoxScript* crate = weaponToPickUp.get();
    PlayerNetworkController* p = me();
    if (!crate || !p || crate->isPickedUp) return;
    menu.view().Call("NetAskPickUpSpawnedWeapon", room::Target::Master, crate->currentObjectId);
    PickUpWeaponHide();
}

// The taker is the sender of the call, not an argument, so a client asks only for itself.
void HungerGamesRules::NetAskPickUpSpawnedWeapon(int objectId, const CallInfo& info) {
    WeaponBoxScript* crate = box(objectId);
    if (!menu.isMaster() || !crate || crate->isPickedUp || crate->currentWeaponId < 0) return;
    // Taken here at once, so a second ask in the same moment finds it gone.
    crate->isPickedUp = true;
    menu.view().Call("NetPickUpSpawnedWeapon", room::Target::All, objectId, room::PlayerRef{info.sender});
}

// Runs on each client: all of them retire the crate, but only the taker adds the weapon.
// isPickedUp is not tested, because the master has already set it on its own copy and would
// otherwise skip the pickup.
void HungerGamesRules::NetPickUpSpawnedWeapon(int objectId, room::PlayerRef taker) {
    WeaponBoxScript* crate = box(objectId);
    if (!crate) return;
    // Weapon and rounds are read before the crate is deactivated, so the pickup does not depend on
    // what that call leaves in them.
    int weaponId = crate->currentWeaponId, rounds = crate->currentAmmoCount;
    crate->DeactivateObject();
    PlayerNetworkController* p = me();
    if (taker.actor != menu.localPlayer() || !p || !validWeapon(weaponId)) return;
    p->weapons().AddWeapon(weaponId, 0, rounds);
}

// Swaps at once on this client without asking the master, then tells all what the crate now holds.
void HungerGamesRules::ChangeWeapon() {
    WeaponBoxScript* crate = weaponToPickUp.get();
    PlayerNetworkController* p = me();
    if (!crate || !p || crate->isPickedUp) return;
    // The carried weapon to give is found again now: the one the label named may be gone.
    toChangeId = carriedOfType(crate->currentWeaponId);
    auto& carried = p->weapons().playerWeapons;
    if (toChangeId < 0 || static_cast<size_t>(toChangeId) >= carried.size()) return;
    // The id and rounds of the given weapon are read before anything is added or removed, since
    // the message needs both after the inventory has changed.
    int given = carried[static_cast<size_t>(toChangeId)];
    if (given == crate->currentWeaponId) return;
    const WeaponItem& givenItem = p->allWeapons[static_cast<size_t>(given)];
    int rounds = givenItem.script ? givenItem.script->GetBulletsCount() : -1;
    p->weapons().AddWeapon(crate->currentWeaponId, -1, -1);
    menu.view().Call("NetChangeWeapon", room::Target::All, crate->currentObjectId, given, rounds);
    // Removal goes by the slot found before AddWeapon, so the new weapon must not shift that slot.
    p->weapons().RemoveWeapon(toChangeId);
}

// Puts the given weapon into the crate on each client. A count of -1 is accepted because
// ChangeWeapon sends it when the weapon has no script to ask for its rounds.
void HungerGamesRules::NetChangeWeapon(int objectId, int weaponId, int booletsCount) {
    WeaponBoxScript* crate = box(objectId);
    if (!crate || crate->isPickedUp || !validWeapon(weaponId) || booletsCount < -1) return;
    crate->SetWeapon(weaponId, booletsCount);
    // The one looking at it sees the new offer at once.
    if (crate == weaponToPickUp.get() && weaponToPickUpObject) SetPickUpWeaponButton();
}

// --- The look at crates and players ---

void HungerGamesRules::PickUpWeaponHide() {
    HungerGamesSettings* s = settings();
    if (!s) return;
    if (s->pickUpWeaponName) s->pickUpWeaponName->text.clear();
    if (s->myChangeWeaponName) s->myChangeWeaponName->text.clear();
    if (s->toChangeWeaponName) s->toChangeWeaponName->text.clear();
    if (s->changeWeaponButton) s->changeWeaponButton->setActive(false);
    if (s->pickUpSpawnedWeaponButton) s->pickUpSpawnedWeaponButton->setActive(false);
}

// Shows one of three things: a note that the weapon is already owned, a swap with the carried
// weapon of that type, or a plain pickup. It is called each frame while an open crate is in view,
// so the offer follows changes in the inventory.
void HungerGamesRules::SetPickUpWeaponButton() {
    WeaponBoxScript* crate = weaponToPickUp.get();
    PlayerNetworkController* p = me();
    HungerGamesSettings* s = settings();
    if (!crate || !p || !s || !weaponToPickUpObject) return;
    PickUpWeaponHide();
    int weaponId = crate->currentWeaponId;
    if (weaponId < 0 || static_cast<size_t>(weaponId) >= p->allWeapons.size()) return;
    const std::string& crateWeapon = p->allWeapons[static_cast<size_t>(weaponId)].name;
    const auto& carried = p->weapons().playerWeapons;
    // The same weapon must be ruled out before the type check: it also matches by type, and would
    // be offered in exchange for itself.
    if (std::find(carried.begin(), carried.end(), weaponId) != carried.end()) {
        if (s->pickUpWeaponName) s->pickUpWeaponName->text = menu.GetTranslate("Alredy have this weapon");
        return;
    }
    toChangeId = carriedOfType(weaponId);
    if (toChangeId >= 0) {
        int mine = carried[static_cast<size_t>(toChangeId)];
        if (s->toChangeWeaponName) s->toChangeWeaponName->text = crateWeapon;
        if (s->myChangeWeaponName)
            s->myChangeWeaponName->text = p->allWeapons[static_cast<size_t>(mine)].name;
        if (s->changeWeaponButton) s->changeWeaponButton->setActive(true);
        return;
    }
    if (s->pickUpWeaponName) s->pickUpWeaponName->text = crateWeapon;
    if (s->pickUpSpawnedWeaponButton) s->pickUpSpawnedWeaponButton->setActive(true);
}

// Turns the crate in view into an offer, and withdraws that offer when the look leaves it or the
// crate is taken. Auto shooting runs at the end in either case, even without a camera.
void HungerGamesRules::UpdateHungerGames() {
    PlayerNetworkController* p = me();
    HungerGamesSettings* s = settings();
    auto* physics = menu.world().services().find<PhysicsWorld>();
    if (p && p->mainCamera && s && physics) {
        if (auto* names = menu.object().get<PlayerNameLook>()) names->UpdateOtherPlayerName(menu);
        const Transform& eye = p->mainCamera->transform();
        auto hit = physics->raycast(eye.position(), eye.forward(), s->raycastLength);
        auto* crate = hit && hit->object && hit->object->tag() == kCrateTag
                          ? hit->object->get<WeaponBoxScript>()
                          : nullptr;
        // A closed crate is broken by walking into it; only an open one offers its weapon.
        if (crate && crate->isBoxDestroyed && !crate->isPickedUp) {
            if (weaponToPickUpObject.get() != &crate->object()) {
                weaponToPickUpObject = &crate->object();
                weaponToPickUp = crate;
            }
            SetPickUpWeaponButton();
        } else if (weaponToPickUpObject) {
            // Only the object is cleared; weaponToPickUp keeps the last crate. A set
            // weaponToPickUpObject is therefore what marks an offer as on screen.
            weaponToPickUpObject = nullptr;
            PickUpWeaponHide();
        }
    } else if (weaponToPickUpObject) {
        weaponToPickUpObject = nullptr;
        PickUpWeaponHide();
    }
    menu.firingAid().AutoShooting();
}

void HungerGamesRules::frame(float) {
    UpdateHungerGames();
}

// --- Late joiners ---

void HungerGamesRules::SyncSpawnedBoxes(int toSync) {
    if (!menu.isMaster() || weaponBoxes.empty()) return;
    room::IntArray places, weapons, opened, taken, ammo;
    for (size_t i = 0; i < weaponBoxes.size(); ++i) {
        WeaponBoxScript* crate = weaponBoxes[i].get();
        // Hidden crates (a room waiting for players) reach the newcomer with the next round.
        if (!crate || !crate->object().activeSelf()) return;
        places.push_back(crate->currentPoseId);
        weapons.push_back(crate->currentWeaponId);
        ammo.push_back(crate->currentAmmoCount);
        if (crate->isBoxDestroyed) opened.push_back(static_cast<int>(i));
        if (crate->isPickedUp) taken.push_back(static_cast<int>(i));
    }
    menu.view().CallTo(toSync, "NetSuncSpawnedBoxes", places, weapons, opened, taken, ammo);
}

void HungerGamesRules::NetSuncSpawnedBoxes(room::IntArray spawnPlaces, room::IntArray weaponIds,
                                           const room::IntArray& openedBoxes,
                                           const room::IntArray& takenBoxes, room::IntArray ammoCounts) {
    // A client that already has crates ignores the call, because makeBox appends and a second set
    // would break the match between index and id.
    if (!weaponBoxes.empty() || spawnPlaces.empty() || spawnPlaces.size() != weaponIds.size() ||
        spawnPlaces.size() != ammoCounts.size())
        return;
    for (size_t i = 0; i < spawnPlaces.size(); ++i)
        if (!spawnPoint(spawnPlaces[i]) || !validWeapon(weaponIds[i]) || ammoCounts[i] < -1) return;
    for (size_t i = 0; i < spawnPlaces.size(); ++i) {
        WeaponBoxScript* crate = makeBox(spawnPlaces[i]);
        if (!crate) continue;
        int id = static_cast<int>(i);
        crate->currentPoseId = spawnPlaces[i];
        crate->SetupBox(id, weaponIds[i]);
        // Written after SetupBox, so that the master's count is the one that remains.
        crate->currentAmmoCount = ammoCounts[i];
        // A taken crate shows as taken, an opened one open, both without their sound.
        if (contains(takenBoxes, id)) {
            crate->isSoundPlayed = true;
            crate->DeactivateObject();
        } else if (contains(openedBoxes, id)) {
            crate->SpawnWeapon(false);
        }
    }
}

// The names must match the strings passed to Call and CallTo. Layout, granted pickups and the late
// joiner's state are accepted from the master only, while opening, asking and swapping start on a
// player's own client and so may come from anyone.
void HungerGamesRules::remoteCalls(RemoteCallTable::Builder<RoomMultiplayerMenu>& table) {
    // The cast is unchecked, so these calls rely on the menu's mode being HungerGamesRules when
    // they arrive.
    auto rules = [](RoomMultiplayerMenu& m) -> HungerGamesRules& {
        return static_cast<HungerGamesRules&>(m.mode());
    };
    table.call("NetSpawnBoxes", CallSender::Master, rules, &HungerGamesRules::NetSpawnBoxes)
        .call("NetDestroyBox", CallSender::Anyone, rules, &HungerGamesRules::NetDestroyBox)
        .call("NetAskPickUpSpawnedWeapon", CallSender::Anyone, rules,
              &HungerGamesRules::NetAskPickUpSpawnedWeapon)
        .alsoToOne()
        .call("NetPickUpSpawnedWeapon", CallSender::Master, rules, &HungerGamesRules::NetPickUpSpawnedWeapon)
        .call("NetChangeWeapon", CallSender::Anyone, rules, &HungerGamesRules::NetChangeWeapon)
        .call("NetSuncSpawnedBoxes", CallSender::Master, rules, &HungerGamesRules::NetSuncSpawnedBoxes);
}

}  // namespace hb
