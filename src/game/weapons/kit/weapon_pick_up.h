// Picking weapons up from the world with the key F: a world weapon in reach is offered by a prompt;
// the key takes it (throwing the held one away, or adding it to the kit), and walking over a weapon
// the kit already carries takes its ammunition while the reserve is short. What was picked shows in
// a short list of messages that leave after a few seconds.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/handle.h"
#include "engine/ui/gui.h"

namespace hb {

class WeaponScript;

namespace kit {

class WeaponManager;

enum class PickUpStyle { Replace, Add };

// A weapon lying in the world: its trigger offers it to the player who walks in. The object's name
// is the weapon's name.
class WeaponItem final : public Component {
    HB_COMPONENT(WeaponItem)
  public:
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

class WeaponPickUp final : public Component {
    HB_COMPONENT(WeaponPickUp)
  public:
    // A world weapon that can be thrown down: the weapon's name and the template that makes it.
    struct WorldWeapon {
        std::string name;
        std::string prefab;
        static void fields(RecordBuilder<WorldWeapon>& b);
    };

    // Authored.
    GuiStyle guiStyle;
    PickUpStyle pickUpStyle = PickUpStyle::Replace;
    int pickAmmoMultiply = 1;  // magazines' worth of rounds taken with ammunition
    int reserveAmmoLimit = 3;  // ammunition is taken only while the reserve is below this many magazines
    float throwForce = 500;
    Handle<Object> spawnObject;  // where a thrown weapon appears
    Handle<WeaponManager> weapManager;
    int actionsToDisplay = 5;
    float messageTimeOut = 5;
    std::vector<WorldWeapon> weapons;                 // world weapons, by weapon name
    std::vector<Handle<WeaponScript>> playerWeapons;  // the weapons that can be picked up

    // State.
    std::vector<std::string> actionsList;
    std::vector<float> timer;
    std::string weapName;
    const WorldWeapon* weaponToThrow = nullptr;
    Handle<WeaponScript> newWeapon;
    Handle<Object> WeaponToPick;
    float color = 0;
    std::string text;

    void AssignWeapon(Object& weapon);
    // The key's work, also reachable from a control.
    void PickUp();
    void AddMessage(std::string message);

    void update() override;
    void onGui(Gui& gui) override;

  private:
    WeaponScript* held() const;
};

}  // namespace kit
}  // namespace hb
