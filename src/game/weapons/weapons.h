// The weapon component types: the first-person weapon, its clips and sway, the third-person flash, hit
// boxes and the switchable light.
#pragma once

namespace hb {

class ComponentRegistry;
void registerWeaponComponents(ComponentRegistry& registry);

}  // namespace hb
