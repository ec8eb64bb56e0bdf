/*
 * Adds the weapon component types, including those in the kit namespace, to a ComponentRegistry
 * through one call, so the caller needs no weapon header but weapons.h.
 */
#include "game/weapons/weapons.h"

#include "engine/scene/registry.h"
#include "game/weapons/flashlight.h"
#include "game/weapons/hit_box.h"
#include "game/weapons/kit/ammo_display.h"
#include "game/weapons/kit/weapon_manager.h"
#include "game/weapons/kit/weapon_pick_up.h"
#include "game/weapons/walk_sway.h"
#include "game/weapons/weapon_animation.h"
#include "game/weapons/weapon_script.h"

namespace hb {

// The list is kept by hand: a new weapon component needs an add line here and its header included
// above.
void registerWeaponComponents(ComponentRegistry& registry) {
    registry.add<WeaponScript>();
    registry.add<WeaponAnimation>();
    registry.add<ThirdPersonWeapon>();
    registry.add<HitBox>();
    registry.add<WalkSway>();
    registry.add<Flashlight>();
    registry.add<kit::WeaponManager>();
    registry.add<kit::WeaponItem>();
    registry.add<kit::WeaponPickUp>();
    registry.add<kit::AmmoDisplay>();
    registry.add<kit::AmmoDeactivator>();
}

}  // namespace hb
