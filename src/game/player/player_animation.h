// Sets the character model's animator parameters from the local player's input and movement:
// "BaseAnimation" (idle, walk, air, crouch, dead, laugh, run), "SubAnimation" (the direction within
// it) and "WeaponType" (the holding pose). The networked player takes this over once it exists; until
// then practice scenes use it on their own.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace hb {

class Animator;
class PlayerController;

class PlayerAnimation final : public Component {
    HB_COMPONENT(PlayerAnimation)

    // Poses of the held weapon as the animator numbers them.
    enum class WeaponPose {
        None = 0,
        Knife = 1,
        Rifle = 2,
        Pistol = 3,
        Shotgun = 4,
        Melee = 5,
        Revolver = 6
    };

    Handle<Animator> animator;
    PlayerController* playerController = nullptr;
    bool activeControl = true;
    bool activeLaugh = false;
    WeaponPose weaponType = WeaponPose::None;

    struct Parameters {
        int base = 0;
        int sub = 0;
    };
    // The table of movement animations: crouched, in the air, running, then the stick's direction.
    static Parameters Choose(bool crouching, bool grounded, bool running, float x, float y, int previousSub);

    void PlayerAnimationsUpdate();
    void PlayDeathAnimation();
    void PlayLaughAnimation();
    void ReloadAnimationSettings();

    void awake() override;
    void update() override { PlayerAnimationsUpdate(); }

    static constexpr int kDead = 5;
    static constexpr int kLaugh = 6;

  private:
    void holdLayers(int base);
};

}  // namespace hb
