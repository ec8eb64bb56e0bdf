// The hunger games: everyone starts with a knife and arms himself from weapon crates spread over the
// map; the last one standing wins. At each round start the master draws the crates' places and
// weapons for everyone. Walking into a closed crate takes its weapon at once when the player carries
// nothing of that kind, else breaks it open for all; an open crate under the crosshair offers its
// weapon, or a swap for the carried weapon of the same kind, which then stays in the crate.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/match/mode_rules.h"

namespace hb {

class Object;
class Text;
class WeaponBoxScript;
class PlayerNetworkController;

// The mode's authored parts, on the match controller's object: the crate template, the weapons that
// crates hold, the look ray's reach and the take and swap controls.
class HungerGamesSettings final : public Component {
    HB_COMPONENT(HungerGamesSettings)
  public:
    std::string weaponBox;  // the crate template
    int maxBoxesToSpawn = 10;
    std::vector<int> weaponsId;
    float raycastLength = 3.5f;
    Handle<Object> pickUpSpawnedWeaponButton;
    Handle<Text> pickUpWeaponName;
    Handle<Object> changeWeaponButton;
    Handle<Text> toChangeWeaponName, myChangeWeaponName;

    void PickUpSpawnedWeapon();
    void ChangeWeapon();
};

class HungerGamesRules final : public ModeRules {
  public:
    explicit HungerGamesRules(RoomMultiplayerMenu& menu);

    void spawned() override { OnPlayerCreatedHungerGames(); }
    void frame(float dt) override;
    void playerConnected(int player) override { SyncSpawnedBoxes(player); }
    void remoteCalls(RemoteCallTable::Builder<RoomMultiplayerMenu>& table) override;

    void OnPlayerCreatedHungerGames();
    void UpdateHungerGames();
    void SpawnBoxes();
    void DestroyBox(int id);
    void PickUpSpawnedWeapon();
    void ChangeWeapon();
    void SetPickUpWeaponButton();
    void PickUpWeaponHide();
    std::vector<int> getBoxesSpawnPlaces();
    std::vector<int> getWeaponsId();
    void SyncSpawnedBoxes(int toSync);

    // Receivers.
    void NetSpawnBoxes(room::IntArray spawnPlaces, room::IntArray weaponIds);
    void NetDestroyBox(int id);
    // The master settles who takes a crate's weapon when two reach for it at once: the first ask it
    // hears wins, and everyone hears the winner.
    void NetAskPickUpSpawnedWeapon(int objectId, const CallInfo& info);
    void NetPickUpSpawnedWeapon(int objectId, room::PlayerRef taker);
    void NetChangeWeapon(int objectId, int weaponId, int booletsCount);
    void NetSuncSpawnedBoxes(room::IntArray spawnPlaces, room::IntArray weaponIds,
                             const room::IntArray& openedBoxes, const room::IntArray& takenBoxes,
                             room::IntArray ammoCounts);

    std::vector<Handle<WeaponBoxScript>> weaponBoxes;
    int maxBoxesToSpawn = 0;
    Handle<WeaponBoxScript> weaponToPickUp;
    Handle<Object> weaponToPickUpObject;
    int toChangeId = -1;

  private:
    HungerGamesSettings* settings() const;
    PlayerNetworkController* me() const;
    WeaponBoxScript* box(int id) const;
    // The weapon carried of the crate weapon's kind: its place in the carried list, or -1.
    int carriedOfType(int weaponId) const;
    bool validWeapon(int weaponId) const;
    // The crate spawn point's transform, or null for an index the map does not have.
    Object* spawnPoint(int place) const;
    WeaponBoxScript* makeBox(int place);
    void place(WeaponBoxScript& crate, int place);
};

}  // namespace hb
