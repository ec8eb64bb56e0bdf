// The weapon component types: the first-person weapon, its clips, the third-person flash, hit boxes.
#pragma once

namespace hb {

class ComponentRegistry;
void registerWeaponComponents(ComponentRegistry& registry);

}  // namespace hb
