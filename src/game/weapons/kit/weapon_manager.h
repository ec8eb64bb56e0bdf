// The self-contained weapon kit of a first-person holder (a practice or a scene's own player): three
// weapons chosen by the menu's equipment (or a zombie's hands alone), skinned when armed, drawn one
// at a time and cycled with a pause between putting one away and drawing the next. The match's
// players are armed by their own weapon list; this kit serves objects that carry it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/handle.h"
#include "engine/scene/routine.h"

namespace hb {

class AudioSource;
class MeshRenderer;
class WeaponScript;

// The menu's choice of the kit's three weapons (primary, secondary, knife): indexes into a
// manager's skin entries, 0 unless the menu writes them. One per client.
struct KitEquipment {
    std::array<int, 3> equipmentId{};
};

namespace kit {

class WeaponManager final : public Component {
    HB_COMPONENT(WeaponManager)
  public:
    struct WeaponItem {
        std::string name;
        std::string skin;  // the texture given to the first-person mesh
        int weaponId = 0;  // into allWeaponsInPlayer
        static void fields(RecordBuilder<WeaponItem>& b);
    };

    // Authored.
    std::vector<WeaponItem> weaponsSkins;
    std::vector<Handle<MeshRenderer>> weaponsFirstPersonRenderer;  // by weapon id
    std::vector<Handle<WeaponScript>> allWeaponsInPlayer;          // by weapon id
    Handle<WeaponScript> zombieHands;
    std::string takeInAudio;
    float SwitchTime = 0.4f;
    bool isZombie = false;

    // State.
    int index = 0;
    Handle<WeaponScript> SelectedWeapon;
    std::vector<Handle<WeaponScript>> allWeapons;
    int primaryWeaponSkin = 0, secondaryWeaponSkin = 0, knifeSkin = 0;
    bool canSwitch = false;

    void UpdateWeapons();
    void PlusWeapon();
    void MinusWeapon();
    void TakeFirstWeapon(WeaponScript& nextWeapon);
    // Puts `current` away, waits SwitchTime and draws `next`.
    void SwitchWeapons(Handle<WeaponScript> current, Handle<WeaponScript> next);
    bool carries(const WeaponScript* weapon) const;

    void awake() override;

  private:
    Routine switchWeapons(Handle<WeaponScript> current, Handle<WeaponScript> next);
    bool canCycle() const;
    void playTakeIn();
    Handle<AudioSource> audio_;
};

}  // namespace kit
}  // namespace hb
