// A weapon crate of the hunger games: a breakable box that holds one weapon. It starts closed; the
// local player's touch either takes the weapon at once or breaks the crate open for everyone, after
// which the weapon lies ready to be taken or swapped for one of the player's own. Every client drives
// the same crate through the same four calls (set up, break open, swap in, take), so a crate looks
// alike everywhere; the mode decides which call each touch and control makes.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace hb {

class AudioSource;
class Collider;
class Object;

class WeaponBoxScript final : public Component {
    HB_COMPONENT(WeaponBoxScript)
  public:
    int currentObjectId = 0;  // the crate's place in the match's crate list, the same everywhere
    int currentPoseId = 0;    // the map's crate spawn point it stands at
    int currentWeaponId = 0;  // the weapon it holds
    bool isPickedUp = false;
    int currentAmmoCount = -1;                 // the held weapon's magazine; -1 for a full weapon
    std::vector<Handle<Object>> weaponModels;  // by weapon id
    Handle<Object> boxModel;
    std::string destroyBoxSound;
    Handle<AudioSource> audio;
    bool isBoxDestroyed = false;
    Handle<Object> weaponsModel;  // holds the weapon models; shown while the crate is open
    bool isSoundPlayed = false;

    void SetupBox(int objectId, int weaponId);
    void SpawnWeapon(bool playSound);
    void SetWeapon(int weaponId, int ammoCount);
    void DeactivateObject();
    void SetActiveWeaponModel();
    void PlayDestroySound();
    // A collider entered the crate's touch volume.
    void OnDestroyTriggerEnter(Collider& other);

    // Closed: neither broken open nor taken.
    bool closed() const { return !isBoxDestroyed; }

  private:
    void setBoxCollider(bool enabled);
};

// The crate's touch volume, a trigger a little larger than the crate.
class BoxDestroyTrigger final : public Component {
    HB_COMPONENT(BoxDestroyTrigger)
  public:
    Handle<WeaponBoxScript> boxScript;
    void onTriggerEnter(Collider& other) override;
};

}  // namespace hb
