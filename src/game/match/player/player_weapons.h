// The weapons a player carries: every player object has every weapon of the game (its `allWeapons`, whose
// index is the weapon's id everywhere in the match), carries some of them, holds one. The held weapon
// shows in the character's hands on every copy, and each shot is heard on every copy.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/field_codec.h"
#include "engine/scene/handle.h"

namespace hb {

class Object;
class PlayerNetworkController;
class ThirdPersonWeapon;
class WeaponScript;

enum class WeaponType { Rifle, Shotgun, Pistol, Melee, Knife, Revolver, Sniper };
template <>
struct EnumNames<WeaponType> {
    static constexpr std::array<std::string_view, 7> names{"Rifle", "Shotgun",  "Pistol", "Melee",
                                                           "Knife", "Revolver", "Sniper"};
};

enum class WeaponClass { Primary, Secondary, Melee };
template <>
struct EnumNames<WeaponClass> {
    static constexpr std::array<std::string_view, 3> names{"Primary", "Secondary", "Melee"};
};

struct WeaponItem {
    std::string name;
    int id = 0;      // its index in allWeapons
    int itemId = 0;  // the weapon's item in the catalogue (the chosen knife)
    Handle<Object> thirdPersonObject;
    Handle<WeaponScript> script;
    Handle<ThirdPersonWeapon> thirdPersonWeapon;
    WeaponType type = WeaponType::Rifle;
    WeaponClass _class = WeaponClass::Primary;
    std::string icon, bullets;  // shown in the weapon shop
    int points = 0;             // kill points in deathmatch
    std::string shotSound;
    float shotRange = 12;  // the firing aid's reach
    static void fields(RecordBuilder<WeaponItem>& b);
};

class PlayerWeapons {
  public:
    explicit PlayerWeapons(PlayerNetworkController& player) : player_(player) {}

    std::vector<int> playerWeapons;  // ids of the carried weapons, in the order given
    int currentWeapon = -1;          // id of the held weapon, -1 for none
    int selectedWeaponNumber = 0;    // index of the held weapon in playerWeapons
    bool canChangeWeapon = true;
    bool weaponVisibility = true;
    int cachedWeaponId = 0;  // the weapon shown in the hands on this copy; allWeapons' size for none

    // On the owner's copy.
    void SetupRoleWeapons();
    void AddWeapon(int weaponId, int skinId, int bulletCount);
    void RemoveWeapon(int idToRemove);
    void RemoveAllWeapons();
    bool HaveWeapons() const { return !playerWeapons.empty(); }
    void SetWeapon();
    void SetWeapon(int id);
    void PlusWeapon();
    void MinusWeapon();
    void HideShowWeapon();
    void HideCurrentWeapon();
    void ShowCurrentWeapon();
    int GetKnifeId() const;
    void AutoShoot();
    const WeaponItem* held() const;

    // On every copy.
    void SetThirdPersonWeapon(int id);
    void NetPlayShotSound();
    void PlayShotSound();

  private:
    WeaponItem* item(int id);
    void putAway();
    void draw();
    void showInHands(int id);
    void setPose(const WeaponItem* weapon);
    std::vector<WeaponItem>& all() const;
    int noWeapon() const { return static_cast<int>(all().size()); }
    PlayerNetworkController& player_;
    int drawTimer_ = 0;
};

}  // namespace hb
