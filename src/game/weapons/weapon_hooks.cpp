/*
 * Keeps one display pointer per world in a slot among the world's services, created by the first
 * install and reused by later ones.
 */
#include "game/weapons/weapon_hooks.h"

#include "engine/scene/world.h"

namespace hb {

namespace {
struct DisplaySlot {
    WeaponDisplay* display = nullptr;
};
}  // namespace

WeaponDisplay* WeaponDisplay::of(World& world) {
    auto* slot = world.services().find<DisplaySlot>();
    return slot ? slot->display : nullptr;
}

// The slot does not own the display, so install null before the display is destroyed.
void WeaponDisplay::install(World& world, WeaponDisplay* display) {
    auto* slot = world.services().find<DisplaySlot>();
    if (!slot) slot = &world.services().emplace<DisplaySlot>();
    slot->display = display;
}

}  // namespace hb
