#include "game/weapons/weapons.h"

#include "engine/scene/registry.h"
#include "game/weapons/flashlight.h"
#include "game/weapons/hit_box.h"
#include "game/weapons/walk_sway.h"
#include "game/weapons/weapon_animation.h"
#include "game/weapons/weapon_script.h"

namespace hb {

void registerWeaponComponents(ComponentRegistry& registry) {
    registry.add<WeaponScript>();
    registry.add<WeaponAnimation>();
    registry.add<ThirdPersonWeapon>();
    registry.add<HitBox>();
    registry.add<WalkSway>();
    registry.add<Flashlight>();
}

}  // namespace hb
